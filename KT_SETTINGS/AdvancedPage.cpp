/*
 * Edits the service fields of the unit's record. LoadFromSettings copies the record into members,
 * ExchangeControls moves members to and from the dialog, and StoreToSettings writes them back. The
 * editable members are filled in modes 1 and 2 only, and mode 0 stores nothing. The change
 * handlers pass through OnAdvancedSettingChanged, which also ticks the ignore box for a change to
 * any other setting. The reserialize box is the exception to the record path: it lives in the
 * application's configuration and is written at the click.
 */
#include "KT_SETTINGS/AdvancedPage.h"

#include "KT_SETTINGS/CQuorlanApp.h"
#include "KT_SETTINGS/SettingsTables.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/MessageBoxes.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr UINT IDD_ADVANCED = 274;
constexpr const char* kNotInThisMode = "Program error - shouldn't be available in this mode";
constexpr UINT kMaxValidDays = 2550;
// The record counts the validity in units of ten days while the page shows days, so a field of 3
// appears as 30. The upper limit of 2550 days is 255 such units.
constexpr UINT kDaysPerIntervalUnit = 10;
constexpr float kMaxPreferredFirmware = 100;
constexpr UINT kMaxProtocolTimeout = 120;
// The list offers every value the unit's mode byte can hold.
constexpr int kModeCount = 256;

// These ids hold within this dialog only: 1009 is Initialized here and ResetTtff on the factory
// page.
enum Control {
    Initialized = 1009,
    RewriteDatabase = 1026,
    IgnoreDeviceSettings = 1029,
    ValidDays = 1037,
    PreferredFirmware = 1039,
    ProtocolTimeout = 1036,
    DeviceMode = 1002,
    BacklightColour = 1040,
    AlarmBacklightColour = 1042,
    FreeBytes = 1011,
    WarningSpeed = 1038,
    LocationsText = 5168,
    AverageSpeedText = 5161,
    ChipText = 5162,
    Reserialize = 5145,
    ResetAverageSpeed = 5165,
};

// Bits 0 to 7 of the general flags and of the debug flags.
constexpr std::array<int, 8> kFlagBoxes{1014, 1027, 1028, 5135, 5136, 5137, 5138, 5139};
// The position in the array is the bit number, so reordering the ids would tie boxes to other
// bits. The id at bit 4 breaks the run, so an id cannot be computed from its bit.
constexpr std::array<int, 8> kDebugFlagBoxes{1015, 1030, 1031, 5140, 34284, 5142, 5143, 5144};

// The name of the chip the unit reports.
const char* ChipName(LONG version) {
    // The codes are written as characters but compared as numbers: ' ' is 32, '"' is 34 and '#' is
    // 35.
    switch (version) {
    case ' ':
        return "2e";
    case '"':
        return "LP";
    case '#':
        return "LP2";
    default:
        return "undefined";
    }
}

// Sets each box to 0 or 1, the form DDX_Check exchanges: a field of 5 ticks boxes 0 and 2 and
// clears the other six.
void LoadBits(std::array<int, 8>& boxes, LONG field) {
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        boxes[bit] = (field >> bit) & 1;
}

// Bits 0 to 7 from the boxes; the bits above stay.
LONG StoreBits(const std::array<int, 8>& boxes, LONG field) {
    // Each box sets or clears just its own bit. With boxes 0 and 2 ticked, a field of 0x1F0
    // becomes 0x105: the low byte is replaced and bit 8 survives.
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        field = boxes[bit] ? field | (1 << bit) : field & ~(1 << bit);
    return field;
}

