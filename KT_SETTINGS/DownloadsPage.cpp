/*
 * Edits the dialling settings of the record: a one-digit prefix, the international switch and two
 * dial codes. Values go from the record through the members to the dialog and back in
 * StoreToSettings. The prefix is checked on each change, before the change is accepted; the other
 * fields are limited in length only.
 */
#include "KT_SETTINGS/DownloadsPage.h"

#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/MessageBoxes.h"

namespace {

constexpr UINT IDD_DOWNLOADS = 119;
constexpr UINT IDS_PREFIX_NOT_A_DIGIT = 334;
constexpr int kPrefixLength = 1;
constexpr int kInternationalDialCodeLength = 5;
constexpr int kHomeCountryDialCodeLength = 4;

enum Control {
    Prefix = 1112,
    UseInternationalDial = 1115,
    InternationalDialCode = 1113,
    HomeCountryDialCode = 1114,
    Statistics = 5131,
    LastUpdate = 5132,
};

// Needs a text with at least one character, since front() on an empty string is undefined.
// OnPrefixChanged tests for that first.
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
    // The record holds the prefix as one character, with 0 for none: '9' becomes "9" and 0 an
    // empty field.
    m_strPrefix = s.DialUpPrefix ? std::string(1, s.DialUpPrefix) : std::string();
    m_strInternationalDialCode = s.InternationalDialCode;
    m_strHomeCountryDialCode = s.HomeCountryDialCode;
    ShowValues();
}

void CDownloadsPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Text(pDX, Prefix, m_strPrefix);
    // Each length check follows the exchange of its own field, so a failure is tied to that
    // control.
    DDV_MaxChars(pDX, m_strPrefix, kPrefixLength);
    DDX_Check(pDX, UseInternationalDial, m_nUseInternationalDial);
    DDX_Text(pDX, InternationalDialCode, m_strInternationalDialCode);
    DDV_MaxChars(pDX, m_strInternationalDialCode, kInternationalDialCodeLength);
    DDX_Text(pDX, HomeCountryDialCode, m_strHomeCountryDialCode);
    DDV_MaxChars(pDX, m_strHomeCountryDialCode, kHomeCountryDialCodeLength);
    DDX_Text(pDX, Statistics, m_strStatistics);
    DDX_Text(pDX, LastUpdate, m_strLastUpdate);
}

void CDownloadsPage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    s.UseInternationalDial = m_nUseInternationalDial;
    // The reverse of the load: an empty field becomes 0, and front() is reached only when there is
    // a character.
    s.DialUpPrefix = m_strPrefix.empty() ? 0 : m_strPrefix.front();
    s.InternationalDialCode = m_strInternationalDialCode;
    s.HomeCountryDialCode = m_strHomeCountryDialCode;
}

void CDownloadsPage::OnPrefixChanged() {
    // Checked before anything is taken, so that a refused prefix never reaches the record.
    const std::string typed = GetDlgItemText(Prefix);
    // An empty field is accepted, because that is how the user removes the prefix.
    if (!typed.empty() && !StartsWithDigit(typed)) {
        platform::ui::messageBox(Text(IDS_PREFIX_NOT_A_DIGIT), MB_OK | MB_ICONSTOP);
        // The member still holds the last accepted prefix, so showing the values again replaces
        // the refused text.
        ShowValues();
        return;
    }
    OnSettingChanged();
}

void CDownloadsPage::OnClicked(int id) {
    if (id == UseInternationalDial)
        OnSettingChanged();
}

void CDownloadsPage::OnEditChanged(int id) {
    if (id == Prefix)
        OnPrefixChanged();
    else if (id == InternationalDialCode || id == HomeCountryDialCode)
        OnSettingChanged();
}
