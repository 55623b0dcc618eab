/*
 * Runs the device thread: start-up, a loop that takes one message at a time and routes it, and an
 * orderly end. NextMessage chooses the message, holding back a timer message during a rest; Handle
 * asks RouteMessage what the current state allows, and HandleSwitch finds the handler in a table.
 * The connection state, USB type and port are shared through globals, while the run flag, rest and
 * message count belong to the DeviceThread object. Both ways out of the loop, a cleared run flag
 * and a quit message, pass through End.
 */
#include "Zorelo/device/BackgroundThread.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceListFile.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThread.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/LentPort.h"
#include "Zorelo/device/MessageRouting.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/device/ThreadPriority.h"
#include "Zorelo/device/TimerThread.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/clock/Clock.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/text/StringFormat.h"
#include "records/SyncMemoryValues.h"

#include <algorithm>
#include <iterator>

using platform::Message;

namespace {

constexpr const char* kBackgroundThreadTag = "BackgroundThread";
// How long a rest sleeps between looks at the queue.
constexpr std::chrono::milliseconds kRestSlice{100};

// Pairs a message with the trace level its arrival is logged at.
struct ReceivedLevel {
    UINT message;
    int level;
};

constexpr ReceivedLevel kReceivedLevels[] = {
    {WM_USBDEVICECHANGE, TRACE_DEBUG1},
    {WM_END_PASSTHROUGH, TRACE_DEBUG1},
    {WM_SAVE_SETTINGS_TO_DEVICE, TRACE_DEBUG1},
    {WM_START_PASSTHROUGH, TRACE_DEBUG1},
    {WM_TIMER, TRACE_DEBUG3},
};

int receivedLevel(UINT message) {
    const auto* found = std::find_if(std::begin(kReceivedLevels), std::end(kReceivedLevels),
                                     [&](const ReceivedLevel& entry) { return entry.message == message; });
    // A message without an entry is logged at TRACE_INFO, so a new one shows up without a change
    // to the table.
    return found == std::end(kReceivedLevels) ? TRACE_INFO : found->level;
}

void logReceived(const Message& message, bool got) {
    const std::string name = decodeWindowsMessage(message.message);
    LogFormat(TRACE_DEBUG2, "%s: GotMessage (%s): %s (%u,0x%x)", kBackgroundThreadTag,
              got ? "true" : "*** false ***", name.c_str(), message.message, message.message);
    // WM_USBDUMP is left out here because Handle prints its own lines for it.
    if (message.message != WM_USBDUMP)
        LogFormat(receivedLevel(message.message), "[BGTd] msg: %s (0x%x)", name.c_str(), message.message);
}

// Taken afresh for each message, so routing follows the state when the message is served, not when
// it was posted.
RouteState routeState(bool passThrough) {
    return {passThrough, g_ConnectionState.IsType(CONNECTION_TYPE_NONE), getUSBType()};
}

} // namespace

UINT BackgroundThread(void* dialog) {
    // The cast checks nothing: the pointer must have been a DeviceThreadsDialog* before it became
    // void*. The dialog has to outlive Run, since End still uses it.
    DeviceThread thread(*static_cast<DeviceThreadsDialog*>(dialog));
    thread.Run();
    return 0;
}

DeviceThread::DeviceThread(DeviceThreadsDialog& dialog)
    : m_dialog(dialog), m_syncMemory(kSyncMemoryName, kSyncMemorySize) {
    // The port holds the address of this object's own run flag, so the object must stay where it
    // was built.
    m_port.canRun = &m_canRun;
}

DeviceThread::~DeviceThread() = default;

std::span<const DeviceThread::HandlerEntry> DeviceThread::Handlers() {
    // HandleSwitch takes the first matching entry, so a message belongs here once.
    // WM_USBDEVICECHANGE and WM_END_PASSTHROUGH have no entry because Handle calls their methods
    // itself.
    static constexpr HandlerEntry kHandlers[] = {
        {WM_TIMER, &DeviceThread::OnTimer},
        {WM_END_THREAD, &DeviceThread::OnEndThread},
        {WM_SAVE_SETTINGS_TO_DEVICE, &DeviceThread::OnSaveSettings},
        {WM_DISCONNECT_DEVICE, &DeviceThread::OnDisconnectDevice},
        {WM_REOPEN_PORT, &DeviceThread::OnReopenPort},
        {WM_GET_WAYPOINTS, &DeviceThread::OnGetWaypoints},
        {WM_GET_MILEAGE, &DeviceThread::OnGetMileage},
        {WM_START_PASSTHROUGH, &DeviceThread::OnStartPassThrough},
        {WM_DELETE_LOCATION, &DeviceThread::OnDeleteLocation},
        {WM_SEND_COMMAND_TO_DEVICE, &DeviceThread::OnSendCommand},
        {WM_SET_DEVICE_IDLE, &DeviceThread::OnSetDeviceIdle},
    };
    return kHandlers;
}

