/*
 * Shows the two dates of the unit's database and the countries and location types flagged in its
 * record. LoadFromSettings rebuilds both lists from the record, and a row carries its country code
 * or type slot as user data, which the edit and delete commands read back through SelectedRow. A
 * right click opens a menu whose command goes to OnCommand, and OnClicked picks the method for it.
 * An edit changes the server first, then the byte in the record, then reloads the page.
 * UseServerDatabase must have been called before, since the commands do nothing without a
 * connection.
 */
#include "KT_SETTINGS/windows/DatabasePage.h"

#include "KT_SETTINGS/document/SettingsTexts.h"
#include "KT_SETTINGS/windows/CountryToDownloadDlg.h"
#include "KT_SETTINGS/windows/HandlerGuard.h"
#include "KT_SETTINGS/windows/LocationTypeToDownloadDlg.h"
#include "common/DataExchange.h"
#include "common/Utility.h"
#include "database/DownloadChoiceStatements.h"
#include "database/DownloadProcedures.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SettingsIds.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <ctime>
#include <span>

using namespace saplow::ids;

namespace {

// Codes 0 to 28 can be listed; flag bytes after them get no row.
constexpr std::size_t kListedCountries = 29;
constexpr std::time_t kValidityUnit = 864000; // ten days

struct Column {
    UINT title;
    int width;
};
// The name column, then in database mode the download and the maps or warn column.
constexpr Column kCountryColumns[] = {
    {IDS_COUNTRY_COLUMN, 115}, {IDS_DOWNLOAD_COLUMN, 95}, {IDS_MAPS_COLUMN, 120}};
constexpr Column kTypeColumns[] = {{IDS_TYPE_COLUMN, 150}, {IDS_DOWNLOAD_COLUMN, 90}, {IDS_WARN_COLUMN, 90}};

// A row with the name and, in database mode, whether it downloads and the second flag.
void addRow(QTreeWidget* list, const std::string& name, std::size_t data, const std::string& yes,
            std::optional<std::string> flag) {
    if (!list)
        return;
    QStringList texts{QString::fromStdString(name)};
    if (flag)
        texts << QString::fromStdString(yes) << QString::fromStdString(*flag);
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // clear() deletes it.
    auto* row = new QTreeWidgetItem(list, texts);
    // The code or slot travels with the row because the shown name comes from a translation or the
    // server and cannot be turned back into it.
    row->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}

} // namespace

CDatabasePage::CDatabasePage() : CQuorlanPage(IDD_DATABASE) {}

// Until this is called the pointers stay null: names come from the translated texts, and
// ServerEditable is false in every mode.
void CDatabasePage::UseServerDatabase(platform::odbc::OdbcConnection& database,
                                      const quorlan::CodeNames& countries,
                                      const quorlan::CodeNames& locationTypes) {
    m_pDatabase = &database;
    m_pCountries = &countries;
    m_pLocationTypes = &locationTypes;
}

void CDatabasePage::SetUpControls() {
    // Mode 0 shows the name column alone, other modes all three. The column count is fixed here,
    // while addRow fills the extra columns by a later test of Mode(), so the mode must be settled
    // before the set-up.
    const std::size_t shown = Mode() == 0 ? 1 : 3;
    const auto setUp = [&](int listId, std::span<const Column> columns) {
        auto* list = GetDlgItemAs<QTreeWidget>(listId);
        if (!list)
            return;
        QStringList titles;
        for (std::size_t i = 0; i < shown; ++i)
            titles << QString::fromStdString(Text(columns[i].title));
        list->setColumnCount(static_cast<int>(shown));
        list->setHeaderLabels(titles);
        for (std::size_t i = 0; i < shown; ++i)
            list->header()->resizeSection(static_cast<int>(i), columns[i].width);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The list id is captured by value because the handler runs after this call has returned.
        // With the page as the context object, Qt drops the connection when the page is destroyed.
        connect(list, &QWidget::customContextMenuRequested, this, [this, listId](const QPoint& position) {
            RunUserHandler("OnRightClick", [&] { OnListRightClick(listId, position); });
        });
    };
    setUp(IDC_COUNTRIES, kCountryColumns);
    setUp(IDC_LOCATION_TYPES, kTypeColumns);
}

std::string CDatabasePage::FormatDate(std::time_t when) const {
    // A unit that never had a database has no date to show.
    if (m_pDeviceSettings->DatabaseVersion == 0)
        return {};
    return quorlan::FormatSettingsDate(when, m_pDeviceSettings->CountryCode,
                                       [this](UINT id) { return Text(id); });
}

