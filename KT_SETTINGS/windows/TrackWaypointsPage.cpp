/*
 * Edits the track's use, interval and display scale, and shows whether waypoints are stored. An
 * interval of 0 in the record means that no track is used, so the check box has no field of its
 * own. Moving a slider writes to the record at once, while the check box takes effect in
 * StoreToSettings.
 */
#include "KT_SETTINGS/windows/TrackWaypointsPage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/document/SettingsTexts.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/ControlIdentity.h"
#include "resource_ids/SettingsIds.h"

using namespace saplow::ids;

namespace {} // namespace

CTrackWaypointsPage::CTrackWaypointsPage() : CQuorlanPage(IDD_TRACK) {}

void CTrackWaypointsPage::SetUpControls() {
    if (m_scaleLabel.SubclassDlgItem(IDC_TRACK_SCALE_TEXT, this))
        m_scaleLabel.SetFontBold(TRUE);
    if (m_intervalLabel.SubclassDlgItem(IDC_TRACK_INTERVAL_TEXT, this))
        m_intervalLabel.SetFontBold(TRUE);
    // The positions are indexes, turned into values by TrackScaleAt and TrackIntervalAt: ten
    // scales and nine intervals.
    CSliderCtrl scale(GetDlgItem(IDC_TRACK_SCALE));
    scale.SetRange(0, 9);
    scale.SetTicFreq(1);
    CSliderCtrl interval(GetDlgItem(IDC_TRACK_INTERVAL));
    interval.SetRange(0, 8);
    interval.SetTicFreq(1);
}

// Needs a record, which the callers check for. The scale and the duration come from the record but
// the interval from the slider position, so both must be up to date before the call.
void CTrackWaypointsPage::ShowTexts() {
    const TorvaIISettings& s = *m_pDeviceSettings;
    const auto text = [this](UINT id) { return Text(id); };
    m_strScale = quorlan::FormatTrackScale(s.TrackDisplayScale, s.Units, text);
    m_strInterval = quorlan::FormatTrackInterval(quorlan::TrackIntervalAt(m_nIntervalPosition), text);
    m_strDuration = quorlan::FormatDuration(s.TrackInterval, text);
}

void CTrackWaypointsPage::EnableTrackControls() {
    for (QWidget* control : platform::ui::childWindows(this)) {
        // Works by exclusion: a control added to the page follows the check box unless it is named
        // here. One without an id counts as 0 and follows it too.
        const int id = platform::ui::controlId(control).value_or(0);
        if (id != IDC_SERIAL_NUMBER && id != IDC_SERIAL_NUMBER_LABEL && id != IDC_USE_TRACK)
            control->setEnabled(m_nUseTrack != 0);
    }
}

void CTrackWaypointsPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_nScalePosition = quorlan::TrackScaleIndex(s.TrackDisplayScale);
    m_nIntervalPosition = quorlan::TrackIntervalIndex(s.TrackInterval);
    ShowTexts();
    if (s.SpareByte != 0)
        m_strWaypoints = Text(IDS_WAYPOINTS_STORED);
    m_nUseTrack = s.TrackInterval != 0 ? 1 : 0;
    // Kept beside the slider position, so an interval that matches no slider step is still stored
    // unchanged as long as no slider is moved.
    m_nTrackInterval = s.TrackInterval;
    EnableTrackControls();
    ShowValues();
}

void CTrackWaypointsPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_USE_TRACK, m_nUseTrack);
    DDX_Slider(pDX, IDC_TRACK_INTERVAL, m_nIntervalPosition);
    DDX_Slider(pDX, IDC_TRACK_SCALE, m_nScalePosition);
    DDX_Text(pDX, IDC_TRACK_INTERVAL_TEXT, m_strInterval);
    DDX_Text(pDX, IDC_TRACK_DURATION, m_strDuration);
    DDX_Text(pDX, IDC_TRACK_SCALE_TEXT, m_strScale);
    DDX_Text(pDX, IDC_WAYPOINTS_STORED, m_strWaypoints);
}

void CTrackWaypointsPage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    // Only the record is set to 0. m_nTrackInterval keeps its value, so checking the box again
    // brings the former interval back.
    if (!m_nUseTrack)
        m_pDeviceSettings->TrackInterval = 0;
    else
        // Switched on from none without moving the slider: the interval it shows.
        m_pDeviceSettings->TrackInterval =
            m_nTrackInterval != 0 ? m_nTrackInterval : quorlan::TrackIntervalAt(m_nIntervalPosition);
}

void CTrackWaypointsPage::OnScrolled(int id) {
    if ((id != IDC_TRACK_INTERVAL && id != IDC_TRACK_SCALE) || !m_pDeviceSettings)
        return;
    // Fetches both slider positions, as the lines below store both values whichever slider moved.
    UpdateData(TRUE);
    m_nTrackInterval = quorlan::TrackIntervalAt(m_nIntervalPosition);
    m_pDeviceSettings->TrackInterval = m_nTrackInterval;
    m_pDeviceSettings->TrackDisplayScale = quorlan::TrackScaleAt(m_nScalePosition);
    // Follows the writes to the record, from which it takes the scale and the duration.
    ShowTexts();
    ShowValues();
    OnSettingChanged();
}

void CTrackWaypointsPage::OnClicked(int id) {
    if (id != IDC_USE_TRACK)
        return;
    OnSettingChanged();
    EnableTrackControls();
}
