/*
 * Edits the unit's general settings, from volume and contrast to units, language and time zone.
 * SetUpControls fills the lists, LoadFromSettings turns the record's values into slider positions,
 * list indexes and check states, and StoreToSettings turns them back. A slider position is 100
 * minus the stored percentage, so both directions and the labels subtract from 100. A change of
 * units is stored at once and then announced to the pages with WM_SETTINGS_RELOAD.
 */
#include "KT_SETTINGS/windows/DevicePage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/document/SettingsTexts.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SettingsIds.h"

using namespace saplow::ids;

namespace {

// How many speedometer types and languages the lists hold.
constexpr int kSpeedoTypeCount = 2;
constexpr int kLanguageCount = 6;
constexpr BYTE kSecondSoundTypeBits = 0x03;

// kPercentLabels, m_positions and m_percentages share this order: 0 is volume, 1 contrast, 2
// backlight. Reordering one of them alone would store a slider's value in another's field.
constexpr std::array<int, 3> kSliders{IDC_VOLUME, IDC_CONTRAST, IDC_BACKLIGHT};
constexpr std::array<int, 3> kPercentLabels{IDC_VOLUME_PERCENT, IDC_CONTRAST_PERCENT, IDC_BACKLIGHT_PERCENT};
// Type 0 has a sound type and a speedometer type; type 3 a backlight instead.
constexpr std::array<int, 5> kSoundAndSpeedoControls{IDC_SOUND_TYPE, IDC_SOUND_TYPE_LABEL, IDC_SOUND_GROUP,
                                                     IDC_SPEEDO_TYPE_LABEL, IDC_SPEEDO_TYPE};
constexpr std::array<int, 5> kBacklightControls{IDC_BACKLIGHT_PERCENT, IDC_BACKLIGHT_GROUP,
                                                IDC_BACKLIGHT_FLASH_WHEN_ALARMING, IDC_BACKLIGHT_NIGHT_ONLY,
                                                IDC_BACKLIGHT};

} // namespace

CDevicePage::CDevicePage() : CQuorlanPage(IDD_DEVICE) {}

void CDevicePage::SetUpControls() {
    CComboBox units(GetDlgItem(IDC_UNITS));
    units.ResetContent();
    if (m_pTranslations) {
        // Miles must come first: the list index is the stored Units value, and InMiles tests for
        // 0.
        units.AddString(Text(IDS_MILES));
        units.AddString(Text(IDS_KILOMETRES));
    }
    FillLists();
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        if (m_percentLabels[i].SubclassDlgItem(kPercentLabels[i], this))
            m_percentLabels[i].SetFontBold(TRUE);
        CSliderCtrl slider(GetDlgItem(kSliders[i]));
        slider.SetRange(0, 100);
        slider.SetTicFreq(10);
    }
}

void CDevicePage::FillLists() {
    const auto fill = [this](int id, UINT first, int count) {
        CComboBox list(GetDlgItem(id));
        list.ResetContent();
        for (int i = 0; i < count; ++i)
            list.AddString(Text(first + static_cast<UINT>(i)));
    };
    fill(IDC_TIME_ZONE, IDS_FIRST_TIME_ZONE, static_cast<int>(quorlan::kTimeZoneOffsets.size()));
    fill(IDC_SPEEDO_TYPE, IDS_FIRST_SPEEDO_TYPE, kSpeedoTypeCount);
    fill(IDC_LANGUAGE, IDS_FIRST_LANGUAGE, kLanguageCount);
    // Only the first sound type goes in here; LoadFromSettings adds or removes the second by the
    // unit's SoundFlags.
    fill(IDC_SOUND_TYPE, IDS_FIRST_SOUND_TYPE, 1);
}

