/*
 * Moves the owner's text fields between the settings record and the page's edits. A single table
 * ties each edit to its record member and length limit, and loading, exchange, storing and change
 * detection all walk it. Between record and controls the texts rest in m_texts, indexed by table
 * row.
 */
#include "KT_SETTINGS/UserPage.h"

#include "common/DataExchange.h"

#include <algorithm>

namespace {

constexpr UINT IDD_USER = 113;

// Each owner field with its edit and the characters it holds.
struct OwnerField {
    int edit;
    // A pointer to member lets one loop reach a different string of the record for each row.
    std::string TorvaIISettings::*field;
    int maxChars;
};
// The row number is also the index into m_texts, which needs a place for every row.
constexpr std::array<OwnerField, 8> kOwnerFields{{
    {1106, &TorvaIISettings::FirstName, 19},
    {5107, &TorvaIISettings::Surname, 19},
    {5108, &TorvaIISettings::Address, 99},
    {5109, &TorvaIISettings::Postcode, 9},
    {1110, &TorvaIISettings::DayPhone, 14},
    {1111, &TorvaIISettings::EvePhone, 14},
    {1041, &TorvaIISettings::MobPhone, 14},
    {5043, &TorvaIISettings::Email, 39},
}};

} // namespace

CUserPage::CUserPage() : CQuorlanPage(IDD_USER) {}

void CUserPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    for (std::size_t i = 0; i < kOwnerFields.size(); ++i)
        m_texts[i] = m_pDeviceSettings->*kOwnerFields[i].field;
    ShowValues();
}

void CUserPage::ExchangeControls(CDataExchange* pDX) {
    for (std::size_t i = 0; i < kOwnerFields.size(); ++i) {
        DDX_Text(pDX, kOwnerFields[i].edit, m_texts[i]);
        DDV_MaxChars(pDX, m_texts[i], kOwnerFields[i].maxChars);
    }
}

void CUserPage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    for (std::size_t i = 0; i < kOwnerFields.size(); ++i)
        m_pDeviceSettings->*kOwnerFields[i].field = m_texts[i];
}

void CUserPage::OnEditChanged(int id) {
    // An edit whose id is not in the table does not count as a change.
    if (std::any_of(kOwnerFields.begin(), kOwnerFields.end(),
                    [id](const OwnerField& f) { return f.edit == id; }))
        OnSettingChanged();
}
