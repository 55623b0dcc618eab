// BackgroundThread's side of the pass-through: the port lent to the server
// session, and taken back with a keep-alive and the settings read anew.

#include "Zorelo/device/DeviceThread.h"

#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceDetailsRequest.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/KeepAliveLoop.h"
#include "Zorelo/device/LentPort.h"
#include "Zorelo/device/SettingsCommands.h"
#include "common/LoggedPosts.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/udev/SerialPortInfo.h"

#include <algorithm>
#include <array>

using platform::Message;

namespace {

constexpr const char* kPassThroughHandlingTag = "BackgroundThread";
// An end message with this result skips the keep-alive and the reread.
constexpr LPARAM kSynchronised = 1;
// Replaces the usual overall limit of 3T, which would be 3 seconds for a T of 1, for each of the
// two reread requests.
constexpr DWORD kRereadOverallTimeout = 20;
// Only these types have their settings read anew after a pass-through.
constexpr std::array<DWORD, 3> kSettingsDeviceTypes = {DEVICE_TYPE_0, DEVICE_TYPE_3, DEVICE_TYPE_6};
constexpr const char* kEndCases = "Exit end cases\n.";

// Packs b into bits 8 to 15 and a into the low byte: a = 0x34 and b = 0x12 give 0x1234. The masks
// keep a larger value from spilling into its neighbour.
LPARAM packedConnectionValues(ConnectionValues values) {
    return static_cast<LPARAM>((values.b & 0xFF) * 256 + (values.a & 0xFF));
}

} // namespace

// Lends the open port to the session that asked, or refuses at once when there is none. Once lent,
// the pass-through flags stay set until OnEndPassThrough runs.
void DeviceThread::OnStartPassThrough(Message& message) {
    LogMessage("[BGTd] Pass through", TRACE_DEBUG3);
    // The id of the asking thread, to which either the port or the refusal is posted.
    const auto requester = static_cast<DWORD>(message.wParam);
    // An arrival marks the head connected before its scan: a scan that found
    // nothing leaves no port to lend.
    if (!IsHeadConnected() || IsPortInvalid()) {
        // The asking session reports its own end to the dialog; told here, it
        // stops waiting for the port at once instead of reporting the end twice.
        PostThreadMessageLogged(kPassThroughHandlingTag, requester, WM_INTERNET_THREAD_END, 0, -1);
        PostToDialog(kPassThroughHandlingTag, WM_DISABLE_INTERFACE);
        // No end message follows a refusal from here, so the timer lock is released on this path
        // too.
        TimerLock(kPassThroughHandlingTag, false);
        return;
    }
    m_passThrough = true;
    g_bPassThroughStarted = 1;
    // Bytes left over from this thread's requests must not reach the server.
    const DevicePort port = m_port.Port();
    (void)port.Purge(kPassThroughHandlingTag);
    // The port is recorded as lent before the handle is posted, so the requester cannot be using
    // it while this side still counts it as its own.
    LendPort(port);
    // The session gets the handle in wParam and both connection values packed in lParam.
    PostThreadMessageLogged(kPassThroughHandlingTag, requester, WM_USB_HANDLE,
                            reinterpret_cast<WPARAM>(port.handle),
                            packedConnectionValues(m_connection.values));
    PostToDialog(kPassThroughHandlingTag, WM_DOWNLOAD_STARTED, 1, 0);
}

