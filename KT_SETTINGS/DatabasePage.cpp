/*
 * Shows the date of the unit's location database, the end of its validity, and the countries and
 * location types chosen in the record. SetUpControls gives the two lists their column,
 * LoadFromSettings builds the texts and rows, and ExchangeControls copies the texts to the dialog.
 * The lists are filled in mode 0 only and stay empty otherwise.
 */
#include "KT_SETTINGS/DatabasePage.h"

#include "KT_SETTINGS/SettingsTexts.h"
#include "common/DataExchange.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <ctime>

namespace {

constexpr UINT IDD_DATABASE = 273;
constexpr UINT IDS_NEW_LOCATIONS = 134;
constexpr UINT IDS_COUNTRY_COLUMN = 135;
constexpr UINT IDS_TYPE_COLUMN = 139;
constexpr UINT IDS_FIRST_COUNTRY = 670;
constexpr UINT IDS_FIRST_LOCATION_TYPE = 710;
constexpr UINT IDS_UNNAMED_LOCATION_TYPE = 37199;
// Text ids follow the code, so 29 countries use 670 to 698 and the 246 type slots use 710 to 955.
// A higher limit would run into ids of other texts.
constexpr std::size_t kListedCountries = 29;
constexpr std::size_t kListedTypeSlots = 246;
constexpr std::size_t kReservedSlot = 2;
constexpr std::time_t kValidityUnit = 864000; // ten days
constexpr int kCountryColumnWidth = 115;
constexpr int kTypeColumnWidth = 150;

enum Control {
    DatabaseDate = 1083,
    ValidUntil = 1084,
    Countries = 1098,
    LocationTypes = 1099,
    Notice = 1085,
};

// Date formats by the home country: 126, 127, and 128 for every other.
UINT dateFormatId(LONG countryCode) {
    switch (countryCode) {
    case 0:
        return 126;
    case 1:
        return 127;
    default:
        return 128;
    }
}

void setColumn(QTreeWidget* list, const std::string& title, int width) {
    if (!list)
        return;
    list->setColumnCount(1);
    list->setHeaderLabels({QString::fromStdString(title)});
    list->header()->resizeSection(0, width);
}

// The tree given to the constructor becomes the owner of the row and deletes it, so nothing is
// freed here. The code or slot travels with the row under Qt::UserRole.
void addRow(QTreeWidget* list, const std::string& text, std::size_t data) {
    if (!list)
        return;
    auto* row = new QTreeWidgetItem(list, {QString::fromStdString(text)});
    row->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}

} // namespace

CDatabasePage::CDatabasePage() : CQuorlanPage(IDD_DATABASE) {}

void CDatabasePage::SetUpControls() {
    setColumn(GetDlgItemAs<QTreeWidget>(Countries), Text(IDS_COUNTRY_COLUMN), kCountryColumnWidth);
    setColumn(GetDlgItemAs<QTreeWidget>(LocationTypes), Text(IDS_TYPE_COLUMN), kTypeColumnWidth);
}

std::string CDatabasePage::FormatDate(std::time_t when) const {
    // The test looks at the database version and not at the given time: for a version of 0 and an
    // interval of 3 the end date would otherwise appear as a day in January 1970.
    std::tm local{};
    // A unit that never had a database has no date to show.
    if (m_pDeviceSettings->DatabaseVersion == 0 || !localtime_r(&when, &local))
        return {};
    char text[128] = "";
    const std::string format = Text(dateFormatId(m_pDeviceSettings->CountryCode));
    // strftime returns 0 when the text does not fit, and the buffer then has no defined content,
    // so an empty string is returned instead.
    if (format.empty() || std::strftime(text, sizeof text, format.c_str(), &local) == 0)
        return {};
    return text;
}

void CDatabasePage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_strDatabaseDate = FormatDate(s.DatabaseVersion);
    // The version is itself a time in seconds, so validity is plain addition: an interval of 3
    // adds 2592000 seconds, or 30 days.
    m_strValidUntil = FormatDate(s.DatabaseVersion + s.ForceToDownloadDataInterval * kValidityUnit);
    auto* countries = GetDlgItemAs<QTreeWidget>(Countries);
    auto* types = GetDlgItemAs<QTreeWidget>(LocationTypes);
    // Clearing comes before the mode check, so a reload neither doubles rows nor leaves those of
    // an earlier unit in the other modes.
    if (countries)
        countries->clear();
    if (types)
        types->clear();
    if (Mode() == 0) {
        if (s.SpareSettings[0] != 0 || s.SpareSettings[1] != 0 || s.SpareSettings[2] != 0)
            m_strNotice += Text(IDS_NEW_LOCATIONS) + "\n";
        // The index is the country code and 0x80 marks a chosen country. The loop stops at the
        // shorter of the array and the text table: code 3 takes text 673.
        for (std::size_t code = 0; code < s.CountryFlags.size() && code < kListedCountries; ++code)
            if (s.CountryFlags[code] & 0x80)
                addRow(countries, Text(IDS_FIRST_COUNTRY + static_cast<UINT>(code)), code);
        // Bit 0 marks a chosen type. Slot 2 is passed over even when its bit is set, because it
        // belongs to no type.
        for (std::size_t slot = 0; slot < s.LocationTypeFlags.size() && slot < kListedTypeSlots; ++slot) {
            if (!(s.LocationTypeFlags[slot] & 1) || slot == kReservedSlot)
                continue;
            std::string name = Text(IDS_FIRST_LOCATION_TYPE + static_cast<UINT>(slot));
            // A slot without a text of its own is listed by its number, so a chosen type does not
            // vanish from the list.
            if (name.empty())
                name = quorlan::FormatNumber(Text(IDS_UNNAMED_LOCATION_TYPE), static_cast<double>(slot));
            addRow(types, name, slot);
        }
    }
    ShowValues();
}

void CDatabasePage::ExchangeControls(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate)
        return;
    DDX_Text(pDX, DatabaseDate, m_strDatabaseDate);
    DDX_Text(pDX, ValidUntil, m_strValidUntil);
    DDX_Text(pDX, Notice, m_strNotice);
}
