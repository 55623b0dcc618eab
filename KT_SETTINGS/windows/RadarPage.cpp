/*
 * Edits the settings of the radar and laser detectors. Loading copies the record into members and
 * controls, and storing writes back what the user edited. Controls, members and record fields are
 * tied together by their index in parallel arrays, so a change of order in one must be made in the
 * others. The speed and warning time lists are not part of ExchangeControls: loading selects their
 * entries, and the selection is read when it changes or when the page is stored. The laser switch
 * and its seven flags share the field LaserFlags.
 */
#include "KT_SETTINGS/windows/RadarPage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/document/SettingsTexts.h"
#include "common/DataExchange.h"
#include "common/SmallHelpers.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSliderCtrl.h"
#include "resource_ids/SettingsIds.h"

#include <cstdlib>

using namespace saplow::ids;

namespace {

constexpr int kMaxWarningTime = 9;

// Ka, K, X: the order of the percent labels, m_positions, m_percentages and m_percentLabels. The
// third slider works on the record's Ku value.
constexpr std::array<int, 3> kSliders{IDC_KA_BAND, IDC_K_BAND, IDC_X_BAND};
constexpr std::array<int, 3> kPercentLabels{IDC_KA_BAND_PERCENT, IDC_K_BAND_PERCENT, IDC_X_BAND_PERCENT};
// The order of m_speeds and of the field lists in LoadFromSettings and StoreToSettings.
constexpr std::array<int, 4> kSpeedLists{IDC_RADAR_STEALTH_SPEED, IDC_RADAR_MUTE_SPEED,
                                         IDC_LASER_STEALTH_SPEED, IDC_LASER_MUTE_SPEED};
// The box at index i stands for bit i + 1 of LaserFlags, as bit 0 is the laser switch. The first
// box has to stay first: UpdateControls treats the ones after it differently.
constexpr std::array<int, 7> kLaserFlagBoxes{IDC_LASER_ALERT_WITHOUT_GPS,
                                             IDC_LASER_FLAG_2,
                                             IDC_LASER_FLAG_3,
                                             IDC_LASER_FLAG_4,
                                             IDC_LASER_FLAG_5,
                                             IDC_LASER_FLAG_6,
                                             IDC_LASER_FLAG_7};
constexpr std::array<int, 4> kSpeedUnitLabels{IDC_RADAR_STEALTH_SPEED_UNIT, IDC_RADAR_MUTE_SPEED_UNIT,
                                              IDC_LASER_STEALTH_SPEED_UNIT, IDC_LASER_MUTE_SPEED_UNIT};

// What the radar switch enables. The switch itself is left out, or turning the radar off would
// also disable the box that turns it on again.
constexpr std::initializer_list<int> kRadarSet{IDC_SENSITIVITY_GROUP,
                                               IDC_X_BAND_GROUP,
                                               IDC_K_BAND_GROUP,
                                               IDC_KA_BAND_GROUP,
                                               IDC_X_BAND,
                                               IDC_K_BAND,
                                               IDC_KA_BAND,
                                               IDC_X_BAND_PERCENT,
                                               IDC_K_BAND_PERCENT,
                                               IDC_KA_BAND_PERCENT,
                                               IDC_RADAR_STEALTH_SPEED_LABEL,
                                               IDC_RADAR_MUTE_SPEED_LABEL,
                                               IDC_RADAR_STEALTH_SPEED,
                                               IDC_RADAR_MUTE_SPEED,
                                               IDC_RADAR_STEALTH_SPEED_UNIT,
                                               IDC_RADAR_MUTE_SPEED_UNIT,
                                               IDC_WARN_WITHOUT_GPS};
// With the flag boxes, what the laser switch enables.
constexpr std::array<int, 9> kLaserSet{
    IDC_LASER_STEALTH_SPEED,       IDC_LASER_MUTE_SPEED,         IDC_LASER_WARNING_TIME,
    IDC_LASER_STEALTH_SPEED_LABEL, IDC_LASER_MUTE_SPEED_LABEL,   IDC_LASER_WARNING_TIME_LABEL,
    IDC_LASER_WARNING_TIME_UNIT,   IDC_LASER_STEALTH_SPEED_UNIT, IDC_LASER_MUTE_SPEED_UNIT};

// The steps of a speed list in the units shown.
std::span<const unsigned> stepsOf(int list, bool miles) {
    // Radar and laser share their tables; only mute and stealth speeds differ.
    const bool sevenSteps = list == IDC_RADAR_MUTE_SPEED || list == IDC_LASER_MUTE_SPEED;
    if (sevenSteps)
        return miles ? std::span<const unsigned>(quorlan::kMuteSpeedsMph) : quorlan::kMuteSpeedsKmh;
    return miles ? std::span<const unsigned>(quorlan::kStealthSpeedsMph) : quorlan::kStealthSpeedsKmh;
}

} // namespace

