#pragma once
// The radar and laser detectors that can be fitted to the device: radar
// enable, three band sensitivities, stealth and mute speeds, the no-GPS
// warning, laser enable, its speeds, warning time and flags.

#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "common/ui/CLabelCtrl.h"

#include <array>
#include <string>

class CRadarPage : public CQuorlanPage {
public:
    CRadarPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CRadarPage"; }
    void UpdateControls() override;
    void LoadFromSettings() override;

protected:
    void SetUpControls() override;
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnClicked(int id) override;
    void OnSelectionChanged(int id) override;
    void OnScrolled(int id) override;

private:
    void FillSpeedLists();
    void ApplyRadarSet();
    void ApplyLaserSet();
    void ShowPercentages();

    int m_nRadarEnable = 0;
    int m_nLaserEnable = 0;
    int m_nNoGpsWarning = 0;
    // Ka, K and X-band (which holds Ku) positions.
    std::array<int, 3> m_positions{};
    std::array<std::string, 3> m_percentages;
    std::array<CLabelCtrl, 3> m_percentLabels;
    // Radar stealth, radar mute, laser stealth, laser mute, in the shown units.
    std::array<int, 4> m_speeds{};
    int m_nLaserWarningTime = 0;
    std::array<int, 7> m_laserFlags{};
    bool m_listsInMiles = false;
    bool m_listsFilled = false;
};
