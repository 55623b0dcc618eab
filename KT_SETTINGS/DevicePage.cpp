/*
 * Edits the sound, display, clock, units and language settings of the record. LoadFromSettings
 * fills the members and StoreToSettings writes them back, with the three sliders held upside down
 * in between: position 0 stands for 100 percent. The device type decides whether the sound or the
 * backlight controls are visible. The language code is kept beside the list index, so a code the
 * list does not know survives a store. A change of units is stored at once and makes the pages
 * reload.
 */
#include "KT_SETTINGS/DevicePage.h"

#include "KT_SETTINGS/MainWindow.h"
#include "KT_SETTINGS/SettingsTables.h"
#include "KT_SETTINGS/SettingsTexts.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/MessageBoxes.h"

namespace {

constexpr UINT IDD_DEVICE = 105;
constexpr UINT IDS_MILES = 37059;
constexpr UINT IDS_KILOMETRES = 37060;
constexpr UINT IDS_SECOND_SOUND_TYPE = 339;
constexpr UINT IDS_BAD_LANGUAGE = 5128;
// The list items the page is given: time zones, speedometer types, languages, the first sound type.
constexpr UINT IDS_FIRST_TIME_ZONE = 37100;
constexpr UINT IDS_FIRST_SPEEDO_TYPE = 37180;
constexpr int kSpeedoTypeCount = 2;
constexpr UINT IDS_FIRST_LANGUAGE = 37190;
constexpr int kLanguageCount = 6;
constexpr UINT IDS_FIRST_SOUND_TYPE = 37196;
// Either of the two lowest bits is enough to offer the second sound type.
constexpr BYTE kSecondSoundTypeBits = 0x03;

enum Control {
    Volume = 1057,
    Contrast = 1058,
    Backlight = 1059,
    NightOnly = 1063,
    FlashWhenAlarming = 1064,
    SoundGroup = 1065,
    SoundTypeLabel = 1066,
    SoundType = 1031,
    BacklightGroup = 1069,
    DaylightSaving = 1067,
    TimeZone = 1010,
    Units = 1003,
    SpeedoTypeLabel = 1105,
    SpeedoType = 1007,
    Language = 1004,
};
// The order is shared: index 0 is volume, 1 contrast and 2 backlight here, in the labels below,
// and in m_positions as it is loaded and stored.
constexpr std::array<int, 3> kSliders{Volume, Contrast, Backlight};
constexpr std::array<int, 3> kPercentLabels{1060, 1061, 1062};

} // namespace

CDevicePage::CDevicePage() : CQuorlanPage(IDD_DEVICE) {}

void CDevicePage::SetUpControls() {
    CComboBox units(GetDlgItem(Units));
    units.ResetContent();
    // The order gives the index its meaning: 0 is miles and 1 kilometres, as LoadFromSettings
    // derives it from the record.
    if (m_pTranslations) {
        units.AddString(Text(IDS_MILES));
        units.AddString(Text(IDS_KILOMETRES));
    }
    FillLists();
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        // The label is made bold only if it could be attached; the slider next to it is set up in
        // either case.
        if (m_percentLabels[i].SubclassDlgItem(kPercentLabels[i], this))
            m_percentLabels[i].SetFontBold(TRUE);
        CSliderCtrl slider(GetDlgItem(kSliders[i]));
        slider.SetRange(0, 100);
        slider.SetTicFreq(10);
    }
}

void CDevicePage::FillLists() {
    // Entry i takes the text with id first + i, so each list needs a gapless run of ids. The list
    // is emptied first, which allows the filling to be repeated.
    const auto fill = [this](int id, UINT first, int count) {
        CComboBox list(GetDlgItem(id));
        list.ResetContent();
        for (int i = 0; i < count; ++i)
            list.AddString(Text(first + static_cast<UINT>(i)));
    };
    fill(TimeZone, IDS_FIRST_TIME_ZONE, static_cast<int>(quorlan::kTimeZoneOffsets.size()));
    fill(SpeedoType, IDS_FIRST_SPEEDO_TYPE, kSpeedoTypeCount);
    fill(Language, IDS_FIRST_LANGUAGE, kLanguageCount);
    // Only the first sound type is entered here. Whether the second one belongs in the list
    // depends on the record, so LoadFromSettings adds or removes it.
    fill(SoundType, IDS_FIRST_SOUND_TYPE, 1);
}

