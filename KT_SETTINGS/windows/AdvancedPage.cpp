/*
 * Carries the advanced values between the settings record and the page's controls.
 * LoadFromSettings copies the record into members and shows them, ExchangeControls moves members
 * to and from the controls, and StoreToSettings hands them back field by field under the id of the
 * control they came from. The click, selection and edit handlers meet in OnAdvancedSettingChanged,
 * which also ticks the ignore box. Mode() governs how much is loaded, enabled and stored.
 */
#include "KT_SETTINGS/windows/AdvancedPage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SettingsIds.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

using namespace saplow::ids;

namespace {

constexpr const char* kNotInThisMode = "Program error - shouldn't be available in this mode";
constexpr UINT kMaxValidDays = 2550;
// The record counts the interval in units of ten days while the page shows days, so the limit of
// 2550 days stands for 255 units.
constexpr UINT kDaysPerIntervalUnit = 10;
constexpr float kMaxPreferredFirmware = 100;
constexpr UINT kMaxProtocolTimeout = 120;
// The list offers every value the unit's mode byte can hold.
constexpr int kModeCount = 256;

// Bits 0 to 7 of the general flags and of the debug flags.
constexpr std::array<int, 8> kFlagBoxes{IDC_FLAG_0, IDC_FLAG_1, IDC_FLAG_2, IDC_FLAG_3,
                                        IDC_FLAG_4, IDC_FLAG_5, IDC_FLAG_6, IDC_FLAG_7};
constexpr std::array<int, 8> kDebugFlagBoxes{IDC_DEBUG_FLAG_0, IDC_DEBUG_FLAG_1, IDC_DEBUG_FLAG_2,
                                             IDC_DEBUG_FLAG_3, IDC_DEBUG_FLAG_4, IDC_DEBUG_FLAG_5,
                                             IDC_DEBUG_FLAG_6, IDC_DEBUG_FLAG_7};

// Box n receives bit n as 0 or 1, the form DDX_Check works with: a field of 5 ticks boxes 0 and 2.
// Bits above 7 are not shown.
void LoadBits(std::array<int, 8>& boxes, LONG field) {
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        boxes[bit] = (field >> bit) & 1;
}

bool IsOneOf(const std::array<int, 8>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

CAdvancedPage::CAdvancedPage() : CQuorlanPage(IDD_ADVANCED) {}

void CAdvancedPage::UpdateControls() {
    // Mode 1 shows the values but locks the controls; modes from 2 up unlock them once a device is
    // loaded. Mode 0 only reports that the page should not have been reached.
    switch (Mode()) {
    case 0:
        platform::ui::messageBox(kNotInThisMode, MB_OK);
        break;
    case 1:
        EnableAllControls(false);
        break;
    default:
        EnableAllControls(DeviceLoaded());
        break;
    }
}

void CAdvancedPage::SetUpControls() {
    CComboBox modes(GetDlgItem(IDC_DEVICE_MODE));
    modes.ResetContent();
    // Entries are added in ascending order from 0, so an entry's index is the mode itself and
    // DDX_CBIndex can carry m_nMode without a lookup.
    for (int mode = 0; mode < kModeCount; ++mode)
        modes.AddString(std::to_string(mode));
}

BOOL CAdvancedPage::OnSetActive() {
    CQuorlanPage::OnSetActive();
    (void)CQuorlanPage::OnSettingsReload();
    return TRUE;
}

void CAdvancedPage::ShowStatistics() {
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_strChip = platform::formatString("Chip ver: %s", quorlan::ChipName(s.ChipVersion));
    // The conversion is for display only and cuts off the fraction; the record keeps its own unit.
    const LONG averageSpeed =
        InMiles() ? static_cast<LONG>(static_cast<float>(s.AverageSpeed) * quorlan::kKmToMiles)
                  : s.AverageSpeed;
    m_strAverageSpeed = platform::formatString("Avg speed: %d (%u)", averageSpeed, s.AverageSpeedCount);
}

void CAdvancedPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    ShowStatistics();
    // In any other mode the members keep their present values, yet ShowValues below still runs,
    // because the statistics texts are prepared for every mode.
    if (Mode() == 1 || Mode() == 2) {
        const TorvaIISettings& s = *m_pDeviceSettings;
        LoadBits(m_flags, static_cast<BYTE>(s.Flags));
        LoadBits(m_debugFlags, s.ShowDebugInfo);
        m_nInitialized = s.InitFlag;
        m_nRewriteDatabase = s.ForceToDeleteDatabase;
        m_nIgnoreDeviceSettings = s.IgnoreDeviceSettingsUpdate;
        m_nMode = s.Mode;
        // Undone by the division in StoreToSettings: 3 units load as 30 days and are stored as 3
        // again.
        m_nValidDays = static_cast<UINT>(s.ForceToDownloadDataInterval) * kDaysPerIntervalUnit;
        m_fPreferredFirmware = s.PreferredFirmware;
        m_nProtocolTimeout = static_cast<UINT>(s.ProtocolTimeout);
        m_nBacklightColour = static_cast<UINT>(s.BacklightColour);
        m_nAlarmBacklightColour = static_cast<UINT>(s.AlarmBacklightColour);
        m_nFreeBytes = s.FreeMemory;
        // This flag lives in the application's configuration, not in the settings record, so
        // OnClicked writes it and StoreToSettings leaves it out.
        if (CQuorlanApp* application = GetQuorlanApp(); application && application->GetConfig())
            m_nReserialize = application->GetConfig()->SerializeUnit ? 1 : 0;
        m_strLocations = platform::formatString("Locations: %u", s.LocationsNum);
    }
    ShowValues();
}

void CAdvancedPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_INITIALIZED, m_nInitialized);
    DDX_Check(pDX, IDC_REWRITE_DATABASE, m_nRewriteDatabase);
    DDX_Check(pDX, IDC_IGNORE_DEVICE_SETTINGS, m_nIgnoreDeviceSettings);
    DDX_Text(pDX, IDC_VALID_DAYS, m_nValidDays);
    // A DDV check applies to the control exchanged just before it, so each one has to stay
    // directly behind its own DDX call.
    if (Validates(pDX, IDC_VALID_DAYS))
        DDV_MinMaxUInt(pDX, m_nValidDays, 0, kMaxValidDays);
    DDX_Text(pDX, IDC_PREFERRED_FIRMWARE, m_fPreferredFirmware);
    if (Validates(pDX, IDC_PREFERRED_FIRMWARE))
        DDV_MinMaxFloat(pDX, m_fPreferredFirmware, 0, kMaxPreferredFirmware);
    DDX_Text(pDX, IDC_PROTOCOL_TIMEOUT, m_nProtocolTimeout);
    if (Validates(pDX, IDC_PROTOCOL_TIMEOUT))
        DDV_MinMaxUInt(pDX, m_nProtocolTimeout, 0, kMaxProtocolTimeout);
    DDX_CBIndex(pDX, IDC_DEVICE_MODE, m_nMode);
    DDX_Text(pDX, IDC_BACKLIGHT_COLOUR, m_nBacklightColour);
    DDX_Text(pDX, IDC_ALARM_BACKLIGHT_COLOUR, m_nAlarmBacklightColour);
    DDX_Text(pDX, IDC_WARNING_SPEED, m_nWarningSpeed);
    DDX_Check(pDX, IDC_RESERIALIZE, m_nReserialize);
    DDX_Check(pDX, IDC_RESET_AVERAGE_SPEED, m_nResetAverageSpeed);
    for (std::size_t bit = 0; bit < kFlagBoxes.size(); ++bit) {
        DDX_Check(pDX, kFlagBoxes[bit], m_flags[bit]);
        DDX_Check(pDX, kDebugFlagBoxes[bit], m_debugFlags[bit]);
    }
    // Shown only: free bytes and the statistics texts.
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_FREE_BYTES, m_nFreeBytes);
        DDX_Text(pDX, IDC_LOCATION_COUNT, m_strLocations);
        DDX_Text(pDX, IDC_AVERAGE_SPEED, m_strAverageSpeed);
        DDX_Text(pDX, IDC_CHIP_VERSION, m_strChip);
    }
}

