#pragma once
// How the device warns: the warning range, automatic range, early and
// speed-sensitive warnings, off-heading locations, the location type on the
// display, GPS warnings of radar cameras and the variable-speed-limit speed.

#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "common/ui/CLabelCtrl.h"

#include <optional>
#include <string>

class CWarningsPage : public CQuorlanPage {
public:
    CWarningsPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CWarningsPage"; }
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
    // The off-heading warning box in one of its two places: the lower one for type 3.
    void PlaceHeadingBox(bool lower);
    void ShowRange();

    int m_nRangePosition = 0;
    std::string m_strRange;
    int m_nAutoRange = 0;
    int m_nEarlyWarning = 0;
    int m_nEarlySpeedSensitive = 0;
    int m_nSpeedSensitive = 0;
    int m_nShowOffHeading = 0;
    int m_nWarnOffHeading = 0;
    int m_nShowLocationType = 0;
    int m_nMuteRadarCameras = 0;
    int m_nLimitSpeed = 0; // in the shown units
    std::optional<int> m_headingBoxTop;
    CLabelCtrl m_rangeLabel;
};