void CDevicePage::UpdateControls() {
    // Type 0 shows the sound and speedometer controls and hides the backlight ones, type 3 does
    // the reverse, and other types are disabled altogether. 1062 is the percent label of the
    // backlight slider and has to follow it.
    switch (DeviceType()) {
    case 0:
        ShowControls({SoundType, SoundTypeLabel, SoundGroup, SpeedoTypeLabel, SpeedoType}, true);
        ShowControls({1062, BacklightGroup, FlashWhenAlarming, NightOnly, Backlight}, false);
        MoveSoundGroup();
        break;
    case 3:
        ShowControls({SoundType, SoundTypeLabel, SoundGroup, SpeedoTypeLabel, SpeedoType}, false);
        ShowControls({1062, BacklightGroup, FlashWhenAlarming, NightOnly, Backlight}, true);
        break;
    default:
        EnableAllControls(false);
        break;
    }
    // Runs after the switch, so outside mode 0 it is the loaded unit that decides what is enabled,
    // even for a type handled by the default branch.
    if (Mode() != 0)
        EnableAllControls(DeviceLoaded());
}

void CDevicePage::MoveSoundGroup() {
    QWidget* group = GetDlgItem(SoundGroup);
    const QWidget* backlight = GetDlgItem(BacklightGroup);
    if (!group || !backlight)
        return;
    // The offset is taken before anything moves and applied to all three controls, which keeps
    // their layout. With the backlight group at (200, 10) and the sound group at (20, 150) each
    // moves by (180, -140). A second call finds both groups at the same place and moves by zero,
    // so UpdateControls may run repeatedly.
    const QPoint offset = backlight->pos() - group->pos();
    for (const int id : {SoundGroup, SoundTypeLabel, SoundType})
        if (QWidget* control = GetDlgItem(id))
            control->move(control->pos() + offset);
}

void CDevicePage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    // Turns percentages into slider positions: a volume of 70 becomes position 30. StoreToSettings
    // applies the same subtraction to get 70 back.
    m_positions = {100 - s.Volume, 100 - s.ContrastAdjust, 100 - s.BacklightBrightness};
    CComboBox sounds(GetDlgItem(SoundType));
    // Adjusts the list before ShowValues selects from it. The count check keeps a second load from
    // adding the entry twice.
    if ((s.SoundFlags & kSecondSoundTypeBits) == 0)
        sounds.DeleteString(1);
    else if (sounds.GetCount() == 1)
        sounds.AddString(Text(IDS_SECOND_SOUND_TYPE));
    m_nSoundType = s.SoundType;
    m_nDaylightSaving = s.DayLightSaving;
    m_nTimeZone = quorlan::TimeZoneIndex(s.TimeOffsetFromGMT);
    // Any nonzero value selects kilometres, the second entry.
    m_nUnits = s.Units != 0 ? 1 : 0;
    m_nSpeedoType = s.SpeedType;
    // A code without an entry is kept as the last code, so a store cannot lose it.
    m_nLanguageCode = s.Language;
    if (const auto index = quorlan::LanguageCodeToIndex(s.Language))
        m_nLanguage = *index;
    else
        platform::ui::messageBox(Text(IDS_BAD_LANGUAGE), MB_OK);
    // The labels are exchanged as texts, so they must be rebuilt from the new positions before
    // ShowValues.
    ShowPercentages();
    // One field holds two switches: bit 0 for night only and bit 1 for flashing, so a value of 3
    // ticks both boxes.
    m_nNightOnly = s.BacklightOnatNightOnly & 1;
    m_nFlashWhenAlarming = (s.BacklightOnatNightOnly >> 1) & 1;
    ShowValues();
}

