// BackgroundThread's two messages that no program of the suite posts: the
// device let go of, and its port opened afresh.

#include "Zorelo/device/DeviceThread.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/device/TimerThread.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/clock/Clock.h"
#include "records/DeviceTypes.h"

#include <chrono>

using platform::Message;

namespace {

constexpr const char* kDormantHandlingTag = "BackgroundThread";
constexpr int kReopenAttempts = 6;
constexpr auto kReopenPause = std::chrono::milliseconds(1000);
// What WM_TIMER carries when the reopening posts it.
constexpr WPARAM kReopenedTimer = 16;

} // namespace

void DeviceThread::OnDisconnectDevice(Message&) {
    LogMessage("[BGTd] WM_DISCONNECT_DEVICE", TRACE_DEBUG3);
    const DWORD type = m_connection.deviceType;
    if (!IsHeadConnected() || type == DEVICE_TYPE_OLDER)
        return;
    // Type 0 is let go of by its progress display set back to nothing.
    const bool done = type == DEVICE_TYPE_0 ? SetProgress(type, 0, m_port.Request(kDormantHandlingTag))
                                            : EndCommunication(type, m_port.Request(kDormantHandlingTag));
    if (!done) {
        LogMessage("Cannot disconnect device\n", TRACE_ERROR);
        return;
    }
    g_ConnectionState.ClearHeadConnected();
    g_dwPort = 0;
    LogMessage("[BGTd] Device has been disconnected WM_DISABLE_INTERFACE", TRACE_DEBUG3);
    PostToDialog(kDormantHandlingTag, WM_DISABLE_INTERFACE);
}

void DeviceThread::OnReopenPort(Message&) {
    LogMessage("[BGTd] WM_REOPEN_PORT.", TRACE_DEBUG3);
    DropPort("[BGTd] WM_REOPEN_PORT.", PORT_CLOSE_REOPEN_PORT);
    PostToDialog(kDormantHandlingTag, WM_DISABLE_INTERFACE);
    m_port.timeout = ConfiguredTimeoutSeconds();
    if (getUSBType() == USB_TYPE_SERIALCONVERTER)
        m_port.functions = SerialPortFunctions();
    else
        LogFormat(TRACE_ERROR, "%s: bad type", kDormantHandlingTag);
    LogMessage("Reopening port.", TRACE_DEBUG3);
    // The configuration names no port of its own: the one the scan found is opened again.
    m_port.config = DevicePortConfig(m_port.config.portName);
    const HANDLE port = OpenPortAgain();
    if (port == INVALID_HANDLE_VALUE) {
        LogMessage("Invalid port\n", TRACE_DEBUG3);
        return;
    }
    m_timerThreads.push_back(BeginThread(TimerThread, "[BGTd] TimerThread (2)", nullptr, nullptr, false));
    PostToBackgroundThread(kDormantHandlingTag, WM_TIMER, kReopenedTimer, 0);
}

HANDLE DeviceThread::OpenPortAgain() {
    // Without the port operations there is nothing to open with.
    if (m_port.functions.pOpenDevFun == nullptr)
        return INVALID_HANDLE_VALUE;
    for (int attempt = 1; attempt <= kReopenAttempts; ++attempt) {
        if (attempt > 1)
            platform::clock().sleepFor(kReopenPause);
        const HANDLE port = m_port.functions.pOpenDevFun(kDormantHandlingTag, m_port.config);
        if (port == INVALID_HANDLE_VALUE)
            continue;
        setPort("Reopening port.", port);
        m_dialog.SetThreadEndEvent();
        LogMessage("Reopening port succeeded.", TRACE_DEBUG3);
        g_ConnectionState.ClearHeadConnected();
        g_dwPort = 0;
        return port;
    }
    return INVALID_HANDLE_VALUE;
}
