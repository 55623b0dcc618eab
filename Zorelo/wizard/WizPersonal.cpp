/*
 * Fills the title and country lists, limits what can be typed, and turns the controls into
 * OwnerEntries that are checked and put into the shared registration record. One table ties each
 * text control to its member and record field, and it drives the width limits, the reading and the
 * showing alike. Next and leaving the page both go through ValidateAndStore, which lets the move
 * happen only on success. Back sets m_goingBack first, so half-filled details do not hold the
 * owner on the page.
 */
#include "Zorelo/wizard/WizPersonal.h"

#include "Zorelo/wizard/WizardPageSupport.h"
#include "common/ui/CDialogEx.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/StringViewText.h"
#include "resource_ids/RegistrationIds.h"

#include <QComboBox>

#include <optional>

using namespace saplow::ids;

namespace {

// Each typed entry: its control and its field in the record.
struct EntryControl {
    int controlId;
    // A pointer to member, so one loop can read or write whichever string of OwnerEntries the row
    // names.
    std::string OwnerEntries::*entry;
    RecordField field;
};

// The confirmation row names the e-mail's record field so that both boxes get the same typing
// limit; this page takes nothing but the width from the field.
constexpr EntryControl kEntryControls[] = {
    {IDC_TITLE_TEXT, &OwnerEntries::otherTitle, record_fields::TitleText},
    {IDC_FIRST_NAME, &OwnerEntries::firstName, record_fields::FirstName},
    {IDC_SURNAME, &OwnerEntries::surname, record_fields::Surname},
    {IDC_ADDRESS1, &OwnerEntries::address1, record_fields::Address1},
    {IDC_ADDRESS2, &OwnerEntries::address2, record_fields::Address2},
    {IDC_TOWN, &OwnerEntries::town, record_fields::Town},
    {IDC_COUNTY, &OwnerEntries::county, record_fields::County},
    {IDC_POSTCODE, &OwnerEntries::postcode, record_fields::Postcode},
    {IDC_DAY_PHONE, &OwnerEntries::dayPhone, record_fields::DayPhone},
    {IDC_EVENING_PHONE, &OwnerEntries::evePhone, record_fields::EvePhone},
    {IDC_MOBILE_PHONE, &OwnerEntries::mobPhone, record_fields::MobPhone},
    {IDC_FAX, &OwnerEntries::fax, record_fields::Fax},
    {IDC_EMAIL, &OwnerEntries::email, record_fields::Email},
    {IDC_EMAIL_CONFIRMATION, &OwnerEntries::emailConfirmation, record_fields::Email},
};

// The field each failure names, which takes the focus once its box closes.
struct FailureField {
    UINT failure;
    int controlId;
};

constexpr FailureField kFailureFields[] = {
    {IDS_REG_NO_TITLE, IDC_TITLE_LIST},
    {IDS_REG_OTHER_TITLE_EMPTY, IDC_TITLE_TEXT},
    {IDS_REG_FIRST_NAME, IDC_FIRST_NAME},
    {IDS_REG_SURNAME, IDC_SURNAME},
    {IDS_REG_ADDRESS, IDC_ADDRESS1},
    {IDS_REG_TOWN, IDC_TOWN},
    {IDS_REG_POSTCODE, IDC_POSTCODE},
    // The first of the three numbers on the page.
    {IDS_REG_PHONE, IDC_DAY_PHONE},
    {IDS_REG_EMAIL, IDC_EMAIL},
    {IDS_REG_EMAIL_CONFIRMATION, IDC_EMAIL_CONFIRMATION},
};

// Gives nothing for a failure outside the table, and the message box then gets no control to go
// with it.
std::optional<int> fieldOf(UINT failure) {
    for (const FailureField& named : kFailureFields)
        if (named.failure == failure)
            return named.controlId;
    return std::nullopt;
}

// Clears first, so a second visit does not add the items twice. A QComboBox selects the first item
// added to an empty list by itself, which is why the selection is reset at the end.
template <std::size_t N> void refill(QComboBox* list, const std::array<std::string_view, N>& items) {
    if (!list)
        return;
    list->clear();
    for (std::string_view item : items)
        list->addItem(platform::ui::textOf(item));
    list->setCurrentIndex(kNoSelection);
}

} // namespace

