// The main dialog as the user-interface end of the device link: device
// arrivals and removals, the device's state published in "SyncMemory", and
// the status and progress lines.

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/frames/OlderDeviceFields.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/program/DeviceChangeClassification.h"
#include "Zorelo/program/TorvaSyncDlg.h"
#include "common/LoggedPosts.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/LittleEndian.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MessageBoxes.h"
#include "records/SettingsBlock.h"
#include "records/SettingsCodec.h"
#include "resource_ids/SyncIds.h"

#include <QProgressBar>

#include <cstring>

using platform::formatString;
using namespace saplow::ids;

namespace {

// Marks a second-generation settings message without a serial number. Older blocks are tested
// against kNoOlderSerialNumber instead.
constexpr DWORD kNoSerialNumber = 0xFFFFFFFF;

// Pairs a window message with the text it adds to the status log. OnStatusText searches the table,
// and a message without an entry adds nothing.
struct StatusLine {
    UINT message;
    UINT text;
};
constexpr StatusLine kStatusLines[] = {
    {WM_FIRMWARE_MSG, IDS_UPDATING_FIRMWARE},        {WM_UPDATING_DB, IDS_UPDATING_DATABASE},
    {WM_GET_SETTINGS, IDS_READING_SETTINGS},         {WM_SET_SETTINGS, IDS_WRITING_SETTINGS},
    {WM_GET_DETAILS, IDS_READING_DETAILS},           {WM_REQ_USR_UPDATE_MSG, IDS_READING_OWN_LOCATIONS},
    {WM_READWRITE_SETTINGS, IDS_READWRITE_SETTINGS}, {WM_READWRITE_USRLOCATIONS, IDS_READWRITE_OWN_LOCATIONS},
    {WM_WRITE_DATABASE, IDS_WRITING_DATABASE},
};

// The span refers to the message's own payload and must not be kept beyond it. Without a payload
// it is empty, which the size checks in the handlers then turn away.
std::span<const BYTE> payloadBytes(const platform::Message& message) {
    if (!message.payload)
        return {};
    return message.payload->bytes();
}

} // namespace

void CTorvaSyncDlg::OnDeviceChanges() {
    for (const platform::udev::PortChange& change : m_ports.takeChanges())
        OnDeviceChange(change.event, change.port);
}

// Logs the change, classifies the device and, for a maker's device of known type, tells the
// background thread and keeps the removal count. Other devices end up in the log only.
void CTorvaSyncDlg::OnDeviceChange(DWORD event, const platform::udev::PortInfo& port) {
    constexpr const char* kName = "OnDeviceChange";
    LogFormat(TRACE_DEBUG1, "[DLG  ] %s USB event wParam (%s 0x%x) lParam(0x%x) g_cRemovals: %d USBType: %u",
              kName, decodeDeviceChangeEvent(event), event, 0, g_cRemovals.load(), getUSBType());
    const bool arrival = event == platform::udev::DBT_DEVICEARRIVAL;
    const char* eventWord = arrival ? "Insert" : "Remove";
    LogFormat(TRACE_DEBUG1, "%s: vid: %s pid: %s DBT_DEVTYP_DEVICEINTERFACE %s", kName, port.vendorId.c_str(),
              port.productId.c_str(), port.path.c_str());
    const DeviceChangeClass found = ClassifyDeviceChange(port.vendorId, port.productId, port.description);
    if (!found.makersDevice) {
        LogFormat(TRACE_DEBUG1, "%s: non-KT device %s vid: %s pid: %s", kName, eventWord,
                  port.vendorId.c_str(), port.productId.c_str());
    } else {
        // A removal clears the shared type even when the description tells no type, and before
        // anything is posted. setUSBType returns something to assign to, so the call and the
        // assignment belong together.
        if (!arrival)
            setUSBType(formatString("%s: setting g_dwType to USB_TYPE_NONE", kName).c_str()) = USB_TYPE_NONE;
        LogFormat(found.usbType != USB_TYPE_NONE ? TRACE_INFO : TRACE_ERROR,
                  "[DLG  ] %s: dev: <%s> type: <%s> event: (%s)", kName, port.description.c_str(),
                  UsbTypeName(found.usbType), eventWord);
        // A maker's device whose description matches no entry is logged as an error, but is
        // neither counted nor reported.
        if (found.usbType != USB_TYPE_NONE) {
            LogFormat(TRACE_DEBUG1, "[DLG  ] %s USB event g_cRemovals (%d)", kName, g_cRemovals.load());
            (void)PostThreadMessageLogged(kName, BackgroundThreadId(), WM_USBDUMP, event, 0);
            // The count changes between the two posts, so it is already updated when
            // WM_USBDEVICECHANGE is queued for the background thread.
            if (arrival)
                CountDeviceArrival();
            else
                CountDeviceRemoval();
            (void)PostThreadMessageLogged(kName, BackgroundThreadId(), WM_USBDEVICECHANGE, event,
                                          found.usbType);
        }
    }
    LogFormat(TRACE_DEBUG1, "[DLG  ] %s exit g_cRemovals: %d USBType: %u nType: %d", kName,
              g_cRemovals.load(), getUSBType(), static_cast<int>(found.usbType));
}