void CDevicePage::UpdateControls() {
    switch (DeviceType()) {
    case 0:
        ShowControls(kSoundAndSpeedoControls, true);
        ShowControls(kBacklightControls, false);
        MoveSoundGroup();
        break;
    case 3:
        ShowControls(kSoundAndSpeedoControls, false);
        ShowControls(kBacklightControls, true);
        break;
    default:
        EnableAllControls(false);
        break;
    }
    // This comes last so that outside mode 0 the loaded state decides, even over the disabling of
    // an unknown type above.
    if (Mode() != 0)
        EnableAllControls(DeviceLoaded());
}

void CDevicePage::MoveSoundGroup() {
    QWidget* group = GetDlgItem(IDC_SOUND_GROUP);
    const QWidget* backlight = GetDlgItem(IDC_BACKLIGHT_GROUP);
    if (!group || !backlight)
        return;
    // The sound group moves to the place of the hidden backlight group. The offset is taken once,
    // before the group itself moves, so the three controls keep their layout: from y 200 to y 120
    // it is -80 for each. On a second call it is zero and nothing moves.
    const QPoint offset = backlight->pos() - group->pos();
    for (const int id : {IDC_SOUND_GROUP, IDC_SOUND_TYPE_LABEL, IDC_SOUND_TYPE})
        if (QWidget* control = GetDlgItem(id))
            control->move(control->pos() + offset);
}

void CDevicePage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    // A volume of 70 gives position 30, and the store gets 100 - 30 = 70 back.
    m_positions = {100 - s.Volume, 100 - s.ContrastAdjust, 100 - s.BacklightBrightness};
    CComboBox sounds(GetDlgItem(IDC_SOUND_TYPE));
    // The second sound type is offered when either of the two bits is set. The count test keeps
    // repeated loads from adding it twice, and the list must be right before ShowValues selects an
    // entry in it.
    if ((s.SoundFlags & kSecondSoundTypeBits) == 0)
        sounds.DeleteString(1);
    else if (sounds.GetCount() == 1)
        sounds.AddString(Text(IDS_SECOND_SOUND_TYPE));
    m_nSoundType = s.SoundType;
    m_nDaylightSaving = s.DayLightSaving;
    // The unit keeps its offset in one signed byte: west of GMT is below zero.
    m_nTimeZone = quorlan::TimeZoneIndex(static_cast<signed char>(s.TimeOffsetFromGMT));
    m_nUnits = s.Units;
    m_nSpeedoType = s.SpeedType;
    // A code without an entry shows no language; a store keeps it.
    m_nLanguageCode = s.Language;
    m_nLanguage = quorlan::LanguageCodeToIndex(s.Language).value_or(-1);
    if (m_nLanguage < 0)
        platform::ui::messageBox(Text(IDS_BAD_LANGUAGE), MB_OK);
    ShowPercentages();
    // Bit 0 is night only and bit 1 is flashing: a value of 2 ticks only the second box.
    m_nNightOnly = s.BacklightOnatNightOnly & 1;
    m_nFlashWhenAlarming = (s.BacklightOnatNightOnly >> 1) & 1;
    ShowValues();
}

void CDevicePage::ShowPercentages() {
    for (std::size_t i = 0; i < m_positions.size(); ++i)
        m_percentages[i] = quorlan::FormatPercent(100 - m_positions[i]);
}

void CDevicePage::ExchangeControls(CDataExchange* pDX) {
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        DDX_Slider(pDX, kSliders[i], m_positions[i]);
        DDX_Text(pDX, kPercentLabels[i], m_percentages[i]);
    }
    DDX_Check(pDX, IDC_BACKLIGHT_NIGHT_ONLY, m_nNightOnly);
    DDX_Check(pDX, IDC_BACKLIGHT_FLASH_WHEN_ALARMING, m_nFlashWhenAlarming);
    DDX_CBIndex(pDX, IDC_SOUND_TYPE, m_nSoundType);
    DDX_Check(pDX, IDC_DAYLIGHT_SAVING, m_nDaylightSaving);
    DDX_CBIndex(pDX, IDC_TIME_ZONE, m_nTimeZone);
    DDX_CBIndex(pDX, IDC_UNITS, m_nUnits);
    DDX_CBIndex(pDX, IDC_SPEEDO_TYPE, m_nSpeedoType);
    DDX_CBIndex(pDX, IDC_LANGUAGE, m_nLanguage);
}

