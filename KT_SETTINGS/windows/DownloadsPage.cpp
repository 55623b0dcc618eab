/*
 * Carries a unit's dialling settings between its record and the controls. LoadFromSettings copies
 * them into members and shows them, ExchangeControls moves them to and from the controls, and
 * StoreToSettings hands them back through StoreEdited. Changes to the prefix are checked first;
 * the other settings go straight to OnSettingChanged.
 */
#include "KT_SETTINGS/windows/DownloadsPage.h"

#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SettingsIds.h"

using namespace saplow::ids;

namespace {

constexpr int kPrefixLength = 1;
constexpr int kInternationalDialCodeLength = 5;
constexpr int kHomeCountryDialCodeLength = 4;

// The text must not be empty, as front() has no character to return then; OnPrefixChanged tests
// for that first.
bool StartsWithDigit(const std::string& text) {
    return text.front() >= '0' && text.front() <= '9';
}

} // namespace

CDownloadsPage::CDownloadsPage() : CQuorlanPage(IDD_DOWNLOADS) {}

void CDownloadsPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_nUseInternationalDial = s.UseInternationalDial;
    // The record keeps the prefix as a single character, with 0 for none: '9' shows as "9" and 0
    // as an empty field, not as a string holding a null character.
    m_strPrefix = s.DialUpPrefix ? std::string(1, s.DialUpPrefix) : std::string();
    m_strInternationalDialCode = s.InternationalDialCode;
    m_strHomeCountryDialCode = s.HomeCountryDialCode;
    ShowValues();
}

void CDownloadsPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_DIALUP_PREFIX, m_strPrefix);
    // A length check has to follow the exchange of its own control, because a failed check goes
    // back to the control exchanged last.
    if (Validates(pDX, IDC_DIALUP_PREFIX))
        DDV_MaxChars(pDX, m_strPrefix, kPrefixLength);
    DDX_Check(pDX, IDC_USE_INTERNATIONAL_DIAL, m_nUseInternationalDial);
    DDX_Text(pDX, IDC_INTERNATIONAL_DIAL_CODE, m_strInternationalDialCode);
    if (Validates(pDX, IDC_INTERNATIONAL_DIAL_CODE))
        DDV_MaxChars(pDX, m_strInternationalDialCode, kInternationalDialCodeLength);
    DDX_Text(pDX, IDC_HOME_DIAL_CODE, m_strHomeCountryDialCode);
    if (Validates(pDX, IDC_HOME_DIAL_CODE))
        DDV_MaxChars(pDX, m_strHomeCountryDialCode, kHomeCountryDialCodeLength);
    DDX_Text(pDX, IDC_DOWNLOAD_STATISTICS, m_strStatistics);
    DDX_Text(pDX, IDC_LAST_SETTINGS_UPDATE, m_strLastUpdate);
}

void CDownloadsPage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    StoreEdited(IDC_USE_INTERNATIONAL_DIAL, &TorvaIISettings::UseInternationalDial, m_nUseInternationalDial);
    // An empty field goes back as 0, the value LoadFromSettings reads as no prefix.
    StoreEdited(IDC_DIALUP_PREFIX, &TorvaIISettings::DialUpPrefix,
                m_strPrefix.empty() ? 0 : m_strPrefix.front());
    StoreEdited(IDC_INTERNATIONAL_DIAL_CODE, &TorvaIISettings::InternationalDialCode,
                m_strInternationalDialCode);
    StoreEdited(IDC_HOME_DIAL_CODE, &TorvaIISettings::HomeCountryDialCode, m_strHomeCountryDialCode);
}

void CDownloadsPage::OnPrefixChanged() {
    // Checked before anything is taken, so that a refused prefix never reaches the record.
    const std::string typed = GetDlgItemText(IDC_DIALUP_PREFIX);
    // An empty prefix passes, so the user can clear it. Only the first character is tested here:
    // "9x" gets through and is left to the length limit in ExchangeControls.
    if (!typed.empty() && !StartsWithDigit(typed)) {
        platform::ui::messageBox(Text(IDS_PREFIX_NOT_A_DIGIT), MB_OK | MB_ICONSTOP);
        ShowValues();
        return;
    }
    OnSettingChanged();
}

void CDownloadsPage::OnClicked(int id) {
    if (id == IDC_USE_INTERNATIONAL_DIAL)
        OnSettingChanged();
}

void CDownloadsPage::OnEditChanged(int id) {
    if (id == IDC_DIALUP_PREFIX)
        OnPrefixChanged();
    else if (id == IDC_INTERNATIONAL_DIAL_CODE || id == IDC_HOME_DIAL_CODE)
        OnSettingChanged();
}
