/*
 * Runs the wizard's closing page, where two labels act as links and Finish writes the record that
 * the earlier pages filled. Clicks on the labels arrive as commands under their control ids; other
 * ids go on to the base page. The write decides how the sheet ends: on success the base page
 * finishes it, otherwise the sheet ends with IDCANCEL.
 */
#include "Zorelo/wizard/WizFinish.h"

#include "Saplow/MakerTexts.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/registration/RegistrationStores.h"
#include "Zorelo/wizard/WizardPageSupport.h"
#include "common/Utility.h"
#include "common/ui/CDialogEx.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/ShellOpen.h"
#include "resource_ids/RegistrationIds.h"

using namespace saplow::ids;

namespace {

// The path must bring its own leading slash, as both callers' paths do, because nothing is put
// between it and the address.
std::string makerPage(std::string_view path) {
    return WebLink(std::string(saplow::kMakerWebAddress) + std::string(path));
}

} // namespace

CWizFinish::CWizFinish() : CPropertyPage(IDD) {}

BOOL CWizFinish::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_directDebit.SubclassDlgItem(IDC_DIRECT_DEBIT, this);
    m_subscriptions.SubclassDlgItem(IDC_SUBSCRIPTIONS, this);
    // The direct-debit offer is for home-market units only.
    if (g_dwCountryCode.load() != 0)
        if (QWidget* label = GetDlgItem(IDC_DIRECT_DEBIT))
            label->hide();
    MakeLinkLabel(m_directDebit);
    MakeLinkLabel(m_subscriptions);
    return TRUE;
}

BOOL CWizFinish::OnCommand(UINT id) {
    switch (id) {
    case IDC_DIRECT_DEBIT:
        OnDirectDebit();
        return TRUE;
    case IDC_SUBSCRIPTIONS:
        OnSubsInfo();
        return TRUE;
    default:
        return CPropertyPage::OnCommand(id);
    }
}

void CWizFinish::OnDirectDebit() {
    (void)platform::ui::openLink(makerPage("/direct-debit"));
}

void CWizFinish::OnSubsInfo() {
    if (!WizardTranslations()) {
        LogMessage("no translation mgr in CWizFinish::OnSubsInfo", TRACE_ERROR);
        return;
    }
    (void)platform::ui::openLink(makerPage("/"));
}

BOOL CWizFinish::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    GetParentSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // Translated on each activation rather than once in OnInitDialog, so a return to the page sets
    // its texts anew.
    TranslateDialog(this, IDD);
    return active;
}

BOOL CWizFinish::OnWizardFinish() {
    const RegistrationBuffers* buffers = WizardBuffers();
    // Without buffers the write is not tried, and both cases take the same path.
    if (!buffers || !WriteRegistrationRecord(buffers->record)) {
        // Nothing was stored: the wizard ends as not finished, so the caller says so too.
        platform::ui::messageBox(WizardText(IDS_NOT_STORED), MB_OK | MB_ICONEXCLAMATION);
        GetParentSheet()->EndDialog(IDCANCEL);
        // FALSE holds back the normal finish, since EndDialog has already given the sheet its
        // result.
        return FALSE;
    }
    return CPropertyPage::OnWizardFinish();
}