// Counts a device as an arrival without posting anything, and only for the two known connection
// types.
void CTorvaSyncDlg::DeviceFound(DWORD usbType) {
    LogFormat(TRACE_DEBUG1, "[DLG  ] %s", "DeviceFound");
    if (usbType == USB_TYPE_HIGHSPEED || usbType == USB_TYPE_SERIALCONVERTER)
        CountDeviceArrival();
}

// Takes the device type from lParam and the settings from the payload. The size must fit the type:
// a mismatch returns before the window, the flags or the shared memory change.
LRESULT CTorvaSyncDlg::OnUpdateApp(platform::Message& message) {
    const std::span<const BYTE> settings = payloadBytes(message);
    const auto deviceType = static_cast<DWORD>(message.lParam);
    // The exact size also meets the precondition of first<kSettingsMessageSize>() in the method
    // called next.
    if (IsSecondGeneration(deviceType) && settings.size() == kSettingsMessageSize)
        PublishSecondGenerationSettings(settings, deviceType);
    else if (deviceType == DEVICE_TYPE_OLDER && settings.size() == kOlderSettingsSize)
        PublishFirstGenerationSettings(settings);
    else
        return 0;
    ShowOnTop();
    m_bHidden = false;
    m_bSessionEnded = true;
    EnableMenus();
    return 0;
}

void CTorvaSyncDlg::PublishSecondGenerationSettings(std::span<const BYTE> message, DWORD deviceType) {
    constexpr const char* kName = "OnUpdateApp";
    m_bMileagePending = false;
    m_bWaypointsPending = false;
    const SettingsAnswer answer = MakeSettingsAnswer(message.first<kSettingsMessageSize>());
    // Cleared before the conversion so that values of the device connected earlier do not linger
    // in the record.
    ResetSettingsRecord(m_TorvaIISettings);
    const DWORD serialNumber = ReadLe32(message, 0);
    // Without a serial number the user is told and both serial members keep their earlier values,
    // but the settings are still converted and published.
    if (serialNumber == kNoSerialNumber) {
        platform::ui::messageBox(Translation(IDS_NO_SERIAL_NUMBER), MB_ICONSTOP);
    } else {
        LogFormat(TRACE_DEBUG1, "%s: setting m_dwSerialNumber = dwTmp %u 0x%x", kName, serialNumber,
                  serialNumber);
        m_dwSerialNumber = serialNumber;
        m_strSerialNumber = FormatSerialNumber(serialNumber);
    }
    (void)ConvertMessageToSettings(answer, m_TorvaIISettings, nullptr);
    // The display takes its number from the converted record, while m_strSerialNumber above comes
    // from the first four bytes of the message.
    m_strSerialDisplay = FormatSerialNumber(m_TorvaIISettings.SerialNumber);
    LogFormat(TRACE_INFO, "%s: set serial display to %s", kName, m_strSerialDisplay.c_str());
    m_bInterfaceEnabled = true;
    UpdateInterfaceState();
    SetOrAddDword("SettingsAreValid", 1);
    SetOrAddDword("DEVICE", deviceType);
    // What is published is the answer made from the message, not the message's own bytes.
    SetOrAddValue("TorvaIISettings", answer.data(), static_cast<DWORD>(answer.size()));
}