void CDevicePage::ShowPercentages() {
    // Undoes the inversion for display: position 30 is labelled with 70 percent.
    for (std::size_t i = 0; i < m_positions.size(); ++i)
        m_percentages[i] = quorlan::FormatPercent(100 - m_positions[i]);
}

void CDevicePage::ExchangeControls(CDataExchange* pDX) {
    for (std::size_t i = 0; i < kSliders.size(); ++i) {
        DDX_Slider(pDX, kSliders[i], m_positions[i]);
        DDX_Text(pDX, kPercentLabels[i], m_percentages[i]);
    }
    DDX_Check(pDX, NightOnly, m_nNightOnly);
    DDX_Check(pDX, FlashWhenAlarming, m_nFlashWhenAlarming);
    DDX_CBIndex(pDX, SoundType, m_nSoundType);
    DDX_Check(pDX, DaylightSaving, m_nDaylightSaving);
    DDX_CBIndex(pDX, TimeZone, m_nTimeZone);
    DDX_CBIndex(pDX, Units, m_nUnits);
    DDX_CBIndex(pDX, SpeedoType, m_nSpeedoType);
    DDX_CBIndex(pDX, Language, m_nLanguage);
}

void CDevicePage::StoreToSettings() {
    if (!m_pDeviceSettings)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    s.Volume = 100 - m_positions[0];
    s.ContrastAdjust = 100 - m_positions[1];
    s.BacklightBrightness = 100 - m_positions[2];
    // A list without a selection keeps its field.
    if (m_nSoundType >= 0)
        s.SoundType = static_cast<BYTE>(m_nSoundType);
    s.DayLightSaving = m_nDaylightSaving;
    // An index without a time zone yields no offset, and the record then keeps its old one.
    if (const auto offset = quorlan::TimeZoneOffset(m_nTimeZone))
        s.TimeOffsetFromGMT = *offset;
    if (m_nUnits >= 0)
        s.Units = m_nUnits;
    if (m_nSpeedoType >= 0)
        s.SpeedType = m_nSpeedoType;
    // If the index has no code, the user is told and m_nLanguageCode still holds the last known
    // one, which is then written.
    if (const auto code = quorlan::LanguageIndexToCode(m_nLanguage))
        m_nLanguageCode = *code;
    else
        platform::ui::messageBox(Text(IDS_BAD_LANGUAGE), MB_OK);
    s.Language = m_nLanguageCode;
    // Replaces bits 0 and 1 and keeps the rest: 0x0D with night only off and flashing on becomes
    // 0x0E.
    s.BacklightOnatNightOnly =
        (s.BacklightOnatNightOnly & ~3) | (m_nNightOnly ? 1 : 0) | (m_nFlashWhenAlarming ? 2 : 0);
}

void CDevicePage::OnScrolled(int id) {
    // A false result leaves labels and record alone. Otherwise m_positions holds the new position,
    // and the labels are renewed from it before the dialog is.
    if (!SnapScrolledSlider(kSliders, m_positions, id))
        return;
    ShowPercentages();
    ShowValues();
    OnSettingChanged();
}

void CDevicePage::OnSelectionChanged(int id) {
    switch (id) {
    case Language:
        // Brings the chosen index into m_nLanguage first; the lookup below would otherwise use the
        // previous choice.
        UpdateData(TRUE);
        if (const auto code = quorlan::LanguageIndexToCode(m_nLanguage))
            m_nLanguageCode = *code;
        else
            platform::ui::messageBox(Text(IDS_BAD_LANGUAGE), MB_OK);
        OnSettingChanged();
        break;
    case Units:
        OnSettingChanged();
        // The record holds the new units before every page reloads in them.
        StoreToSettings();
        // Posting lets this handler finish before the pages handle the message.
        if (CMainWindow* sheet = Sheet())
            sheet->PostToPages(WM_SETTINGS_RELOAD);
        break;
    case SoundType:
    case SpeedoType:
    case TimeZone:
        OnSettingChanged();
        break;
    default:
        break;
    }
}

void CDevicePage::OnClicked(int id) {
    if (id == NightOnly || id == FlashWhenAlarming || id == DaylightSaving)
        OnSettingChanged();
}