CRadarPage::CRadarPage() : CQuorlanPage(IDD_RADAR) {}

void CRadarPage::SetUpControls() {
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        CSliderCtrl slider(GetDlgItem(kSliders[i]));
        slider.SetRange(0, 100);
        slider.SetTicFreq(10);
        if (m_percentLabels[i].SubclassDlgItem(kPercentLabels[i], this))
            m_percentLabels[i].SetFontBold(TRUE);
    }
    FillSpeedLists();
    // The times 1 to 9 land at indexes 0 to 8, which is why LoadFromSettings selects the time
    // minus one.
    CComboBox times(GetDlgItem(IDC_LASER_WARNING_TIME));
    for (int seconds = 1; seconds <= kMaxWarningTime; ++seconds)
        times.AddString(std::to_string(seconds));
}

// Notes the units it filled the lists for, so LoadFromSettings can tell when they no longer fit.
// Emptying a list also drops its selection, so the caller has to select the speeds again.
void CRadarPage::FillSpeedLists() {
    m_listsInMiles = InMiles();
    m_listsFilled = true;
    for (const int id : kSpeedLists) {
        CComboBox list(GetDlgItem(id));
        list.ResetContent();
        for (const unsigned step : stepsOf(id, m_listsInMiles))
            list.AddString(platform::formatString("%d", step));
    }
}

void CRadarPage::ApplyRadarSet() {
    EnableControls(kRadarSet, m_nRadarEnable != 0);
}

void CRadarPage::ApplyLaserSet() {
    EnableControls(kLaserSet, m_nLaserEnable != 0);
    EnableControls(kLaserFlagBoxes, m_nLaserEnable != 0);
}

void CRadarPage::UpdateControls() {
    ApplyRadarSet();
    ApplyLaserSet();
    ShowValues();
    ShowControls({IDC_LASER_ENABLE, IDC_LASER_STEALTH_SPEED_LABEL, IDC_LASER_STEALTH_SPEED,
                  IDC_LASER_STEALTH_SPEED_UNIT, IDC_LASER_MUTE_SPEED_LABEL, IDC_LASER_MUTE_SPEED,
                  IDC_LASER_MUTE_SPEED_UNIT, IDC_LASER_WARNING_TIME_LABEL, IDC_LASER_WARNING_TIME,
                  IDC_LASER_WARNING_TIME_UNIT, IDC_LASER_ENABLE, IDC_LASER_ALERT_WITHOUT_GPS},
                 true);
    // The boxes after the alert without GPS are for mode 2 only.
    ShowControls(std::span(kLaserFlagBoxes).subspan(1), Mode() == 2);
    // The sync program's unit is not the place to switch a detector on or off.
    EnableControls({IDC_RADAR_ENABLE, IDC_LASER_ENABLE}, Mode() != 0 && DeviceLoaded());
}

// The sliders run against the sensitivity: position 30 reads as 70 percent. Only the strings are
// made here; ShowValues puts them on the screen.
void CRadarPage::ShowPercentages() {
    for (std::size_t i = 0; i < kSliders.size(); ++i)
        m_percentages[i] = quorlan::FormatPercent(100 - m_positions[i]);
}

void CRadarPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    // Must come before the selections below, because an index is only right for a list in the
    // current units.
    if (!m_listsFilled || m_listsInMiles != InMiles())
        FillSpeedLists();
    const LONG fields[] = {s.StealthSpeed, s.RadarMuteSpeed, s.LaserStealthSpeed, s.LaserMuteSpeed};
    for (std::size_t i = 0; i < kSpeedLists.size(); ++i) {
        const auto steps = stepsOf(kSpeedLists[i], InMiles());
        // The record holds km/h. In miles the speed is rounded and then moved to a step of the mph
        // table, since a converted value need not be one: 80 km/h is about 49.7 mph and rounds to
        // 50 before the table is consulted. In kilometres the value is taken as it is.
        m_speeds[i] = InMiles()
                          ? static_cast<int>(quorlan::SnapToTable(
                                static_cast<unsigned>(RoundTo(fields[i] * quorlan::kKmToMiles, 0)), steps))
                          : fields[i];
        CComboBox(GetDlgItem(kSpeedLists[i])).SetCurSel(quorlan::FindSpeedIndex(m_speeds[i], steps));
    }
    const std::string unit = Text(InMiles() ? IDS_SPEED_MPH_WORD : IDS_SPEED_KMH_WORD);
    for (const int label : kSpeedUnitLabels)
        SetDlgItemText(label, unit);
    m_nLaserWarningTime = s.LaserWarningTime;
    // A time outside 1..9 selects nothing.
    CComboBox(GetDlgItem(IDC_LASER_WARNING_TIME))
        .SetCurSel(m_nLaserWarningTime >= 1 && m_nLaserWarningTime <= kMaxWarningTime
                       ? m_nLaserWarningTime - 1
                       : -1);
    m_nRadarEnable = s.RadarEnable;
    // Only bit 2 of the flags belongs to this page's box; StoreToSettings names the same bit.
    m_nNoGpsWarning = (s.RadarGeneralFlags >> 2) & 1;
    // The reverse of what StoreToSettings does: a sensitivity of 70 becomes position 30.
    m_positions = {100 - s.Ka_Sensitivity, 100 - s.K_Sensitivity, 100 - s.Ku_Sensitivity};
    ShowPercentages();
    ApplyRadarSet();
    const auto laser = static_cast<unsigned char>(s.LaserFlags);
    // A value of 5 has bits 0 and 2 set: the laser is on, and of the flags only m_laserFlags[1] is
    // 1, the box IDC_LASER_FLAG_2.
    m_nLaserEnable = laser & 1;
    for (std::size_t bit = 0; bit < m_laserFlags.size(); ++bit)
        m_laserFlags[bit] = (laser >> (bit + 1)) & 1;
    ApplyLaserSet();
    ShowValues();
}

void CRadarPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_RADAR_ENABLE, m_nRadarEnable);
    DDX_Check(pDX, IDC_LASER_ENABLE, m_nLaserEnable);
    DDX_Check(pDX, IDC_WARN_WITHOUT_GPS, m_nNoGpsWarning);
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        DDX_Slider(pDX, kSliders[i], m_positions[i]);
        DDX_Text(pDX, kPercentLabels[i], m_percentages[i]);
    }
    for (std::size_t bit = 0; bit < m_laserFlags.size(); ++bit)
        DDX_Check(pDX, kLaserFlagBoxes[bit], m_laserFlags[bit]);
}

