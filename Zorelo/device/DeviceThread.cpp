// What BackgroundThread's handlers share, and its simplest handlers.

#include "Zorelo/device/DeviceThread.h"

#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/SessionCommands.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "records/SyncMemoryValues.h"

using platform::Message;

namespace {

constexpr const char* kDeviceThreadTag = "BackgroundThread";
constexpr LPARAM kGoIdle = 2;

} // namespace

bool DeviceThread::IsHeadConnected() const {
    return g_ConnectionState.IsHeadConnected();
}

// Closes the shared port through the connection's own close function. With no such function, or no
// open port, the handle stays as it is. An exception from closing is reported with the site number
// and goes no further, so callers carry on with their own clean-up.
void DeviceThread::DropPort(const char* logText, int site) {
    if (m_port.functions.pCloseDevFun == nullptr) {
        LogFormat(TRACE_ERROR, "%s: pCloseDevFun is NULL??", logText);
        return;
    }
    if (IsPortInvalid())
        return;
    try {
        (void)m_port.functions.pCloseDevFun(logText, getWPort(logText));
    } catch (...) {
        ReportPortCloseException(site);
    }
}

// Withdraws the device from the dialog and the shared state before the port is closed. The USB
// type and the timer lock are not touched, unlike in OnRemoval.
void DeviceThread::GiveUpDevice(const char* logText, int site) {
    PostToDialog(kDeviceThreadTag, WM_DISABLE_INTERFACE);
    g_ConnectionState.ClearHeadConnected();
    g_dwPort = 0;
    DropPort(logText, site);
}

void DeviceThread::WriteCommandData(bool success) {
    const CommandDataBlock reply = CommandDataReply(success);
    (void)m_syncMemory.SetValue(kCommandDataValue, reply.data(), kCommandDataSize);
}

void DeviceThread::OnEndThread(Message&) {
    // A port lent to the server session is not this thread's to talk on.
    if (IsHeadConnected() && m_connection.deviceType != DEVICE_TYPE_OLDER && !m_passThrough) {
        // Without the transfer functions the end request cannot be sent; this is logged and the
        // thread ends all the same.
        if (m_port.HasTransfer())
            (void)EndCommunication(m_connection.deviceType, m_port.Request(kDeviceThreadTag));
        else
            LogFormat(TRACE_ERROR, "%s: WM_END_THREAD error: NULL function pointer(s)", kDeviceThreadTag);
    }
    // Cleared in any case, so neither a lent port nor a failed end request keeps the thread
    // running.
    m_canRun = FALSE;
}

void DeviceThread::OnSetDeviceIdle(Message& message) {
    LogMessage("[BGTd] Set Device Idle", TRACE_DEBUG3);
    // Only an lParam of 2 goes idle and closes the port; any other value just releases the timer
    // lock below.
    if (message.lParam == kGoIdle) {
        g_ConnectionState.SetIdle();
        DropPort("[BGTd] Set Device Idle", PORT_CLOSE_SET_DEVICE_IDLE);
    }
    TimerLock(kDeviceThreadTag, false);
}

void DeviceThread::OnUnhandled(Message& message) {
    LogFormat(TRACE_WARNING, "[BGTd] msg: default processing for message %s (0x%x)",
              decodeWindowsMessage(message.message).c_str(), message.message);
}