CWizPersonal::CWizPersonal() : CPropertyPage(IDD) {}

BOOL CWizPersonal::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (const EntryControl& control : kEntryControls)
        LimitToWidth(*this, control.controlId, control.field.width);
    // Qt sends this signal for changes made in code too, so refilling the list also updates the
    // free-text title box.
    if (auto* titles = GetDlgItemAs<QComboBox>(IDC_TITLE_LIST))
        connect(titles, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeTitle(); });
    return TRUE;
}

BOOL CWizPersonal::OnSetActive() {
    // Reset on each visit: left set by an earlier Back, it would let the page be left unchecked.
    m_goingBack = 0;
    const BOOL active = CPropertyPage::OnSetActive();
    GetParentSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (QWidget* titleText = GetDlgItem(IDC_TITLE_TEXT))
        titleText->hide();
    TranslateDialog(this, IDD);
    FillLists();
    return active;
}

void CWizPersonal::FillLists() {
    if (!WizardTranslations())
        return;
    refill(GetDlgItemAs<QComboBox>(IDC_TITLE_LIST), kTitles);
    refill(GetDlgItemAs<QComboBox>(IDC_COUNTRY_LIST), kCountries);
}

void CWizPersonal::OnSelchangeTitle() {
    // Compares the shown text, not the index, so kOtherTitle may stand anywhere in the list.
    if (QWidget* titleText = GetDlgItem(IDC_TITLE_TEXT))
        titleText->setVisible(GetDlgItemText(IDC_TITLE_LIST) == kOtherTitle);
}

OwnerEntries CWizPersonal::ReadEntries() const {
    OwnerEntries entries;
    for (const EntryControl& control : kEntryControls)
        entries.*control.entry = GetDlgItemText(control.controlId);
    const auto* titles = GetDlgItemAs<QComboBox>(IDC_TITLE_LIST);
    const auto* countries = GetDlgItemAs<QComboBox>(IDC_COUNTRY_LIST);
    entries.title = titles ? titles->currentIndex() : kNoSelection;
    entries.country = countries ? countries->currentIndex() : kNoSelection;
    return entries;
}

void CWizPersonal::ShowEntries(const OwnerEntries& entries) {
    for (const EntryControl& control : kEntryControls)
        SetDlgItemText(control.controlId, entries.*control.entry);
    if (auto* titles = GetDlgItemAs<QComboBox>(IDC_TITLE_LIST))
        titles->setCurrentIndex(entries.title);
}

BOOL CWizPersonal::ValidateAndStore() {
    const OwnerEntries entries = ReadEntries();
    // Entries that call for test data are replaced on screen and nothing is stored yet: the page
    // stays, and the next attempt reads the new entries from the controls.
    if (const auto testData = TestDataFor(entries)) {
        ShowEntries(*testData);
        return FALSE;
    }
    RegistrationBuffers* buffers = WizardBuffers();
    if (!buffers)
        return FALSE;
    // Zero means stored. Any other value is the text id of the message, and it also finds the
    // control at fault.
    if (const UINT failure = StoreOwnerEntries(entries, buffers->record)) {
        const std::optional<int> field = fieldOf(failure);
        platform::ui::messageBoxAbout(field ? GetDlgItem(*field) : nullptr, WizardText(failure), MB_OK);
        return FALSE;
    }
    return TRUE;
}

BOOL CWizPersonal::OnKillActive() {
    // The flag is tested first, so going back neither checks nor stores the entries.
    if (m_goingBack || ValidateAndStore())
        return CPropertyPage::OnKillActive();
    return FALSE;
}

LRESULT CWizPersonal::OnWizardBack() {
    // Set before the base call, so that a page change it brings about already finds the flag in
    // OnKillActive.
    m_goingBack = 1;
    return CPropertyPage::OnWizardBack();
}

LRESULT CWizPersonal::OnWizardNext() {
    return ValidateAndStore() ? CPropertyPage::OnWizardNext() : -1;
}