void DeviceThread::Run() {
    StartUp();
    Message message;
    while (CanRun(m_canRun)) {
        const int priority = GetCurrentThreadPriority();
        LogFormat(TRACE_DEBUG3, "%s: priority: %d 0x%x", kBackgroundThreadTag, priority, priority);
        LogFormat(TRACE_DEBUG2, "%s: GetMessage", kBackgroundThreadTag);
        const bool got = NextMessage(message);
        logReceived(message, got);
        // Only a quit message takes this branch and ends the conversation with the device first;
        // when the run flag is cleared the loop simply stops and End does the rest.
        if (!got) {
            EndOnQuit();
            break;
        }
        Handle(message);
        // Handlers receive the message by non-const reference, so it is reset rather than reused
        // as they left it.
        message = Message{};
    }
    End();
}

void DeviceThread::StartUp() {
    g_dwBackgroundThreadId = platform::currentThreadId();
    LogFormat(TRACE_DEBUG1, "%s: TimerThread sending WM_TIMER to BackgroundThread: %s", kBackgroundThreadTag,
              "enabled");
    LogFormat(TRACE_DEBUG1, "%s: TimerThread sending WM_USBDEVICECHANGE to BackgroundThread: %s",
              kBackgroundThreadTag, "enabled");
    g_bServerSessionActive = 0;
    DumpDeviceList(m_dialog.PortCatalog());
    LogFormat(TRACE_DEBUG1, "[BGTd] thread started, ID = 0x%X", platform::currentThreadId());
    m_port.timeout = ConfiguredTimeoutSeconds();
    // Posts may come as soon as the thread id is known.
    platform::openThreadQueue();
    // A port value left over here would look like an open port to the rest of the thread, so it is
    // reset before any message is served.
    if (!IsPortInvalid()) {
        LogFormat(TRACE_WARNING,
                  "%s: *** at startup port is 0x%04x, should be INVALID_HANDLE_VALUE - "
                  "fixing",
                  kBackgroundThreadTag, HandleLogValue(getPort()));
        setPort(kBackgroundThreadTag, INVALID_HANDLE_VALUE);
    }
    // Held until a device is connected: the first WM_TIMER comes only after a connection.
    TimerLock(kBackgroundThreadTag, true);
    // Set before the timer thread begins, so the flag is already up when that thread starts to
    // run.
    g_bTimerRun = 1;
    m_timerThreads.push_back(BeginThread(TimerThread, "[BGTd] TimerThread (1)", nullptr, nullptr, false));
    LogFormat(TRACE_INFO, "%s: Scanning for device connection...", kBackgroundThreadTag);
}

// During a rest every message is served at once except the next WM_TIMER,
// which waits for the rest to end: the queue is looked at between short
// sleeps of the clock, so the program's exit is never kept waiting.
bool DeviceThread::NextMessage(Message& message) {
    // m_restLeft outlives the call: a message served in between returns to Run, and the next call
    // goes on with what is left. Only the sleeps are subtracted, so time spent in handlers
    // lengthens the rest. A rest of 5000 ms takes 50 sleeps of 100 ms.
    while (m_restLeft > std::chrono::milliseconds::zero()) {
        if (platform::PeekMessage(message, platform::PM_REMOVE)) {
            // A quit message gives false here, just as GetMessage does below, so Run sees the end
            // of the queue in one form.
            if (message.message != WM_TIMER)
                return message.message != WM_QUIT;
            // A further WM_TIMER during the same rest replaces the held one, so at most one comes
            // out afterwards. The loop then looks at the queue again without sleeping.
            m_heldTimer = std::move(message);
            continue;
        }
        // The last slice is cut to what remains: 250 ms is slept as 100, 100 and 50.
        const auto slice = std::min(m_restLeft, kRestSlice);
        platform::clock().sleepFor(slice);
        m_restLeft -= slice;
    }
    // The held timer has already left the queue, so it must be handed out here or it would be
    // lost. It goes ahead of messages that came during the last sleep.
    if (m_heldTimer) {
        message = std::move(*m_heldTimer);
        m_heldTimer.reset();
        return true;
    }
    return platform::GetMessage(message) != FALSE;
}

