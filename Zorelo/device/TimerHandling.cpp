// BackgroundThread's WM_TIMER: one keep-alive while a device is connected,
// then a rest; without one, a fresh scan while an interface is there.

#include "Zorelo/device/BackgroundThread.h"
#include "Zorelo/device/DeviceThread.h"

#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/KeepAliveLoop.h"
#include "Zorelo/device/ProcessTuning.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/udev/SerialPortInfo.h"

using platform::Message;

namespace {

constexpr const char* kTimerHandlingTag = "BackgroundThread";

} // namespace

// Runs with the timer lock held, as TimerThread takes it before posting WM_TIMER. While it is held
// no further tick is posted, so both keep-alive outcomes give it back at their end.
void DeviceThread::OnTimer(Message&) {
    LogMessage("[BGTd] Timer", TRACE_DEBUG3);
    if (IsPortInvalid())
        TrimWorkingSet();
    // No device is connected: the dialog is told to disable its interface, and a serial converter
    // that is present is announced again as an arrival to start a scan.
    if (g_dwPort == 0) {
        LogFormat(TRACE_DEBUG2, "%s: comment TIMER & HEAD NOT CONNECTED... getUSBType() is: %u",
                  kTimerHandlingTag, getUSBType());
        PostToDialog(kTimerHandlingTag, WM_DISABLE_INTERFACE);
        // The timer lock stays held: the scan, or its failure, gives it back.
        if (getUSBType() == USB_TYPE_SERIALCONVERTER)
            PostToBackgroundThread(kTimerHandlingTag, WM_USBDEVICECHANGE, platform::udev::DBT_DEVICEARRIVAL,
                                   USB_TYPE_SERIALCONVERTER);
        else
            LogFormat(TRACE_ERROR, "%s: unexpected code execution path, getUSBType(): 0x%x",
                      kTimerHandlingTag, getUSBType());
        return;
    }
    LogMessage("[BGTd] Keep Alive Loop", TRACE_DEBUG3);
    if (KeepAliveLoop(m_connection, m_port.Request(kTimerHandlingTag), 0,
                      std::chrono::milliseconds::zero())) {
        // Lets TimerThread post the next tick; the rest set below differs from the one after a
        // failed keep-alive.
        TimerLock(kTimerHandlingTag, false);
        m_restLeft = kKeepAliveRest;
        return;
    }
    g_ConnectionState.SetIdle();
    LogMessage("[BGTd] Device head is not responding", TRACE_WARNING);
    // The port is dropped before g_dwPort is cleared. With g_dwPort at 0, the next tick takes the
    // path without a device and can start a new scan.
    DropPort("[BGTd] Device head is not responding", PORT_CLOSE_KEEP_ALIVE_ON_TIMER);
    PostToDialog(kTimerHandlingTag, WM_DISABLE_INTERFACE);
    g_dwPort = 0;
    TimerLock(kTimerHandlingTag, false);
    m_restLeft = kFailedKeepAliveRest;
}