// In database mode the server's name of the code, else the translated one.
std::string CDatabasePage::CountryName(std::size_t code) const {
    if (Mode() != 0 && m_pCountries)
        if (const std::string* name = quorlan::NameOfCode(*m_pCountries, static_cast<LONG>(code)))
            return *name;
    // The text ids are taken to follow the codes without a gap: code 5 reads IDS_FIRST_COUNTRY +
    // 5.
    return Text(IDS_FIRST_COUNTRY + static_cast<UINT>(code));
}

std::string CDatabasePage::LocationTypeName(std::size_t slot) const {
    // The server names types by code while the record goes by slot, hence the conversion. A type
    // the server list lacks falls back to the translated text of its slot, and an empty text to a
    // generic one with the slot's number.
    if (Mode() != 0 && m_pLocationTypes)
        if (const std::string* name = quorlan::NameOfCode(*m_pLocationTypes, TypeCodeOfSlot(slot)))
            return *name;
    std::string name = Text(IDS_FIRST_LOCATION_TYPE + static_cast<UINT>(slot));
    if (name.empty())
        name = quorlan::FormatNumber(Text(IDS_UNNAMED_LOCATION_TYPE), static_cast<double>(slot));
    return name;
}

void CDatabasePage::ListCountries() {
    const std::vector<BYTE>& flags = m_pDeviceSettings->CountryFlags;
    auto* list = GetDlgItemAs<QTreeWidget>(IDC_COUNTRIES);
    for (std::size_t code = 0; code < flags.size() && code < kListedCountries; ++code) {
        if (!(flags[code] & kCountryChosen))
            continue;
        std::optional<std::string> maps;
        if (Mode() != 0)
            maps = Text(flags[code] & kCountryMaps ? IDS_YES : IDS_NO);
        addRow(list, CountryName(code), code, Text(IDS_YES), maps);
    }
}

void CDatabasePage::ListLocationTypes() {
    const std::vector<BYTE>& flags = m_pDeviceSettings->LocationTypeFlags;
    auto* list = GetDlgItemAs<QTreeWidget>(IDC_LOCATION_TYPES);
    // The loop stops before kFirstTrailingSlot, and kNoTypeSlot is passed over even when its
    // chosen bit is set.
    for (std::size_t slot = 0; slot < flags.size() && slot < kFirstTrailingSlot; ++slot) {
        if (!(flags[slot] & kTypeChosen) || slot == kNoTypeSlot)
            continue;
        std::optional<std::string> warns;
        if (Mode() != 0)
            warns = Text(flags[slot] & kTypeWarns ? IDS_YES : IDS_NO);
        addRow(list, LocationTypeName(slot), slot, Text(IDS_YES), warns);
    }
}

void CDatabasePage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_strDatabaseDate = FormatDate(s.DatabaseVersion);
    // The interval counts units of ten days: an interval of 3 adds 3 * 864000 = 2592000 seconds,
    // or 30 days, to the database date.
    m_strValidUntil = FormatDate(s.DatabaseVersion + s.ForceToDownloadDataInterval * kValidityUnit);
    // addRow only appends, and each add, edit or delete reloads the page, so without this the rows
    // would double.
    for (const int id : {IDC_COUNTRIES, IDC_LOCATION_TYPES})
        if (auto* list = GetDlgItemAs<QTreeWidget>(id))
            list->clear();
    // The notice is appended to a member that no load clears, so a second load in mode 0 would
    // repeat it. That is why the page declines WM_SETTINGS_RELOAD.
    if (Mode() == 0 && (s.SpareSettings[0] != 0 || s.SpareSettings[1] != 0 || s.SpareSettings[2] != 0))
        m_strNotice += Text(IDS_NEW_LOCATIONS) + "\n";
    ListCountries();
    ListLocationTypes();
    ShowValues();
}

void CDatabasePage::ExchangeControls(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate)
        return;
    DDX_Text(pDX, IDC_DATABASE_DATE, m_strDatabaseDate);
    DDX_Text(pDX, IDC_VALID_UNTIL, m_strValidUntil);
    DDX_Text(pDX, IDC_NEW_LOCATIONS_NOTICE, m_strNotice);
}