void DeviceThread::Handle(Message& message) {
    if (message.message == WM_USBDUMP) {
        LogFormat(TRACE_INFO, "[BGTd] USB DUMP IsConnected %d, IsHeadConnected %d, IsOnline %d",
                  g_ConnectionState.IsConnected(), g_ConnectionState.IsHeadConnected(),
                  g_ConnectionState.IsOnline());
        LogFormat(TRACE_INFO, "[BGTd] USB DUMP getUSBType() %d, bPassThrough %d, getPort() = %d, dwDevice %d",
                  getUSBType(), m_passThrough, HandleLogValue(getPort()), m_connection.deviceType);
    }
    // A WM_USBDUMP is routed like the others after its lines are printed. Routing uses the state
    // from before the message is served.
    const MessageRoute route = RouteMessage(message.message, routeState(m_passThrough));
    if (route != MessageRoute::DeviceChange)
        LogFormat(TRACE_DEBUG2, "[BGTd] bPassThrough = %s, Message Value = %d",
                  m_passThrough ? "true" : "false", message.message);
    switch (route) {
    case MessageRoute::DeviceChange:
        OnDeviceChange(message);
        break;
    case MessageRoute::EndPassThrough:
        OnEndPassThrough(message);
        break;
    case MessageRoute::DroppedInPassThrough:
        break;
    case MessageRoute::DroppedWithoutInterface:
        LogFormat(TRACE_DEBUG3, "%s: no interface connected - looping", kBackgroundThreadTag);
        // Returns rather than breaks, so these messages are not in the count that End reports;
        // those dropped in a pass-through are.
        return;
    case MessageRoute::Handler:
        // This only logs the odd state; the message is served all the same.
        if (g_ConnectionState.IsType(CONNECTION_TYPE_NONE) && getUSBType() != USB_TYPE_NONE)
            LogFormat(TRACE_DEBUG1, "%s: interface type %u connected - should we loop?", kBackgroundThreadTag,
                      getUSBType());
        HandleSwitch(message);
        break;
    }
    ++m_messageCount;
}

void DeviceThread::HandleSwitch(Message& message) {
    const auto handlers = Handlers();
    const auto found = std::find_if(handlers.begin(), handlers.end(), [&](const HandlerEntry& entry) {
        return entry.message == message.message;
    });
    (this->*(found == handlers.end() ? &DeviceThread::OnUnhandled : found->handler))(message);
}

void DeviceThread::EndOnQuit() {
    // EndCommunication stands last in the condition, so it is called only with a connected device
    // and outside a pass-through. Its failure is logged and does not hold up the exit.
    if (g_ConnectionState.IsConnected() && !m_passThrough &&
        !EndCommunication(m_connection.deviceType, m_port.Request(kBackgroundThreadTag)))
        LogMessage("Cannot disconnect device\n", TRACE_DEBUG3);
    g_ConnectionState.ClearHeadConnected();
    g_dwPort = 0;
}

void DeviceThread::End() {
    // Cleared well before m_timerThreads is emptied, so the run flag is down by the time the
    // thread objects go.
    g_bTimerRun = 0;
    // A port still lent to the server session is closed by the session when it is done.
    if (!EndLending())
        DropPort("[BGTd] exiting", PORT_CLOSE_THREAD_END);
    LogMessage("Device has been disconnected", TRACE_DEBUG3);
    PostToDialog(kBackgroundThreadTag, WM_DISABLE_INTERFACE);
    m_timerThreads.clear();
    // Signalled after the port, the dialog's message and the timer threads are dealt with, so
    // whoever waits for the event finds that work done.
    m_dialog.SetThreadEndEvent();
    ThreadExitReport(
        platform::formatString("[BGTd] Background thread finished (0x%x)", m_messageCount).c_str(), nullptr);
}