bool IsOneOf(const std::array<int, 8>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

CAdvancedPage::CAdvancedPage() : CQuorlanPage(IDD_ADVANCED) {}

void CAdvancedPage::UpdateControls() {
    // Mode 1 shows the values but lets nothing be edited; modes other than 0 and 1 allow editing
    // as soon as a unit is loaded.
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
    // Entry n reads "n", so the list index is the mode value itself and needs no table in
    // ExchangeControls. Emptying the list first keeps a repeated set-up from doubling the entries,
    // which would break that match.
    CComboBox modes(GetDlgItem(DeviceMode));
    modes.ResetContent();
    for (int mode = 0; mode < kModeCount; ++mode)
        modes.AddString(std::to_string(mode));
}

// Reads the record again at each activation, so that values it received while another page was in
// front are shown.
BOOL CAdvancedPage::OnSetActive() {
    CQuorlanPage::OnSetActive();
    LoadFromSettings();
    return TRUE;
}

void CAdvancedPage::ShowStatistics() {
    // Dereferences the record without a check; LoadFromSettings has tested the pointer before it
    // calls this.
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_strChip = platform::formatString("Chip ver: %s", ChipName(s.ChipVersion));
    // The cast cuts the fraction rather than rounding: a product of 62.9 is shown as 62. Only the
    // text is converted; the record keeps its own value.
    const LONG averageSpeed =
        InMiles() ? static_cast<LONG>(static_cast<float>(s.AverageSpeed) * quorlan::kKmToMiles)
                  : s.AverageSpeed;
    m_strAverageSpeed = platform::formatString("Avg speed: %d (%u)", averageSpeed, s.AverageSpeedCount);
}

void CAdvancedPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    ShowStatistics();
    // In other modes the editable members keep what they had, and only the statistics texts are
    // renewed before ShowValues.
    if (Mode() == 1 || Mode() == 2) {
        const TorvaIISettings& s = *m_pDeviceSettings;
        LoadBits(m_flags, static_cast<BYTE>(s.Flags));
        LoadBits(m_debugFlags, s.ShowDebugInfo);
        m_nInitialized = s.InitFlag;
        m_nRewriteDatabase = s.ForceToDeleteDatabase;
        m_nIgnoreDeviceSettings = s.IgnoreDeviceSettingsUpdate;
        m_nMode = s.Mode;
        // Converts units to days: 25 in the record is shown as 250. StoreToSettings divides by the
        // same constant.
        m_nValidDays = static_cast<UINT>(s.ForceToDownloadDataInterval) * kDaysPerIntervalUnit;
        m_fPreferredFirmware = s.PreferredFirmware;
        m_nProtocolTimeout = static_cast<UINT>(s.ProtocolTimeout);
        m_nBacklightColour = static_cast<UINT>(s.BacklightColour);
        m_nAlarmBacklightColour = static_cast<UINT>(s.AlarmBacklightColour);
        m_nFreeBytes = s.FreeMemory;
        // This value comes from the configuration, not from the record. Without an application or
        // a configuration the member keeps its last value.
        if (CQuorlanApp* application = GetQuorlanApp(); application && application->GetConfig())
            m_nReserialize = application->GetConfig()->SerializeUnit ? 1 : 0;
        m_strLocations = platform::formatString("Locations: %u", s.LocationsNum);
    }
    ShowValues();
}

// Each range check directly follows the exchange of the same control, because MFC ties a failed
// DDV check to the control exchanged last. Inserting another exchange between the two would point
// the user to the wrong field.
void CAdvancedPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, Initialized, m_nInitialized);
    DDX_Check(pDX, RewriteDatabase, m_nRewriteDatabase);
    DDX_Check(pDX, IgnoreDeviceSettings, m_nIgnoreDeviceSettings);
    DDX_Text(pDX, ValidDays, m_nValidDays);
    DDV_MinMaxUInt(pDX, m_nValidDays, 0, kMaxValidDays);
    DDX_Text(pDX, PreferredFirmware, m_fPreferredFirmware);
    DDV_MinMaxFloat(pDX, m_fPreferredFirmware, 0, kMaxPreferredFirmware);
    DDX_Text(pDX, ProtocolTimeout, m_nProtocolTimeout);
    DDV_MinMaxUInt(pDX, m_nProtocolTimeout, 0, kMaxProtocolTimeout);
    // No selection is index -1, which StoreToSettings recognises and leaves out.
    DDX_CBIndex(pDX, DeviceMode, m_nMode);
    DDX_Text(pDX, BacklightColour, m_nBacklightColour);
    DDX_Text(pDX, AlarmBacklightColour, m_nAlarmBacklightColour);
    DDX_Text(pDX, WarningSpeed, m_nWarningSpeed);
    DDX_Check(pDX, Reserialize, m_nReserialize);
    DDX_Check(pDX, ResetAverageSpeed, m_nResetAverageSpeed);
    // One index serves both id arrays and both member arrays, as all four hold eight entries.
    for (std::size_t bit = 0; bit < kFlagBoxes.size(); ++bit) {
        DDX_Check(pDX, kFlagBoxes[bit], m_flags[bit]);
        DDX_Check(pDX, kDebugFlagBoxes[bit], m_debugFlags[bit]);
    }
    // Shown only: free bytes and the statistics texts.
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, FreeBytes, m_nFreeBytes);
        DDX_Text(pDX, LocationsText, m_strLocations);
        DDX_Text(pDX, AverageSpeedText, m_strAverageSpeed);
        DDX_Text(pDX, ChipText, m_strChip);
    }
}