void CDatabasePage::OnListRightClick(int listId, QPoint position) {
    if (!ServerEditable())
        return;
    auto* list = GetDlgItemAs<QTreeWidget>(listId);
    if (!list)
        return;
    QTreeWidgetItem* row = list->itemAt(position);
    // Edit and Delete find their row by the selection, not by the click, so the row under the
    // pointer must become the current one before the menu opens.
    if (row)
        list->setCurrentItem(row);
    platform::ui::ContextMenu menu = platform::ui::LoadContextMenu(
        Resources(), listId == IDC_COUNTRIES ? IDR_COUNTRY_MENU : IDR_LOCATION_MENU, 0);
    if (!menu.popup)
        return;
    // Delete and Edit act on a row: off the rows only Add is offered.
    if (!row)
        for (QAction* item : menu.popup->actions())
            if (platform::ui::commandId(item).value_or(0) !=
                static_cast<UINT>(listId == IDC_COUNTRIES ? ID_ADD_COUNTRY : ID_ADD_LOCATION_TYPE))
                menu.popup->removeAction(item);
    // Qt gives the position in viewport coordinates, as itemAt also expects, so it is mapped
    // through the viewport; mapping through the list itself would miss by the height of the
    // header.
    platform::ui::TrackPopupMenu(*menu.popup, list->viewport()->mapToGlobal(position),
                                 [this](UINT command) { OnCommand(command); });
}

std::optional<CDatabasePage::Row> CDatabasePage::SelectedRow(int listId) const {
    const auto* list = GetDlgItemAs<QTreeWidget>(listId);
    const QList<QTreeWidgetItem*> selected = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    if (selected.isEmpty())
        return std::nullopt;
    return Row{selected.front()->text(0).toStdString(),
               static_cast<DWORD>(selected.front()->data(0, Qt::UserRole).toULongLong())};
}

void CDatabasePage::OnClicked(int id) {
    // The commands below use the connection and the record without testing them, so this check
    // stands for them all.
    if (!ServerEditable() || !m_pDeviceSettings)
        return;
    switch (id) {
    case ID_ADD_COUNTRY:
        AddCountry();
        break;
    case ID_DELETE_COUNTRY:
        DeleteCountry();
        break;
    case ID_EDIT_COUNTRY:
        EditCountry();
        break;
    case ID_ADD_LOCATION_TYPE:
        AddLocationType();
        break;
    case ID_DELETE_LOCATION_TYPE:
        DeleteLocationType();
        break;
    case ID_EDIT_LOCATION_TYPE:
        EditLocationType();
        break;
    default:
        break;
    }
}

