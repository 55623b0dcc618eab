/*
 * Edits the mileage logging switch and the three distance totals. The record holds kilometres:
 * loading converts them to the shown units, and storing converts back what the user edited.
 * Control ids, m_totals and the record's fields are matched by index, so their order must stay the
 * same throughout.
 */
#include "KT_SETTINGS/windows/MileagePage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "resource_ids/SettingsIds.h"

using namespace saplow::ids;

namespace {

// The float nearest to 999999.9, the largest total with six digits and one decimal; floats of this
// size are 0.0625 apart.
constexpr float kMaxTotal = 999999.875f;
constexpr std::array<int, 3> kTotalEdits{IDC_BUSINESS_DISTANCE, IDC_COMMUTE_DISTANCE, IDC_PRIVATE_DISTANCE};
constexpr std::array<int, 3> kUnitLabels{IDC_BUSINESS_DISTANCE_UNIT, IDC_COMMUTE_DISTANCE_UNIT,
                                         IDC_PRIVATE_DISTANCE_UNIT};

} // namespace

CMileagePage::CMileagePage() : CQuorlanPage(IDD_MILEAGE) {}

void CMileagePage::EnableTotals() {
    EnableControls({IDC_BUSINESS_DISTANCE, IDC_COMMUTE_DISTANCE, IDC_PRIVATE_DISTANCE, IDC_DISTANCES_GROUP,
                    IDC_BUSINESS_DISTANCE_UNIT, IDC_COMMUTE_DISTANCE_UNIT, IDC_PRIVATE_DISTANCE_UNIT,
                    IDC_BUSINESS_DISTANCE_LABEL, IDC_COMMUTE_DISTANCE_LABEL, IDC_PRIVATE_DISTANCE_LABEL},
                   m_nLogging != 0);
}

void CMileagePage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    const float factor = InMiles() ? quorlan::kKmToMiles : 1.0f;
    m_totals = {s.BussinessTotal * factor, s.CommuntingTotal * factor, s.PrivateTotal * factor};
    const std::string unit = Text(InMiles() ? IDS_MILES_WORD : IDS_KM_WORD);
    for (const int label : kUnitLabels)
        SetDlgItemText(label, unit);
    // Bit 0 is the logging switch, the same bit that StoreToSettings passes as 0.
    m_nLogging = s.TravelManagerFlags & 1;
    EnableTotals();
    ShowValues();
}

void CMileagePage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_MILEAGE_LOGGING, m_nLogging);
    for (std::size_t i = 0; i < kTotalEdits.size(); ++i) {
        // A total the user did not type keeps its unrounded value.
        float shown = m_totals[i];
        DDX_TextDecimals(pDX, kTotalEdits[i], shown, 1);
        if (Validates(pDX, kTotalEdits[i]))
            DDV_MinMaxFloat(pDX, shown, 0, kMaxTotal);
        // A stored 100.04 is shown as 100.0. Without this test, saving would replace it by the
        // rounded figure.
        if (WasEdited(kTotalEdits[i]))
            m_totals[i] = shown;
    }
}

void CMileagePage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    // In the order of kTotalEdits, since one index serves both.
    constexpr float TorvaIISettings::*totals[] = {
        &TorvaIISettings::BussinessTotal, &TorvaIISettings::CommuntingTotal, &TorvaIISettings::PrivateTotal};
    for (std::size_t i = 0; i < kTotalEdits.size(); ++i)
        StoreEdited(kTotalEdits[i], totals[i], InMiles() ? m_totals[i] * quorlan::kMilesToKm : m_totals[i]);
    StoreEditedBit(IDC_MILEAGE_LOGGING, &TorvaIISettings::TravelManagerFlags, 0, m_nLogging != 0);
}

void CMileagePage::OnClicked(int id) {
    if (id != IDC_MILEAGE_LOGGING)
        return;
    OnSettingChanged();
    // Works from m_nLogging and not from the box itself, so the member has to be current before
    // this call.
    EnableTotals();
}

void CMileagePage::OnEditChanged(int) {
    OnSettingChanged();
}