void CDevicePage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    StoreEdited(IDC_VOLUME, &TorvaIISettings::Volume, 100 - m_positions[0]);
    StoreEdited(IDC_CONTRAST, &TorvaIISettings::ContrastAdjust, 100 - m_positions[1]);
    StoreEdited(IDC_BACKLIGHT, &TorvaIISettings::BacklightBrightness, 100 - m_positions[2]);
    // A list without a selection keeps its field.
    if (m_nSoundType >= 0)
        StoreEdited(IDC_SOUND_TYPE, &TorvaIISettings::SoundType, m_nSoundType);
    StoreEdited(IDC_DAYLIGHT_SAVING, &TorvaIISettings::DayLightSaving, m_nDaylightSaving);
    // An index that has no offset skips the store, so the record keeps its value.
    if (const auto offset = quorlan::TimeZoneOffset(m_nTimeZone))
        StoreEdited(IDC_TIME_ZONE, &TorvaIISettings::TimeOffsetFromGMT, *offset);
    if (m_nUnits >= 0)
        StoreEdited(IDC_UNITS, &TorvaIISettings::Units, m_nUnits);
    if (m_nSpeedoType >= 0)
        StoreEdited(IDC_SPEEDO_TYPE, &TorvaIISettings::SpeedType, m_nSpeedoType);
    // Only a language the user changed is looked up, so a loaded code without an entry brings no
    // message here and is not replaced.
    if (WasEdited(IDC_LANGUAGE)) {
        if (const auto code = quorlan::LanguageIndexToCode(m_nLanguage))
            m_nLanguageCode = *code;
        else
            platform::ui::messageBox(Text(IDS_BAD_LANGUAGE), MB_OK);
    }
    StoreEdited(IDC_LANGUAGE, &TorvaIISettings::Language, m_nLanguageCode);
    // Both boxes share one field, so each store changes its own bit: with the field at 1, ticking
    // flashing gives 3, and clearing night only then gives 2.
    StoreEditedBit(IDC_BACKLIGHT_NIGHT_ONLY, &TorvaIISettings::BacklightOnatNightOnly, 0, m_nNightOnly != 0);
    StoreEditedBit(IDC_BACKLIGHT_FLASH_WHEN_ALARMING, &TorvaIISettings::BacklightOnatNightOnly, 1,
                   m_nFlashWhenAlarming != 0);
}

void CDevicePage::OnScrolled(int id) {
    if (!SnapScrolledSlider(kSliders, m_positions, id))
        return;
    // The snapped position and its label go to the controls first, because OnSettingChanged reads
    // the controls back.
    ShowPercentages();
    ShowValues();
    OnSettingChanged();
}

void CDevicePage::OnSelectionChanged(int id) {
    switch (id) {
    case IDC_LANGUAGE:
        UpdateData(TRUE);
        if (const auto code = quorlan::LanguageIndexToCode(m_nLanguage))
            m_nLanguageCode = *code;
        else
            platform::ui::messageBox(Text(IDS_BAD_LANGUAGE), MB_OK);
        OnSettingChanged();
        break;
    case IDC_UNITS:
        OnSettingChanged();
        // The record holds the new units before every page reloads in them.
        StoreToSettings();
        if (CMainWindow* sheet = Sheet())
            sheet->PostToPages(WM_SETTINGS_RELOAD);
        break;
    case IDC_SOUND_TYPE:
    case IDC_SPEEDO_TYPE:
    case IDC_TIME_ZONE:
        OnSettingChanged();
        break;
    default:
        break;
    }
}

void CDevicePage::OnClicked(int id) {
    // Clicks from other controls are ignored here and do not mark the page as changed.
    if (id == IDC_BACKLIGHT_NIGHT_ONLY || id == IDC_BACKLIGHT_FLASH_WHEN_ALARMING ||
        id == IDC_DAYLIGHT_SAVING)
        OnSettingChanged();
}
