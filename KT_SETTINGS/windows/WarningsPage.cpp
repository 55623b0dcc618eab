/*
 * Moves the warning options between the device settings and the page's controls, unpacking several
 * options from bit fields and packing them again. LoadFromSettings fills the members and the speed
 * list, ExchangeControls moves members to and from the controls, and StoreToSettings writes them
 * back. The range is the exception: OnScrolled writes it to the settings directly. The device type
 * decides which boxes are visible and how the heading bit is read, and the unit choice decides how
 * range and speed are shown.
 */
#include "KT_SETTINGS/windows/WarningsPage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/document/SettingsTexts.h"
#include "common/DataExchange.h"
#include "common/SmallHelpers.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSliderCtrl.h"
#include "resource_ids/SettingsIds.h"
#include "resource_ids/SharedIds.h"

#include <cmath>

using namespace saplow::ids;

namespace {

constexpr int kRangeBase = 350;
constexpr int kHeadingBoxStep = 12;

// The slider runs backwards, so a longer range gives a smaller position: 3.2 km is 350 - 320 = 30
// and 0.3 km is 350 - 30 = 320. These are the two ends set in SetUpControls. OnScrolled applies
// the inverse.
int rangePosition(float range) {
    return kRangeBase - static_cast<int>(range * 100);
}

} // namespace

CWarningsPage::CWarningsPage() : CQuorlanPage(IDD_WARNINGS) {}

void CWarningsPage::SetUpControls() {
    if (m_rangeLabel.SubclassDlgItem(IDC_RANGE_DISTANCE_TEXT, this))
        m_rangeLabel.SetFontBold(TRUE);
    CSliderCtrl slider(GetDlgItem(IDC_RANGE_DISTANCE));
    slider.SetRange(30, 320);
    slider.SetTicFreq(20);
}

void CWarningsPage::PlaceHeadingBox(bool lower) {
    QWidget* box = GetDlgItem(IDC_WARN_OFF_HEADING);
    if (!box)
        return;
    // The original top is remembered on the first call and later moves start from it. Without
    // that, repeated calls for type 3 would push the box down 12 more each time.
    if (!m_headingBoxTop)
        m_headingBoxTop = box->y();
    box->move(box->x(), *m_headingBoxTop + (lower ? kHeadingBoxStep : 0));
}

void CWarningsPage::UpdateControls() {
    switch (DeviceType()) {
    case 0:
        ShowControls({IDC_SHOW_OFF_HEADING}, true);
        SetDlgItemText(IDC_WARN_OFF_HEADING, Text(IDS_WARN_OFF_HEADING));
        PlaceHeadingBox(false);
        ShowControls({IDC_LOCATION_WARNINGS_GROUP, IDC_SHOW_LOCATION_TYPE}, true);
        break;
    case 3:
        ShowControls({IDC_SHOW_OFF_HEADING}, false);
        // Type 3 words the question the other way round, so LoadFromSettings and StoreToSettings
        // invert the bit for this type. Text and inversion must change together.
        SetDlgItemText(IDC_WARN_OFF_HEADING, Text(IDS_WARN_ON_HEADING));
        PlaceHeadingBox(true);
        ShowControls({IDC_LOCATION_WARNINGS_GROUP, IDC_SHOW_LOCATION_TYPE}, false);
        break;
    default:
        PlaceHeadingBox(false);
        EnableAllControls(false);
        break;
    }
    // Runs after the switch, so in a mode other than 0 the loaded state overrides the disabling
    // done for other device types.
    if (Mode() != 0)
        EnableAllControls(DeviceLoaded());
}

// The setting is held in kilometres and converted only for the text. In miles, a value that rounds
// to exactly 1.00 gets its own text: 1.61 km is about 1.0004 miles and shows as one mile.
void CWarningsPage::ShowRange() {
    const float range = m_pDeviceSettings->WarningRange;
    if (!InMiles())
        m_strRange = quorlan::FormatNumber(Text(IDS_RANGE_KM), range);
    else if (RoundTo(range * quorlan::kKmToMiles, 2) == 1.00)
        m_strRange = Text(IDS_ONE_MILE);
    else
        m_strRange =
            quorlan::FormatNumber(Text(IDS_RANGE_MILES), static_cast<double>(range * quorlan::kKmToMiles));
}

void CWarningsPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    CComboBox speeds(GetDlgItem(IDC_LIMIT_WARNING_SPEED));
    speeds.ResetContent();
    const auto fill = [&](std::span<const unsigned> steps) {
        // The speed travels as item data, so nothing has to parse the text later. The index comes
        // from AddString and not from a counter, so the data lands on the right item wherever the
        // list puts it.
        for (const unsigned step : steps)
            speeds.SetItemData(speeds.AddString(platform::formatString("%d", step)), step);
    };
    if (InMiles()) {
        // The stored speed is in km/h. For a page in miles it is converted, rounded and matched to
        // the mph table, so 80 km/h becomes 49.7, then 50, before the table lookup.
        m_nLimitSpeed = static_cast<int>(quorlan::SnapToTable(
            static_cast<unsigned>(RoundTo(s.VariableSpeedLimitWarningSpeed * quorlan::kKmToMiles, 0)),
            quorlan::kWarningSpeedsMph));
        SetDlgItemText(IDC_LIMIT_WARNING_SPEED_UNIT, Text(IDS_SPEED_MPH));
        fill(quorlan::kWarningSpeedsMph);
    } else {
        m_nLimitSpeed = s.VariableSpeedLimitWarningSpeed;
        SetDlgItemText(IDC_LIMIT_WARNING_SPEED_UNIT, Text(IDS_SPEED_KMH));
        fill(quorlan::kWarningSpeedsKmh);
    }
    // Clears the selection first; a km/h speed that is not in the table is not snapped, so it
    // leaves the list without a selection.
    speeds.SetCurSel(-1);
    for (int i = 0; i < speeds.GetCount(); ++i)
        if (speeds.GetItemData(i) == static_cast<DWORD_PTR>(m_nLimitSpeed)) {
            speeds.SetCurSel(i);
            break;
        }
    ShowRange();
    m_nRangePosition = rangePosition(s.WarningRange);
    m_nAutoRange = s.AutoRange;
    // FirstBeep packs two options: bit 0 is the early warning and bit 1 its speed sensitivity. A
    // value of 3 checks both boxes.
    m_nEarlyWarning = s.FirstBeep & 1;
    m_nEarlySpeedSensitive = (s.FirstBeep >> 1) & 1;
    m_nSpeedSensitive = s.SpeedSensitive;
    // HeadingSensitive holds the display option in bit 1 and the warning option in bit 0. Only
    // types 0 and 3 read the warning option, and type 3 reads it inverted.
    m_nShowOffHeading = (s.HeadingSensitive >> 1) & 1;
    if (DeviceType() == 0)
        m_nWarnOffHeading = s.HeadingSensitive & 1;
    else if (DeviceType() == 3)
        m_nWarnOffHeading = (s.HeadingSensitive & 1) ? 0 : 1;
    m_nShowLocationType = s.Flags & 1;
    m_nMuteRadarCameras = (s.Flags >> 2) & 1;
    EnableControls({IDC_EARLY_WARNING_SPEED_SENSITIVE}, m_nEarlyWarning != 0);
    // Bit 1 of Flags decides whether the radar mute box and its group are visible at all; bit 2 is
    // the mute choice itself.
    ShowControls({IDC_MUTE_RADAR_CAMERAS, IDC_RADAR_WARNINGS_GROUP}, (s.Flags & 2) != 0);
    ShowValues();
}

// The speed list is not exchanged here; OnSelectionChanged reads it by hand.
void CWarningsPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Slider(pDX, IDC_RANGE_DISTANCE, m_nRangePosition);
    DDX_Text(pDX, IDC_RANGE_DISTANCE_TEXT, m_strRange);
    DDX_Check(pDX, IDC_AUTO_RANGE, m_nAutoRange);
    DDX_Check(pDX, IDC_EARLY_WARNING, m_nEarlyWarning);
    DDX_Check(pDX, IDC_EARLY_WARNING_SPEED_SENSITIVE, m_nEarlySpeedSensitive);
    DDX_Check(pDX, IDC_SPEED_SENSITIVE_WARNINGS, m_nSpeedSensitive);
    DDX_Check(pDX, IDC_SHOW_OFF_HEADING, m_nShowOffHeading);
    DDX_Check(pDX, IDC_WARN_OFF_HEADING, m_nWarnOffHeading);
    DDX_Check(pDX, IDC_SHOW_LOCATION_TYPE, m_nShowLocationType);
    DDX_Check(pDX, IDC_MUTE_RADAR_CAMERAS, m_nMuteRadarCameras);
}

