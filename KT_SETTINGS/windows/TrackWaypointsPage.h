#pragma once
// Track recording: on or off, the interval between track points with the
// time the track memory covers, the display scale of the track, and a
// notice when the device holds waypoint locations.

#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "common/ui/CLabelCtrl.h"

#include <string>

class CTrackWaypointsPage : public CQuorlanPage {
public:
    CTrackWaypointsPage();

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CTrackWaypointsPage"; }
    void UpdateControls() override { StandardUpdateControls(); }
    void LoadFromSettings() override;

protected:
    void SetUpControls() override;
    void ExchangeControls(CDataExchange* pDX) override;
    void StoreToSettings() override;
    void OnClicked(int id) override;
    void OnScrolled(int id) override;

private:
    void ShowTexts();
    void EnableTrackControls();

    int m_nUseTrack = 0;
    // The interval the unit gets while track is on: the loaded one until a slider moves.
    LONG m_nTrackInterval = 0;
    int m_nIntervalPosition = 0;
    int m_nScalePosition = 0;
    std::string m_strInterval;
    std::string m_strDuration;
    std::string m_strScale;
    std::string m_strWaypoints;
    CLabelCtrl m_intervalLabel;
    CLabelCtrl m_scaleLabel;
};