void CAdvancedPage::StoreToSettings() {
    // The record is left alone in mode 0, for which LoadFromSettings never filled the editable
    // members.
    if (!m_pDeviceSettings || Mode() == 0)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    // The average and its sample count are cleared together, since a count left over would no
    // longer belong to the average. They are written directly because this box is a request and
    // holds no value of its own.
    if (m_nResetAverageSpeed) {
        s.AverageSpeed = 0;
        s.AverageSpeedCount = 0;
        // The request runs once: the box clears with its member.
        m_nResetAverageSpeed = 0;
        if (auto* box = GetDlgItemAs<QCheckBox>(IDC_RESET_AVERAGE_SPEED))
            box->setChecked(false);
    }
    // The loop index serves as the bit number, so both id tables must stay in bit order. Each bit
    // is passed on under its own box's id, not as part of a whole byte.
    for (std::size_t bit = 0; bit < kFlagBoxes.size(); ++bit) {
        StoreEditedBit(kDebugFlagBoxes[bit], &TorvaIISettings::ShowDebugInfo, static_cast<int>(bit),
                       m_debugFlags[bit] != 0);
        StoreEditedBit(kFlagBoxes[bit], &TorvaIISettings::Flags, static_cast<int>(bit), m_flags[bit] != 0);
    }
    StoreEdited(IDC_BACKLIGHT_COLOUR, &TorvaIISettings::BacklightColour, m_nBacklightColour);
    StoreEdited(IDC_IGNORE_DEVICE_SETTINGS, &TorvaIISettings::IgnoreDeviceSettingsUpdate,
                m_nIgnoreDeviceSettings);
    StoreEdited(IDC_INITIALIZED, &TorvaIISettings::InitFlag, m_nInitialized);
    StoreEdited(IDC_REWRITE_DATABASE, &TorvaIISettings::ForceToDeleteDatabase, m_nRewriteDatabase);
    // A mode the list cannot show keeps its value.
    if (m_nMode >= 0)
        StoreEdited(IDC_DEVICE_MODE, &TorvaIISettings::Mode, m_nMode);
    // The integer division drops a remainder: 25 days become 2 units, which load back as 20 days.
    StoreEdited(IDC_VALID_DAYS, &TorvaIISettings::ForceToDownloadDataInterval,
                m_nValidDays / kDaysPerIntervalUnit);
    StoreEdited(IDC_PREFERRED_FIRMWARE, &TorvaIISettings::PreferredFirmware, m_fPreferredFirmware);
    StoreEdited(IDC_PROTOCOL_TIMEOUT, &TorvaIISettings::ProtocolTimeout, m_nProtocolTimeout);
    StoreEdited(IDC_ALARM_BACKLIGHT_COLOUR, &TorvaIISettings::AlarmBacklightColour, m_nAlarmBacklightColour);
}

