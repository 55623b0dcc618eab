// BackgroundThread's device changes: arrivals, removals and the timer's
// look for a device that came without a notification.

#include "Zorelo/device/DeviceThread.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/PortScan.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/text/StringFormat.h"
#include "platform/udev/SerialPortInfo.h"

using platform::Message;

namespace {

constexpr const char* kDeviceChangeHandlingTag = "BackgroundThread";

} // namespace

// The lParam carries the interface type and picks the path, the wParam tells arrival from removal.
// An lParam of USB_TYPE_NONE is no real device event but a request to look for a device, and the
// wParam is then not read. Unknown types are dropped without a log line.
void DeviceThread::OnDeviceChange(Message& message) {
    switch (message.lParam) {
    case USB_TYPE_NONE:
        OnUnannouncedDeviceCheck();
        return;
    case USB_TYPE_HIGHSPEED:
        LogFormat(TRACE_DEBUG1, "%s: high-speed interface, handled as a serial converter",
                  kDeviceChangeHandlingTag);
        [[fallthrough]];
    case USB_TYPE_SERIALCONVERTER:
        // For these types each wParam other than DBT_DEVICEARRIVAL is taken as a removal, so no
        // other notification may be sent here with them.
        if (message.wParam == platform::udev::DBT_DEVICEARRIVAL)
            OnArrival();
        else
            OnRemoval();
        return;
    default:
        return;
    }
}

bool DeviceThread::ScanForDevice() {
    const ScanTarget target{m_port.config, m_connection, m_waitRecord, m_canRun, m_port.timeout};
    return ScanComPorts(target, m_dialog);
}

// The common end of both ways to connect, to be called only after ScanForDevice returned true. The
// text only names the caller in the log. The timer lock is released last, so that TimerThread
// posts no WM_TIMER before the state is set and both messages are posted.
void DeviceThread::CompleteArrival(const char* logText) {
    g_dwCountryCode = static_cast<DWORD>(m_dialog.DeviceSettingsRecord().CountryCode);
    g_ConnectionState.SetOnline();
    setUSBType(logText) = USB_TYPE_SERIALCONVERTER;
    m_port.functions = SerialPortFunctions();
    PostToBackgroundThread(kDeviceChangeHandlingTag, WM_END_PASSTHROUGH, 0, -1);
    PostToDialog(kDeviceChangeHandlingTag, WM_ENABLE_INTERFACE, 1, 0);
    TimerLock(kDeviceChangeHandlingTag, false);
}

// How a device that was plugged in before the program started gets connected.
void DeviceThread::OnUnannouncedDeviceCheck() {
    // Only logged: the check goes on whatever the type is.
    if (getUSBType() != USB_TYPE_NONE)
        LogFormat(TRACE_WARNING, "%s: ***** unexpected, arrive here valid type: %u", kDeviceChangeHandlingTag,
                  getUSBType());
    // The order matters: with a device already found, no scan is started.
    if (g_bDeviceFound || !ScanForDevice())
        return;
    // Set only after the scan succeeded, so this handler leaves the type alone when nothing was
    // found. OnArrival sets it before its scan and keeps it even if that scan fails.
    setUSBType("dummy WM_USBDEVICECHANGE") = USB_TYPE_SERIALCONVERTER;
    g_ConnectionState.SetType(CONNECTION_TYPE_SERIALCONVERTER);
    CompleteArrival("dummy WM_USBDEVICECHANGE");
}

void DeviceThread::OnArrival() {
    // A valid handle means the port is still in use or lent, so the arrival starts no scan here.
    if (!IsPortInvalid()) {
        LogFormat(TRACE_DEBUG1,
                  "%s: DBT_DEVICEARRIVAL but getPort() not INVALID_HANDLE_VALUE; "
                  "ignoring DBT_DEVICEARRIVAL",
                  kDeviceChangeHandlingTag);
        // The lent port of a removed device is closed at the hand-back; scan then.
        if (m_removalWhileLent)
            m_arrivalWhileLent = true;
        return;
    }
    // Built before the assignment, so that the text shows the type being replaced.
    const std::string text =
        platform::formatString("%s: device insertion getUSBType() is: %u setting: %u",
                               kDeviceChangeHandlingTag, getUSBType(), USB_TYPE_SERIALCONVERTER);
    setUSBType(text.c_str()) = USB_TYPE_SERIALCONVERTER;
    g_ConnectionState.SetType(CONNECTION_TYPE_SERIALCONVERTER);
    if (ScanForDevice())
        CompleteArrival("[BGTd] ScanComPorts connected device");
}

void DeviceThread::OnRemoval() {
    g_ConnectionState.SetType(CONNECTION_TYPE_NONE);
    const std::string text = platform::formatString("%s: device removal (1) getUSBType() is: %u setting: %u",
                                                    kDeviceChangeHandlingTag, getUSBType(), USB_TYPE_NONE);
    setUSBType(text.c_str()) = USB_TYPE_NONE;
    // Counted before the early return for a lent port. Without this, DeviceBeenRemoved would go on
    // reporting a removal that was already dealt with.
    CountRemovalHandled();
    LogMessage("[BGTd] device removal", TRACE_DEBUG3);
    // Held from here on; a later successful scan releases it through CompleteArrival.
    TimerLock(kDeviceChangeHandlingTag, true);
    if (!g_bServerSessionActive) {
        PostToDialog(kDeviceChangeHandlingTag, WM_DISABLE_INTERFACE);
        LogMessage("[BGTd] WM_DISABLE_INTERFACE 1", TRACE_DEBUG3);
    }
    // The server session's threads still use a lent port: a descriptor
    // closed under them would be reused at once by the next open.
    if (m_passThrough) {
        LogMessage("[BGTd] device removal during pass-through: port closed when handed back", TRACE_DEBUG1);
        // Tells OnArrival to remember a device that comes back before the port is returned.
        m_removalWhileLent = true;
        return;
    }
    // DropPort must come first, since it closes nothing once the handle is invalid. setPort then
    // clears the handle even if closing threw or no close function was set; otherwise OnArrival
    // would ignore the next device.
    DropPort(text.c_str(), PORT_CLOSE_REMOVAL);
    setPort(text.c_str(), INVALID_HANDLE_VALUE);
}