bool CDatabasePage::Confirmed(UINT formatId, const std::string& rowText) const {
    return platform::ui::messageBox(quorlan::FormatText(Text(formatId), rowText),
                                    MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void CDatabasePage::ChooseCountry(LONG code, bool maps, BYTE flags) {
    // The server is updated before the record: if the call throws, the record and the lists stay
    // as they were.
    CCallUpdateDb2Download update(m_pDatabase);
    update.m_SerialNumber = std::to_string(m_pDeviceSettings->SerialNumber);
    update.m_CountryCode = code;
    update.m_Date = 0;
    update.m_DownloadMaps = maps ? 1 : 0;
    update.Execute();
    // A code without a place in the record is logged and not treated as a failure. The server
    // keeps the choice, but the page lists only the record and so shows no row for it.
    if (!quorlan::SetCountryFlags(m_pDeviceSettings->CountryFlags, code, flags))
        LogFormat(TRACE_WARNING, "Country code %d has no place in the settings: only the server has it",
                  code);
    LoadFromSettings();
}

void CDatabasePage::ChooseLocationType(LONG code, bool warn) {
    CCallUpdateLocationTypes2Download update(m_pDatabase);
    update.m_SerialNumber = std::to_string(m_pDeviceSettings->SerialNumber);
    update.m_TypeCode = code;
    update.m_bWarn = warn ? 1 : 0;
    update.Execute();
    const BYTE flags = warn ? kTypeChosen | kTypeWarns : kTypeChosen;
    if (!quorlan::SetTypeFlags(m_pDeviceSettings->LocationTypeFlags, code, flags))
        LogFormat(TRACE_WARNING, "Location type code %d has no slot in the settings: only the server has it",
                  code);
    LoadFromSettings();
}

void CDatabasePage::AddCountry() {
    CCountryToDownloadDlg dialog(*m_pDatabase);
    dialog.m_nDialogMode = CDownloadChoiceDlg::Add;
    dialog.m_dwSerialNumber = m_pDeviceSettings->SerialNumber;
    if (const std::optional<Row> row = SelectedRow(IDC_COUNTRIES)) {
        dialog.m_strName = row->text;
        dialog.m_nCode = static_cast<LONG>(row->data);
    }
    // A code of -1 means that no country was chosen, so even OK writes nothing.
    if (dialog.DoModal() != IDOK || dialog.m_nCode == -1)
        return;
    const bool maps = dialog.m_nCheck != 0;
    const BYTE flags = maps ? kCountryChosen | kCountryMaps : kCountryChosen;
    ChooseCountry(dialog.m_nCode, maps, flags);
}

void CDatabasePage::EditCountry() {
    const std::optional<Row> row = SelectedRow(IDC_COUNTRIES);
    if (!row)
        return;
    CCountryToDownloadDlg dialog(*m_pDatabase);
    dialog.m_nDialogMode = CDownloadChoiceDlg::Edit;
    dialog.m_dwSerialNumber = m_pDeviceSettings->SerialNumber;
    dialog.m_strName = row->text;
    dialog.m_nCode = static_cast<LONG>(row->data);
    if (dialog.DoModal() != IDOK)
        return;
    const bool maps = dialog.m_nCheck != 0;
    const std::vector<BYTE>& flags = m_pDeviceSettings->CountryFlags;
    const BYTE current = row->data < flags.size() ? flags[row->data] : kCountryChosen;
    // The maps bit is cleared first and set again only when the box is ticked, so the other bits
    // of the byte come through the edit unchanged.
    const auto chosen = static_cast<BYTE>(current & ~kCountryMaps);
    ChooseCountry(dialog.m_nCode, maps, maps ? static_cast<BYTE>(chosen | kCountryMaps) : chosen);
}

void CDatabasePage::DeleteCountry() {
    const std::optional<Row> row = SelectedRow(IDC_COUNTRIES);
    if (!row || !Confirmed(IDS_CONFIRM_COUNTRY_DELETE, row->text))
        return;
    const auto code = static_cast<LONG>(row->data);
    DeleteCountryToDownload(*m_pDatabase, m_pDeviceSettings->SerialNumber, code);
    // Zero clears the whole byte, the maps bit included, and the reload then finds no chosen bit
    // and drops the row.
    quorlan::SetCountryFlags(m_pDeviceSettings->CountryFlags, code, 0);
    LoadFromSettings();
}

void CDatabasePage::AddLocationType() {
    CLocationTypeToDownloadDlg dialog(*m_pDatabase);
    dialog.m_nDialogMode = CDownloadChoiceDlg::Add;
    dialog.m_dwSerialNumber = m_pDeviceSettings->SerialNumber;
    if (dialog.DoModal() != IDOK || dialog.m_nCode == -1)
        return;
    ChooseLocationType(dialog.m_nCode, dialog.m_nCheck != 0);
}

void CDatabasePage::EditLocationType() {
    const std::optional<Row> row = SelectedRow(IDC_LOCATION_TYPES);
    if (!row)
        return;
    CLocationTypeToDownloadDlg dialog(*m_pDatabase);
    dialog.m_nDialogMode = CDownloadChoiceDlg::Edit;
    dialog.m_dwSerialNumber = m_pDeviceSettings->SerialNumber;
    dialog.m_strName = row->text;
    // The row holds a slot of the record, while the dialog and the server procedure work with type
    // codes. ChooseLocationType takes the code too, and SetTypeFlags finds the slot from it.
    dialog.m_nCode = TypeCodeOfSlot(row->data);
    if (dialog.DoModal() != IDOK)
        return;
    ChooseLocationType(dialog.m_nCode, dialog.m_nCheck != 0);
}

void CDatabasePage::DeleteLocationType() {
    const std::optional<Row> row = SelectedRow(IDC_LOCATION_TYPES);
    if (!row || !Confirmed(IDS_CONFIRM_TYPE_DELETE, row->text))
        return;
    // Both calls below need the type code, not the slot kept in the row. The zero clears the
    // chosen and the warn bit together.
    const LONG code = TypeCodeOfSlot(row->data);
    DeleteLocationTypeToDownload(*m_pDatabase, m_pDeviceSettings->SerialNumber, code);
    quorlan::SetTypeFlags(m_pDeviceSettings->LocationTypeFlags, code, 0);
    LoadFromSettings();
}