// Publishes the block as it came, under a value name of its own. Only the display text takes the
// serial number here; m_dwSerialNumber and m_strSerialNumber are left alone. A missing number
// brings up the box but does not stop the publishing.
void CTorvaSyncDlg::PublishFirstGenerationSettings(std::span<const BYTE> block) {
    const DWORD serialNumber = SettingsBlockSerialNumber(block.first<kOlderSettingsSize>());
    if (serialNumber == kNoOlderSerialNumber)
        platform::ui::messageBox(Translation(IDS_NO_SERIAL_NUMBER), MB_ICONSTOP);
    m_strSerialDisplay = formatString("%u", serialNumber);
    LogFormat(TRACE_INFO, "%s: set serial display to %s", "OnUpdateApp", m_strSerialDisplay.c_str());
    m_bInterfaceEnabled = true;
    UpdateInterfaceState();
    SetOrAddDword("SettingsAreValid", 1);
    SetOrAddDword("DEVICE", DEVICE_TYPE_OLDER);
    SetOrAddValue("TorvaSettings", block.data(), static_cast<DWORD>(block.size()));
}

LRESULT CTorvaSyncDlg::OnUpdateApp2(platform::Message& message) {
    const std::span<const BYTE> bytes = payloadBytes(message);
    // A payload of another size is ignored whole, so the copy below neither reads past its end nor
    // leaves fields unset.
    if (bytes.size() != sizeof(DevDetails))
        return 0;
    DevDetails details;
    // Copied rather than cast, since the payload is plain bytes with no promise of the alignment
    // DevDetails needs.
    std::memcpy(&details, bytes.data(), sizeof details);
    m_DevDetails = details;
    // Major 2 and minor 4 become 2.4, the form that MileageFirmwareSupported expects.
    m_TorvaIISettings.Firmware =
        static_cast<float>(details.dwFirmwareMajor) + static_cast<float>(details.dwFirmwareMinor) / 10.0F;
    SetOrAddValue("DevDetails", &details, sizeof details);
    return 0;
}

void CTorvaSyncDlg::ForwardToSettingsProgram(UINT message) {
    if (!m_SharedMemory.ExistValue("TorvaII_Instance"))
        return;
    // Read again for each message, so a settings program that has since published another window
    // is reached. Without the value, nothing is posted and the old handle stays.
    m_hSettingsProgram = platform::windowHandle(m_SharedMemory.GetDwordValue("TorvaII_Instance", 0));
    (void)PostMessageLogged("ForwardToSettingsProgram", m_hSettingsProgram, message, 0, 0);
}

LRESULT CTorvaSyncDlg::OnEnableInterface(platform::Message& message) {
    // Only a wParam of 1 also ends the running session and empties the status log. Any other value
    // just enables the interface.
    if (message.wParam == 1) {
        m_bSessionRunning = false;
        m_bInterfaceEnabled = true;
        m_strStatusLog.clear();
        ShowStatusLog(false);
        // The button stays off while a download is under way, even though the session has ended.
        if (m_StartButton)
            m_StartButton->setEnabled(!m_bDownloadUnderWay);
    }
    ForwardToSettingsProgram(WM_ENABLE_INTERFACE);
    m_bInterfaceEnabled = true;
    UpdateInterfaceState();
    LogFormat(TRACE_INFO, "Connected: %s", m_strSerialNumber.c_str());
    return 0;
}

