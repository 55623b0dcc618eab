/*
 * Shows the unit's serial number, takes the purchase date and two either-or answers, and writes
 * them into the shared registration record on Next. The news choice and the date pass through
 * DoDataExchange, so UpdateData has to run before their members are read and after they are
 * changed. The registered-before answer goes another way: clicks arrive in OnCommand and set the
 * member at once. A new date comes back through OnDateChange, which corrects it and shows the
 * result.
 */
#include "Zorelo/wizard/WizWelcome.h"

#include "Zorelo/wizard/WizardPageSupport.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/ui/CDialogEx.h"
#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/PickerRange.h"
#include "platform/ui/ShellOpen.h"
#include "resource_ids/RegistrationIds.h"
#include "resource_ids/SharedIds.h"

#include <QDateEdit>
#include <QDateTime>

#include <algorithm>

using namespace saplow::ids;

namespace {

// The text is shown with nothing to fill its places, so each "%s" is taken out. The search starts
// again from the front after each cut: "%%ss" first becomes "%s" and then empty.
std::string withoutFormats(std::string text) {
    for (std::size_t at; (at = text.find("%s")) != std::string::npos;)
        text.erase(at, 2);
    return text;
}

QDateTime asDateTime(std::time_t when) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(when));
}

} // namespace

CWizWelcome::CWizWelcome() : CPropertyPage(IDD) {}

void CWizWelcome::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    auto* date = GetDlgItemAs<QDateEdit>(IDC_PURCHASE_DATE);
    if (pDX->m_bSaveAndValidate) {
        // The refusal is listed first so that the index is the answer itself: 0 for no, 1 for yes,
        // -1 while neither is checked.
        m_keepInformed = CheckedRadio(*this, {IDC_NOT_INFORMED, IDC_INFORMED});
        // The picker shows the day; the time of day stays as it was.
        if (date)
            m_purchaseDate = QDateTime(date->date(), asDateTime(m_purchaseDate).time()).toSecsSinceEpoch();
    } else {
        CheckRadio(*this, {IDC_NOT_INFORMED, IDC_INFORMED}, m_keepInformed);
        if (date) {
            // Without the blocker a changed day would send dateChanged, and OnDateChange would
            // call UpdateData again from inside this exchange.
            const QSignalBlocker quiet(date);
            date->setDate(asDateTime(m_purchaseDate).date());
        }
    }
}

BOOL CWizWelcome::OnInitDialog() {
    if (!WizardTranslations()) {
        LogMessage("no translation mgr in CWizWelcome::OnInitDialog", TRACE_ERROR);
        return FALSE;
    }
    TranslateDialog(this, IDD);
    CPropertyPage::OnInitDialog();
    SetUpLabels();
    // The button and the member are set together here, because DoDataExchange does not carry this
    // answer.
    CheckRadio(*this, {IDC_REGISTERED_BEFORE, IDC_FIRST_REGISTRATION}, 0);
    m_registeredBefore = 0;
    m_purchaseDate = platform::clock().now();
    if (auto* date = GetDlgItemAs<QDateEdit>(IDC_PURCHASE_DATE)) {
        // The record keeps the date as a DWORD of seconds.
        platform::ui::holdDwordSecondsDays(*date);
        connect(date, &QDateEdit::dateChanged, this, [this] { OnDateChange(); });
    }
    UpdateData(FALSE);
    return TRUE;
}

void CWizWelcome::SetUpLabels() {
    m_welcome.SubclassDlgItem(IDC_WELCOME, this);
    m_welcome.SetFontSize(12).SetFontBold(TRUE);
    m_serialLine.SubclassDlgItem(IDC_SERIAL_LINE, this);
    m_serialLine.SetFontSize(18).SetFontBold(TRUE);
    const RegistrationBuffers* buffers = WizardBuffers();
    // The temporary serial text lives until the whole statement ends, so its c_str() holds while
    // the line is formatted. Without buffers the heading stands alone.
    m_serialLine.SetText(platform::formatString(
        "Serial Number: %s", buffers ? DocumentSerialText(buffers->document).c_str() : ""));
    m_welcome.SetText(withoutFormats(WizardText(IDS_WELCOME)));
    m_webAddress.SubclassDlgItem(IDC_WEB_ADDRESS, this);
    m_webAddress.SetText(WizardText(IDS_WEB_ADDRESS));
    MakeLinkLabel(m_webAddress);
    m_mailAddress.SubclassDlgItem(IDC_MAIL_ADDRESS, this);
    m_mailAddress.SetText(WizardText(IDS_MAIL_ADDRESS));
    MakeLinkLabel(m_mailAddress);
}

BOOL CWizWelcome::OnCommand(UINT id) {
    switch (id) {
    case IDC_REGISTERED_BEFORE:
        m_registeredBefore = 0;
        return TRUE;
    case IDC_FIRST_REGISTRATION:
        m_registeredBefore = 1;
        return TRUE;
    case IDC_WEB_ADDRESS:
        (void)platform::ui::openLink(WebLink(GetDlgItemText(IDC_WEB_ADDRESS)));
        return TRUE;
    case IDC_MAIL_ADDRESS:
        (void)platform::ui::openLink(MailLink(GetDlgItemText(IDC_MAIL_ADDRESS)));
        return TRUE;
    default:
        return CPropertyPage::OnCommand(id);
    }
}

// Reads the picked day, limits it and shows the result: tomorrow comes back as the present moment,
// and a time before the start of 1970 UTC comes back as 0.
void CWizWelcome::OnDateChange() {
    UpdateData(TRUE);
    // The day's time of day may fall before the first second the record keeps.
    m_purchaseDate = std::clamp<std::time_t>(m_purchaseDate, 0, platform::clock().now());
    UpdateData(FALSE);
}

BOOL CWizWelcome::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    GetParentSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return active;
}

void CWizWelcome::StoreAnswers() {
    UpdateData(TRUE);
    RegistrationBuffers* buffers = WizardBuffers();
    if (!buffers)
        return;
    RegistrationRecord& record = buffers->record;
    // The session looks the record up by this same text.
    PutFieldBytes(record, record_fields::SerialText,
                  FormatSerialNumber(DocumentSerialNumber(buffers->document)));
    PutFieldNumber(record, record_fields::PurchaseDate, static_cast<DWORD>(m_purchaseDate));
    PutFieldNumber(record, record_fields::RegisteredBefore, static_cast<DWORD>(m_registeredBefore));
    // Asked only while neither button is checked; stored as it is, -1 would become 0xFFFFFFFF. The
    // reply also goes into the buttons, so coming back and pressing Next does not ask again.
    if (m_keepInformed == -1) {
        m_keepInformed =
            platform::ui::messageBox(WizardText(IDS_KEEP_INFORMED), MB_YESNO | MB_ICONQUESTION) == IDYES ? 1
                                                                                                         : 0;
        UpdateData(FALSE);
    }
    PutFieldNumber(record, record_fields::KeepInformed, static_cast<DWORD>(m_keepInformed));
}

LRESULT CWizWelcome::OnWizardNext() {
    StoreAnswers();
    return CPropertyPage::OnWizardNext();
}