// Ends the loan in a fixed order: flags and timer lock first, then any removal that was put off,
// and only then the decision whether the device is still worth talking to.
void DeviceThread::OnEndPassThrough(Message& message) {
    const LPARAM result = message.lParam;
    LogMessage("[BGTd] End Passthrough", TRACE_DEBUG2);
    m_passThrough = false;
    PostToDialog(kPassThroughHandlingTag, WM_DOWNLOAD_STARTED, 0, 0);
    TimerLock(kPassThroughHandlingTag, false);
    // Must come before the port check below, since a removal put off during the loan makes the
    // port invalid here.
    TakeBackLentPort();

    if (IsPortInvalid() || result == kSynchronised) {
        LogMessage("[BGTd] End Passthrough: Disable interface 2", TRACE_DEBUG3);
        g_ConnectionState.SetIdle();
        return;
    }
    LogMessage("[BGTd] End Passthrough: Calling KeepAliveLoop", TRACE_DEBUG3);
    // The device has to answer once more before its settings are asked for; if it does not, the
    // port is dropped and the state goes idle.
    if (!KeepAliveLoop(m_connection, m_port.Request(kPassThroughHandlingTag), 0,
                       std::chrono::milliseconds::zero())) {
        LogMessage("[BGTd] End Passthrough: Device head is not responding", TRACE_WARNING);
        g_ConnectionState.SetIdle();
        DropPort("[BGTd] End Passthrough", PORT_CLOSE_KEEP_ALIVE_AFTER_PASS_THROUGH);
        return;
    }
    LogMessage("[BGTd] Switch dwDevice", TRACE_DEBUG3);
    // Any other type is logged and left as it is: the port stays open and no settings are read.
    if (std::find(kSettingsDeviceTypes.begin(), kSettingsDeviceTypes.end(), m_connection.deviceType) ==
        kSettingsDeviceTypes.end()) {
        LogFormat(TRACE_ERROR, "[BGTd] switch default: %d", static_cast<int>(m_connection.deviceType));
        return;
    }
    RereadSettings();
}

// A removal that came while the port was lent closes it now.
void DeviceThread::TakeBackLentPort() {
    if (!m_removalWhileLent)
        return;
    // Each flag is cleared before it is acted on, so one removal or arrival is handled once.
    m_removalWhileLent = false;
    DropPort("[BGTd] End Passthrough: device removed", PORT_CLOSE_REMOVAL);
    setPort("[BGTd] End Passthrough: device removed", INVALID_HANDLE_VALUE);
    // The arrival is posted rather than handled here, so it is taken up from the queue after the
    // old port is gone.
    if (m_arrivalWhileLent) {
        m_arrivalWhileLent = false;
        PostToBackgroundThread(kPassThroughHandlingTag, WM_USBDEVICECHANGE, platform::udev::DBT_DEVICEARRIVAL,
                               USB_TYPE_SERIALCONVERTER);
    }
}

// Reads details first, then settings, and updates the dialog from both. The two failures differ:
// without details the port and the connected state are left alone, without settings both are given
// up.
void DeviceThread::RereadSettings() {
    LogMessage("[BGTd] Reread settings", TRACE_DEBUG3);
    // A reference to the dialog's own record, so the read fills it in place.
    DevDetails& details = m_dialog.DeviceDetailsRecord();
    const DWORD deviceType = m_connection.deviceType;
    if (!GetDetails(deviceType, details,
                    m_port.Request(kPassThroughHandlingTag, m_port.timeout, kRereadOverallTimeout))) {
        LogMessage(kEndCases, TRACE_DEBUG3);
        return;
    }
    TorvaIISettings& settings = m_dialog.DeviceSettingsRecord();
    if (!GetTorvaIISettings(deviceType, settings,
                            m_port.Request(kPassThroughHandlingTag, m_port.timeout, kRereadOverallTimeout))) {
        g_ConnectionState.ClearHeadConnected();
        DropPort("[BGTd] End Passthrough", PORT_CLOSE_SETTINGS_AFTER_PASS_THROUGH);
        return;
    }
    (void)m_dialog.ReadRegUserDetails(settings);
    // The settings just read are not written back.
    LogFormat(TRACE_DEBUG1, "%s: SetTorvaIISettings disabled", kPassThroughHandlingTag);
    // Set once both reads have succeeded, and it holds even if the conversion below fails; then
    // only the two updates to the dialog are left out.
    g_ConnectionState.SetHeadConnected();
    SettingsMessage block{};
    if (ConvertSettingsToMessage(settings, block, settings.ProtocolTimeout)) {
        LogFormat(TRACE_DEBUG3, "[BGTd] End Passthrough: Serial number %s",
                  FormatSerialNumber(settings.SerialNumber).c_str());
        PostToDialog(kPassThroughHandlingTag, WM_UPDATE_APP, 0, deviceType, PayloadOf(block));
        PostToDialog(kPassThroughHandlingTag, WM_UPDATE_APP2, 0, deviceType, PayloadOfRecord(details));
    }
    LogMessage(kEndCases, TRACE_DEBUG3);
}