LRESULT CTorvaSyncDlg::OnDisableInterface(platform::Message&) {
    LogFormat(TRACE_INFO, "Disconnecting %s...", m_strSerialNumber.c_str());
    // Tested before the flag is cleared below, so only a change from enabled to disabled hides the
    // window; a repeated message does not.
    if (m_bInterfaceEnabled && !m_bSuppressHiding)
        hide();
    m_bInterfaceEnabled = false;
    UpdateInterfaceState();
    m_hSettingsProgram = nullptr;
    // The shared values are withdrawn before the settings program is told, so it finds them
    // already invalid when it handles the message.
    SetOrAddDword("SettingsAreValid", 0);
    SetOrAddDword("DEVICE", DEVICE_TYPE_UNKNOWN);
    ForwardToSettingsProgram(WM_DISABLE_INTERFACE);
    ShowStatusLog(false);
    if (m_StartButton)
        m_StartButton->setEnabled(false);
    m_strStatusLog.clear();
    UpdateInterfaceState();
    LogFormat(TRACE_DEBUG1,
              "%s: setting m_strSerialNumber empty and m_dwSerialNumber = dwSerialValueInitKTS %u 0x%x",
              "OnDisableInterface", dwSerialValueInitKTS, dwSerialValueInitKTS);
    m_strSerialDisplay.clear();
    m_dwSerialNumber = dwSerialValueInitKTS;
    UpdateData(FALSE);
    EnableMenus();
    return 0;
}

LRESULT CTorvaSyncDlg::OnPopUp(platform::Message& message) {
    // A missing or odd-sized payload leaves the old details in place, and the window still comes
    // up. Unlike OnUpdateApp2, this neither publishes the details nor updates the firmware number.
    if (const std::span<const BYTE> bytes = payloadBytes(message); bytes.size() == sizeof(DevDetails))
        std::memcpy(&m_DevDetails, bytes.data(), sizeof m_DevDetails);
    ShowOnTop();
    return 0;
}

LRESULT CTorvaSyncDlg::OnDeleteLocation(platform::Message&) {
    BYTE location = 0;
    // Passes the room available, a single byte. The location then travels by value in lParam, so
    // the local variable need not outlive the post.
    DWORD length = sizeof location;
    if (m_SharedMemory.ExistValue("Location_ID") && m_SharedMemory.GetValue("Location_ID", &location, length))
        (void)PostThreadMessageLogged("OnDeleteLocation", BackgroundThreadId(), WM_DELETE_LOCATION, 0,
                                      location);
    return 0;
}

LRESULT CTorvaSyncDlg::OnStatusText(platform::Message& message) {
    for (const StatusLine& line : kStatusLines)
        if (line.message == message.message)
            AppendStatusText(line.text);
    return 0;
}

LRESULT CTorvaSyncDlg::OnWritingDatabase(platform::Message&) {
    // The flag lets the line appear once: OnWritingFirmware sets it, the first message here uses
    // it up, and later ones add nothing until firmware is written again.
    if (m_bDatabaseLine) {
        AppendStatusText(IDS_WRITING_LOCATIONS);
        m_bDatabaseLine = false;
    }
    return 0;
}

LRESULT CTorvaSyncDlg::OnWritingFirmware(platform::Message&) {
    AppendStatusText(IDS_WRITING_FIRMWARE);
    m_bDatabaseLine = true;
    return 0;
}

LRESULT CTorvaSyncDlg::OnReadingMileage(platform::Message&) {
    // Goes through SetStatusText, where the other status handlers use AppendStatusText.
    SetStatusText(IDS_READING_MILEAGE);
    return 1;
}

LRESULT CTorvaSyncDlg::OnShowProgress(platform::Message&) {
    if (m_Progress) {
        // Positions are percentages, and this is where the range is set. The value returns to 0 so
        // that the bar does not open at the end of the previous run.
        m_Progress->setRange(0, 100);
        m_Progress->setValue(0);
        m_Progress->show();
    }
    return 1;
}

LRESULT CTorvaSyncDlg::OnUpdateProgress(platform::Message& message) {
    if (m_Progress) {
        // Shows the bar as well, so an update makes it visible again after OnHideProgress.
        m_Progress->show();
        m_Progress->setValue(static_cast<int>(message.wParam));
    }
    return 1;
}

LRESULT CTorvaSyncDlg::OnHideProgress(platform::Message&) {
    if (m_Progress)
        m_Progress->hide();
    return 1;
}