// The warning range is missing here because OnScrolled has already written it. In miles, the
// chosen speed goes back to km/h and then to the km/h table: 50 mph is about 80.47, cut to 80
// before the lookup.
void CWarningsPage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    // A speed goes through the units only when the user chose it.
    StoreEdited(IDC_LIMIT_WARNING_SPEED, &TorvaIISettings::VariableSpeedLimitWarningSpeed,
                InMiles() ? quorlan::SnapToTable(static_cast<unsigned>(m_nLimitSpeed * quorlan::kMilesToKm),
                                                 quorlan::kWarningSpeedsKmh)
                          : static_cast<unsigned>(m_nLimitSpeed));
    StoreEdited(IDC_AUTO_RANGE, &TorvaIISettings::AutoRange, m_nAutoRange);
    StoreEdited(IDC_SPEED_SENSITIVE_WARNINGS, &TorvaIISettings::SpeedSensitive, m_nSpeedSensitive);
    StoreEditedBit(IDC_SHOW_LOCATION_TYPE, &TorvaIISettings::Flags, 0, m_nShowLocationType != 0);
    StoreEditedBit(IDC_EARLY_WARNING, &TorvaIISettings::FirstBeep, 0, m_nEarlyWarning != 0);
    // Type 3 asks the other way round: checked means the bit is clear.
    if (DeviceType() == 0)
        StoreEditedBit(IDC_WARN_OFF_HEADING, &TorvaIISettings::HeadingSensitive, 0, m_nWarnOffHeading != 0);
    else if (DeviceType() == 3)
        StoreEditedBit(IDC_WARN_OFF_HEADING, &TorvaIISettings::HeadingSensitive, 0, m_nWarnOffHeading == 0);
    StoreEditedBit(IDC_EARLY_WARNING_SPEED_SENSITIVE, &TorvaIISettings::FirstBeep, 1,
                   m_nEarlySpeedSensitive != 0);
    StoreEditedBit(IDC_SHOW_OFF_HEADING, &TorvaIISettings::HeadingSensitive, 1, m_nShowOffHeading != 0);
    StoreEditedBit(IDC_MUTE_RADAR_CAMERAS, &TorvaIISettings::Flags, 2, m_nMuteRadarCameras != 0);
}

void CWarningsPage::OnScrolled(int id) {
    if (id != IDC_RANGE_DISTANCE || !m_pDeviceSettings)
        return;
    UpdateData(TRUE);
    TorvaIISettings& s = *m_pDeviceSettings;
    s.WarningRange = static_cast<float>((kRangeBase - m_nRangePosition) * 0.01);
    // Rounding a tenth of the range to two decimals and multiplying by ten gives steps of 0.1 km.
    // Position 123 is 2.27 km, which becomes 2.3 km.
    s.WarningRange = static_cast<float>(RoundTo(s.WarningRange * 0.1, 2) * 10);
    // The position is worked out again from the rounded range so that the slider jumps to the step
    // in force, here from 123 to 120.
    m_nRangePosition = rangePosition(s.WarningRange);
    ShowRange();
    ShowValues();
    OnSettingChanged();
}

void CWarningsPage::OnClicked(int id) {
    switch (id) {
    case IDC_EARLY_WARNING:
        OnSettingChanged();
        EnableControls({IDC_EARLY_WARNING_SPEED_SENSITIVE}, m_nEarlyWarning != 0);
        break;
    case IDC_AUTO_RANGE:
    case IDC_EARLY_WARNING_SPEED_SENSITIVE:
    case IDC_SPEED_SENSITIVE_WARNINGS:
    case IDC_SHOW_OFF_HEADING:
    case IDC_WARN_OFF_HEADING:
    case IDC_SHOW_LOCATION_TYPE:
    case IDC_MUTE_RADAR_CAMERAS:
        OnSettingChanged();
        break;
    default:
        break;
    }
}

void CWarningsPage::OnSelectionChanged(int id) {
    if (id != IDC_LIMIT_WARNING_SPEED)
        return;
    UpdateData(TRUE);
    CComboBox speeds(GetDlgItem(IDC_LIMIT_WARNING_SPEED));
    // With nothing selected the previous speed stays in m_nLimitSpeed.
    if (const int selected = speeds.GetCurSel(); selected >= 0)
        m_nLimitSpeed = static_cast<int>(speeds.GetItemData(selected));
    ShowValues();
    OnSettingChanged();
}
