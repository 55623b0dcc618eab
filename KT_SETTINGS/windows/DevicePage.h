#pragma once
// The device's sound, display, clock, unit and language settings. A change
// of units reloads every page in the new units.

#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "common/ui/CLabelCtrl.h"

#include <array>
#include <string>

class CDevicePage : public CQuorlanPage {
public:
    CDevicePage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CDevicePage"; }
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
    void FillLists();
    void ShowPercentages();
    // The sound group takes the backlight group's place on units without a backlight.
    void MoveSoundGroup();

    // Volume, contrast and backlight.
    std::array<int, 3> m_positions{};
    std::array<std::string, 3> m_percentages;
    std::array<CLabelCtrl, 3> m_percentLabels;
    int m_nNightOnly = 0;
    int m_nFlashWhenAlarming = 0;
    int m_nSoundType = -1;
    int m_nDaylightSaving = 0;
    int m_nTimeZone = -1;
    int m_nUnits = -1;
    int m_nSpeedoType = -1;
    int m_nLanguage = -1;
    int m_nLanguageCode = 0;
};