void CAdvancedPage::StoreToSettings() {
    // In mode 0 the editable members were not filled from the record, so storing them would
    // overwrite it with values that did not come from the unit.
    if (!m_pDeviceSettings || Mode() == 0)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    // The average and its count are zeroed together, since an average of 0 with an old count would
    // weigh wrongly in later readings.
    if (m_nResetAverageSpeed) {
        s.AverageSpeed = 0;
        s.AverageSpeedCount = 0;
        // The request runs once: the box clears with its member.
        m_nResetAverageSpeed = 0;
        // The box has to be cleared as well as the member: the next exchange from the dialog would
        // otherwise read the tick and repeat the reset.
        if (auto* box = GetDlgItemAs<QCheckBox>(ResetAverageSpeed))
            box->setChecked(false);
    }
    // Bits of the debug field above the eight boxes are kept here.
    s.ShowDebugInfo = StoreBits(m_debugFlags, s.ShowDebugInfo);
    // Flags is a single char, so its eight bits all have a box and nothing of the old value
    // remains. BYTE keeps a set bit 7 from turning the number negative on the way into LONG.
    s.Flags = static_cast<char>(StoreBits(m_flags, static_cast<BYTE>(s.Flags)));
    s.BacklightColour = static_cast<LONG>(m_nBacklightColour);
    s.IgnoreDeviceSettingsUpdate = m_nIgnoreDeviceSettings;
    s.InitFlag = m_nInitialized;
    s.ForceToDeleteDatabase = m_nRewriteDatabase;
    // A mode the list cannot show keeps its value.
    if (m_nMode >= 0)
        s.Mode = m_nMode;
    // Integer division drops the odd days: 37 typed days are stored as 3 and come back as 30, and
    // anything below 10 is stored as 0.
    s.ForceToDownloadDataInterval = static_cast<LONG>(m_nValidDays / kDaysPerIntervalUnit);
    s.PreferredFirmware = m_fPreferredFirmware;
    s.ProtocolTimeout = static_cast<LONG>(m_nProtocolTimeout);
    s.AlarmBacklightColour = static_cast<LONG>(m_nAlarmBacklightColour);
}

// Runs for each change on this page. A change to any other setting also turns on the ignore
// request, in the member and in the box, so that the two agree whichever way the next exchange
// goes. The ignore box itself is left out, or the user could not untick it.
void CAdvancedPage::OnAdvancedSettingChanged(bool isIgnoreBox) {
    OnSettingChanged();
    if (isIgnoreBox)
        return;
    m_nIgnoreDeviceSettings = 1;
    if (auto* box = GetDlgItemAs<QCheckBox>(IgnoreDeviceSettings))
        box->setChecked(true);
}

void CAdvancedPage::OnClicked(int id) {
    if (id == IgnoreDeviceSettings) {
        OnAdvancedSettingChanged(true);
    } else if (id == Reserialize) {
        // The new state goes to the configuration at once, after the change has been handled;
        // StoreToSettings does not write it.
        OnAdvancedSettingChanged(false);
        if (CQuorlanApp* application = GetQuorlanApp(); application && application->GetConfig())
            application->GetConfig()->SerializeUnit = m_nReserialize ? TRUE : FALSE;
    } else if (id == Initialized || id == RewriteDatabase || id == ResetAverageSpeed ||
               IsOneOf(kFlagBoxes, id) || IsOneOf(kDebugFlagBoxes, id)) {
        OnAdvancedSettingChanged(false);
    }
}

// The mode list is the one list on this page, and choosing from it counts as an advanced change
// like a click on a box.
void CAdvancedPage::OnSelectionChanged(int id) {
    if (id == DeviceMode)
        OnAdvancedSettingChanged(false);
}

void CAdvancedPage::OnEditChanged(int id) {
    switch (id) {
    case PreferredFirmware:
        OnAdvancedSettingChanged(false);
        // Puts the cursor behind the last character without selecting anything, so that typing
        // goes on at the end of the text.
        if (auto* edit = GetDlgItemAs<QLineEdit>(PreferredFirmware))
            edit->end(false);
        break;
    case ProtocolTimeout:
    case ValidDays:
    case BacklightColour:
    case AlarmBacklightColour:
        OnAdvancedSettingChanged(false);
        break;
    default:
        break;
    }
}
