/*
 * Runs the licence page: on opening it loads the text for the current language, and on Next it
 * settles the owner's choice before the wizard may go on. The choice passes between the radio
 * buttons and m_choice through DoDataExchange, which UpdateData sets off. Missing translations, a
 * missing text or anything but acceptance ends the sheet with IDCANCEL.
 */
#include "Zorelo/wizard/WizEula.h"

#include "Varlok/CTranslationsManager.h"
#include "Zorelo/wizard/WizardPageSupport.h"
#include "common/ui/CDialogEx.h"
#include "platform/fs/Folders.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/CPropertySheet.h"
#include "resource_ids/RegistrationIds.h"

#include <fstream>
#include <optional>

using namespace saplow::ids;

namespace {

// These values follow the order of the ids in DoDataExchange, where the index of the checked
// button is the choice.
constexpr int kAccepted = 0;
constexpr int kDeclined = 1;

// Gives nothing when the file cannot be opened; an empty file gives an empty string, and a longer
// one is cut at the limit.
std::optional<std::string> readAtMost(const std::string& path, std::size_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes(limit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(limit));
    // A file shorter than the limit ends the read early, but gcount still tells what arrived: 300
    // bytes leave 300 of the 8192.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

} // namespace

CWizEula::CWizEula() : CPropertyPage(IDD), m_licenceFolder(platform::programFolder()) {}

void CWizEula::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        m_choice = CheckedRadio(*this, {IDC_EULA_ACCEPT, IDC_EULA_DECLINE});
    } else {
        CheckRadio(*this, {IDC_EULA_ACCEPT, IDC_EULA_DECLINE}, m_choice);
        SetDlgItemText(IDC_EULA_TEXT, m_licenceText);
    }
}

std::string CWizEula::LicencePath() const {
    const CTranslationsManager* translations = WizardTranslations();
    const eLang language =
        translations ? translations->GetCurrentLanguage() : CTranslationsManager::getDesignLang();
    // A language outside 0 to kLanguageCount - 1 falls back to English before it indexes the code
    // table.
    const int slot =
        language >= 0 && language < CTranslationsManager::kLanguageCount ? language : eLangEnglish;
    return m_licenceFolder + "/" +
           platform::formatString("eula_%s.txt", CTranslationsManager::szISO639_3Codes[slot]);
}

BOOL CWizEula::OnInitDialog() {
    TranslateDialog(this, IDD);
    CPropertyPage::OnInitDialog();
    if (!WizardTranslations()) {
        GetParentSheet()->EndDialog(IDCANCEL);
        return TRUE;
    }
    const auto text = readAtMost(LicencePath(), kMaxLicenceBytes);
    if (!text) {
        platform::ui::messageBox("EULA not found!", MB_OK);
        GetParentSheet()->EndDialog(IDCANCEL);
        return TRUE;
    }
    m_licenceText = *text;
    SetDlgItemText(IDC_EULA_TEXT, m_licenceText);
    return TRUE;
}

BOOL CWizEula::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    GetParentSheet()->SetWizardButtons(PSWIZB_NEXT);
    return active;
}

bool CWizEula::CheckAccepted() {
    UpdateData(TRUE);
    if (!WizardTranslations())
        return false;
    // With neither button checked the owner is asked outright, and any reply but Yes counts as
    // declined.
    if (m_choice == -1) {
        m_choice =
            platform::ui::messageBox(WizardText(IDS_ACCEPT_LICENCE), MB_YESNO | MB_ICONQUESTION) == IDYES
                ? kAccepted
                : kDeclined;
        // Shows the reply in the buttons, so a later UpdateData(TRUE) reads the same choice back.
        UpdateData(FALSE);
    }
    return m_choice == kAccepted;
}

LRESULT CWizEula::OnWizardNext() {
    if (!CheckAccepted()) {
        GetParentSheet()->EndDialog(IDCANCEL);
        return -1;
    }
    if (RegistrationBuffers* buffers = WizardBuffers())
        ZeroField(buffers->record, record_fields::PurchaseAnswers);
    return CPropertyPage::OnWizardNext();
}
