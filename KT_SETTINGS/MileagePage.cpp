/*
 * Shows three distance totals and the logging flag of the unit's settings and writes them back.
 * The record keeps kilometres while m_totals holds the unit on display, so loading and storing
 * convert in opposite directions. A total is taken from its control and stored only if it was
 * edited, which keeps display rounding and repeated conversion out of the record.
 */
#include "KT_SETTINGS/MileagePage.h"

#include "KT_SETTINGS/SettingsTables.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"

namespace {

constexpr UINT IDD_MILEAGE = 115;
constexpr UINT IDS_MILES_WORD = 305;
constexpr UINT IDS_KM_WORD = 306;
constexpr float kMaxTotal = 999999.875f;
constexpr int kLogging = 1116;
constexpr std::array<int, 3> kTotalEdits{1012, 1117, 1118};
constexpr std::array<int, 3> kUnitLabels{1120, 1121, 1122};

} // namespace

CMileagePage::CMileagePage() : CQuorlanPage(IDD_MILEAGE) {}

void CMileagePage::EnableTotals() {
    EnableControls({1012, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 5125}, m_nLogging != 0);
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
    m_nLogging = s.TravelManagerFlags & 1;
    EnableTotals();
    // Marks left from earlier typing would let a freshly loaded total pass for a typed one.
    ForgetEdits();
    ShowValues();
}

void CMileagePage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, kLogging, m_nLogging);
    for (std::size_t i = 0; i < kTotalEdits.size(); ++i) {
        // A total the user did not type keeps its unrounded value.
        float shown = m_totals[i];
        // With one decimal, 12.34 shows as 12.3 and would read back as 12.3; the edit test below
        // keeps 12.34 unless the user typed.
        DDX_TextDecimals(pDX, kTotalEdits[i], shown, 1);
        // The limit applies to the number on display, so in miles it admits a longer distance than
        // in kilometres.
        DDV_MinMaxFloat(pDX, shown, 0, kMaxTotal);
        if (WasEdited(kTotalEdits[i]))
            m_totals[i] = shown;
    }
}

void CMileagePage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    // The order must match kTotalEdits and m_totals, as one index serves all three.
    float* totals[] = {&s.BussinessTotal, &s.CommuntingTotal, &s.PrivateTotal};
    for (std::size_t i = 0; i < kTotalEdits.size(); ++i)
        if (WasEdited(kTotalEdits[i]))
            *totals[i] = InMiles() ? m_totals[i] * quorlan::kMilesToKm : m_totals[i];
    // Bit 0 alone is the logging flag and the others keep their values: 6 with logging on becomes
    // 7, and 7 with logging off becomes 6.
    s.TravelManagerFlags = static_cast<BYTE>((s.TravelManagerFlags & ~1) | (m_nLogging ? 1 : 0));
}

void CMileagePage::OnClicked(int id) {
    if (id != kLogging)
        return;
    OnSettingChanged();
    EnableTotals();
}

void CMileagePage::OnEditChanged(int) {
    OnSettingChanged();
}
