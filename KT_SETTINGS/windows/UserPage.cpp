/*
 * Shows the owner's details as eight text fields and writes them back to the device settings. One
 * table, kOwnerFields, ties each edit control to its settings member and its length limit, and
 * loading, exchange, storing and change detection loop over it. The texts in between live in
 * m_texts, which uses the same index as the table.
 */
#include "KT_SETTINGS/windows/UserPage.h"

#include "common/DataExchange.h"
#include "resource_ids/SettingsIds.h"

#include <algorithm>

using namespace saplow::ids;

namespace {

// Each owner field with its edit and the characters it holds.
struct OwnerField {
    int edit;
    std::string TorvaIISettings::*field;
    int maxChars;
};
// The row order here is the index into m_texts, so a row added here also needs a larger m_texts.
constexpr std::array<OwnerField, 8> kOwnerFields{{
    {IDC_USER_FIRST_NAME, &TorvaIISettings::FirstName, 19},
    {IDC_USER_SURNAME, &TorvaIISettings::Surname, 19},
    {IDC_USER_ADDRESS, &TorvaIISettings::Address, 99},
    {IDC_USER_POSTCODE, &TorvaIISettings::Postcode, 9},
    {IDC_USER_DAY_PHONE, &TorvaIISettings::DayPhone, 14},
    {IDC_USER_EVENING_PHONE, &TorvaIISettings::EvePhone, 14},
    {IDC_USER_MOBILE_PHONE, &TorvaIISettings::MobPhone, 14},
    {IDC_USER_EMAIL, &TorvaIISettings::Email, 39},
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
        // The length check is added only when Validates agrees for this edit; the text is
        // exchanged either way. A postcode may have 9 characters, for example.
        if (Validates(pDX, kOwnerFields[i].edit))
            DDV_MaxChars(pDX, m_texts[i], kOwnerFields[i].maxChars);
    }
}

void CUserPage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    for (std::size_t i = 0; i < kOwnerFields.size(); ++i)
        StoreEdited(kOwnerFields[i].edit, kOwnerFields[i].field, m_texts[i]);
}

void CUserPage::OnEditChanged(int id) {
    if (std::any_of(kOwnerFields.begin(), kOwnerFields.end(),
                    [id](const OwnerField& f) { return f.edit == id; }))
        OnSettingChanged();
}