void CRadarPage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    // In the order of kSpeedLists. A speed chosen in miles returns to km/h, loses its fraction and
    // is moved to a step of the km/h table: 50 mph is about 80.5 km/h and goes to the table as 80.
    constexpr LONG TorvaIISettings::*fields[] = {
        &TorvaIISettings::StealthSpeed, &TorvaIISettings::RadarMuteSpeed, &TorvaIISettings::LaserStealthSpeed,
        &TorvaIISettings::LaserMuteSpeed};
    // A speed goes through the units only when the user chose it.
    for (std::size_t i = 0; i < kSpeedLists.size(); ++i)
        StoreEdited(kSpeedLists[i], fields[i],
                    InMiles() ? static_cast<LONG>(quorlan::SnapToTable(
                                    static_cast<unsigned>(m_speeds[i] * quorlan::kMilesToKm),
                                    stepsOf(kSpeedLists[i], false)))
                              : m_speeds[i]);
    // Without a selection this is -1, and the record keeps its time. That is the case for a stored
    // time outside the list until the user picks one.
    const int selected = CComboBox(GetDlgItem(IDC_LASER_WARNING_TIME)).GetCurSel();
    if (selected >= 0) {
        // An untouched list leaves the member as it was loaded; otherwise the number is read from
        // the text of the entry.
        if (WasEdited(IDC_LASER_WARNING_TIME))
            m_nLaserWarningTime =
                std::atoi(CComboBox(GetDlgItem(IDC_LASER_WARNING_TIME)).GetLBText(selected).c_str());
        StoreEdited(IDC_LASER_WARNING_TIME, &TorvaIISettings::LaserWarningTime, m_nLaserWarningTime);
    }
    // The enable boxes change only on a loaded unit of the database.
    if (Mode() != 0)
        StoreEdited(IDC_RADAR_ENABLE, &TorvaIISettings::RadarEnable, m_nRadarEnable);
    // Has to run before the flags are stored, because the test below reads the switch from the
    // record. A laser just switched on gets its flags stored in the same pass, and one just
    // switched off keeps its old ones.
    if (Mode() != 0)
        StoreEditedBit(IDC_LASER_ENABLE, &TorvaIISettings::LaserFlags, 0, m_nLaserEnable != 0);
    // With the laser off its flags stay as they are, whatever the boxes show.
    if ((s.LaserFlags & 1) != 0)
        for (std::size_t bit = 0; bit < m_laserFlags.size(); ++bit)
            StoreEditedBit(kLaserFlagBoxes[bit], &TorvaIISettings::LaserFlags, static_cast<int>(bit) + 1,
                           m_laserFlags[bit] != 0);
    StoreEditedBit(IDC_WARN_WITHOUT_GPS, &TorvaIISettings::RadarGeneralFlags, 2, m_nNoGpsWarning != 0);
    // The X band has no slider of its own: the unit's value stays.
    StoreEdited(IDC_KA_BAND, &TorvaIISettings::Ka_Sensitivity, 100 - m_positions[0]);
    // Turns the position back into a sensitivity: position 30 is stored as 70.
    StoreEdited(IDC_K_BAND, &TorvaIISettings::K_Sensitivity, 100 - m_positions[1]);
    // The slider named after the X band writes the Ku field, the one it was loaded from.
    StoreEdited(IDC_X_BAND, &TorvaIISettings::Ku_Sensitivity, 100 - m_positions[2]);
}

void CRadarPage::OnClicked(int id) {
    if (id == IDC_RADAR_ENABLE || id == IDC_LASER_ENABLE) {
        // Only a loaded unit of the database may change; elsewhere the box keeps its state.
        if (!DeviceLoaded()) {
            // The members still hold the state before the click, so writing them to the controls
            // takes the click back.
            ShowValues();
            return;
        }
        OnSettingChanged();
        id == IDC_RADAR_ENABLE ? ApplyRadarSet() : ApplyLaserSet();
        return;
    }
    if (id == IDC_WARN_WITHOUT_GPS ||
        std::find(kLaserFlagBoxes.begin(), kLaserFlagBoxes.end(), id) != kLaserFlagBoxes.end())
        OnSettingChanged();
}

void CRadarPage::OnScrolled(int id) {
    // The call updates m_positions for the slider that moved. When it reports false, nothing is
    // redrawn and the sheet is not marked as changed.
    if (!SnapScrolledSlider(kSliders, m_positions, id))
        return;
    // Comes before ShowValues, so that the label and the slider show the same position.
    ShowPercentages();
    ShowValues();
    OnSettingChanged();
}

void CRadarPage::OnSelectionChanged(int id) {
    const auto list = std::find(kSpeedLists.begin(), kSpeedLists.end(), id);
    if (list != kSpeedLists.end()) {
        // Brings the other controls' input into the members first. ShowValues below writes the
        // members out again and would otherwise overwrite that input.
        UpdateData(TRUE);
        CComboBox combo(GetDlgItem(id));
        const int selected = combo.GetCurSel();
        // With nothing selected the speed keeps its last value. The entry's text is a number in
        // the shown units, so it is matched against the table for those units.
        if (selected >= 0)
            m_speeds[static_cast<std::size_t>(list - kSpeedLists.begin())] = static_cast<int>(
                quorlan::SnapToTable(static_cast<unsigned>(std::atoi(combo.GetLBText(selected).c_str())),
                                     stepsOf(id, InMiles())));
        ShowValues();
        OnSettingChanged();
    } else if (id == IDC_LASER_WARNING_TIME) {
        // No member is set here; StoreToSettings reads the chosen time from the list.
        OnSettingChanged();
    }
}