void CAdvancedPage::OnAdvancedSettingChanged(bool isIgnoreBox) {
    OnSettingChanged();
    // The ignore box must be exempt here, or clearing it by hand would tick it again at once.
    if (isIgnoreBox)
        return;
    // Three things have to agree: the member holds the value to store, the mark stands in for a
    // click the user never made on this box, and the checkbox shows the result.
    m_nIgnoreDeviceSettings = 1;
    MarkEdited(IDC_IGNORE_DEVICE_SETTINGS);
    if (auto* box = GetDlgItemAs<QCheckBox>(IDC_IGNORE_DEVICE_SETTINGS))
        box->setChecked(true);
}

void CAdvancedPage::OnClicked(int id) {
    if (id == IDC_IGNORE_DEVICE_SETTINGS) {
        OnAdvancedSettingChanged(true);
    } else if (id == IDC_RESERIALIZE) {
        OnAdvancedSettingChanged(false);
        // Takes effect at once, without waiting for StoreToSettings.
        if (CQuorlanApp* application = GetQuorlanApp(); application && application->GetConfig())
            application->GetConfig()->SerializeUnit = m_nReserialize ? TRUE : FALSE;
    } else if (id == IDC_INITIALIZED || id == IDC_REWRITE_DATABASE || id == IDC_RESET_AVERAGE_SPEED ||
               IsOneOf(kFlagBoxes, id) || IsOneOf(kDebugFlagBoxes, id)) {
        OnAdvancedSettingChanged(false);
    }
}

void CAdvancedPage::OnSelectionChanged(int id) {
    if (id == IDC_DEVICE_MODE)
        OnAdvancedSettingChanged(false);
}

void CAdvancedPage::OnEditChanged(int id) {
    switch (id) {
    case IDC_PREFERRED_FIRMWARE:
        OnAdvancedSettingChanged(false);
        // Puts the cursor behind the last character with nothing selected, so typing continues at
        // the end of the number.
        if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_PREFERRED_FIRMWARE))
            edit->end(false);
        break;
    case IDC_PROTOCOL_TIMEOUT:
    case IDC_VALID_DAYS:
    case IDC_BACKLIGHT_COLOUR:
    case IDC_ALARM_BACKLIGHT_COLOUR:
        OnAdvancedSettingChanged(false);
        break;
    // Other fields, the warning speed among them, neither mark the page changed nor touch the
    // ignore box.
    default:
        break;
    }
}
