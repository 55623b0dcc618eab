/*
 * Takes the device port over and runs the traffic between server and device in both directions.
 * RunPassThrough checks the USB type, obtains the port and puts it in the session; Relay then
 * answers the server, starts the KtToSrv thread and runs the ForwardingLoop on the calling thread.
 * Both threads share one PassThroughParams record, whose flags carry the start, the end and the
 * forced exit. That record must outlive the relay thread, so Relay finishes with StopRelay, which
 * joins it.
 */
#include "Zorelo/server/PassThrough.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/LentPort.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/device/SocketTransfer.h"
#include "Zorelo/server/CommandReplies.h"
#include "Zorelo/server/ForwardingLoop.h"
#include "Zorelo/server/KtToSrv.h"
#include "Zorelo/server/PassThroughParams.h"
#include "Zorelo/server/PortHandOver.h"
#include "Zorelo/server/ServerSessionState.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"

#include <memory>
#include <thread>

namespace {

constexpr const char* kPassThroughTag = "InternetThread";
constexpr DWORD kPassThroughTimeout = 30000;
constexpr std::chrono::milliseconds kPassThroughLook{20};

const char* truth(bool value) {
    return value ? "true" : "false";
}

// The device link's time-out as the pass-through asks for it, given back on every way out.
class TimeoutOverride {
public:
    TimeoutOverride() : m_previous(SetTimeoutOverride(kPassThroughTimeout)) {}
    ~TimeoutOverride() { SetTimeoutOverride(m_previous); }
    // A copy would restore the previous time-out a second time, and too early, when it is
    // destroyed.
    TimeoutOverride(const TimeoutOverride&) = delete;
    TimeoutOverride& operator=(const TimeoutOverride&) = delete;

private:
    DWORD m_previous;
};

// The answer to "SYN": the server may now send its frames.
void AnswerSynchronise(const ServerSession& session) {
    const ServerLockHold lock;
    LogMessage("[ITd] Start New Thread", TRACE_DEBUG1);
    const Reply ok = TokenReply(kReplyOk);
    DWORD count = static_cast<DWORD>(ok.size());
    (void)SocketSend(kPassThroughTag, "none", session.socket.get(), ok.data(), count, 0);
}

// Until KtToSrv is online, or cannot come online any more.
bool AwaitRelay(const PassThroughParams& params, const platform::WorkerThread* relay) {
    LogFormat(TRACE_DEBUG1, "%s: waiting for KtToSrv to come online...", kPassThroughTag);
    // The null test comes first because BeginThread may have given no thread. The exit code ends
    // the wait for a relay that stopped without being seen online, which would otherwise last
    // until the device is removed.
    while (relay != nullptr && params.bOnline.load() == 0 && relay->exitCode() == platform::STILL_ACTIVE) {
        if (DeviceBeenRemoved(kPassThroughTag)) {
            LogFormat(TRACE_DEBUG1, "%s: device removal detected", kPassThroughTag);
            break;
        }
        std::this_thread::sleep_for(kPassThroughLook);
    }
    // bOnline alone decides, whatever ended the loop, so a relay that came online during the last
    // look still counts.
    if (params.bOnline.load() == 0) {
        LogFormat(TRACE_DEBUG1, "%s: KtToSrv did not come online", kPassThroughTag);
        return false;
    }
    LogFormat(TRACE_DEBUG1, "%s: KtToSrv is online", kPassThroughTag);
    return true;
}

// Gives KtToSrv "ThreadExitTime" - 1 seconds to finish, then forces it; a
// second later the socket is shut down under it, so that a send the server
// does not take returns. Then it is joined: only then may the record go.
void StopRelay(ServerSession& session, PassThroughParams& params, platform::WorkerThread* relay) {
    LogMessage("[ITd] Exit while (bPassThrough )", TRACE_DEBUG1);
    // The second taken off is left for the forced exit: a setting of 8 forces at 7 seconds and
    // shuts the socket down at 8. Settings of 0 and 1 are raised to 2, so that the relay gets at
    // least 1 second.
    const std::time_t forceAfter = std::max<std::time_t>(session.settings.ThreadExitTime, 2) - 1;
    const std::time_t start = platform::clock().now();
    bool shutDown = false;
    while (params.bOnline.load() != 0 && !shutDown) {
        std::this_thread::sleep_for(kPassThroughLook);
        const std::time_t elapsed = platform::clock().now() - start;
        if (params.bForceExit.load() == 0 && elapsed >= forceAfter) {
            LogMessage("[ITd] Teminating KtToSrv thread", TRACE_DEBUG3);
            params.bForceExit = 1;
        } else if (params.bForceExit.load() != 0 && elapsed > forceAfter) {
            LogFormat(TRACE_WARNING, "%s: KtToSrv still online - shutting the socket down", kPassThroughTag);
            session.socket.ShutDown();
            shutDown = true;
        }
    }
    // This wait has no time limit, and it also covers a relay that never came online, for which
    // the loop above does not run.
    if (relay != nullptr)
        relay->join();
}

void LogLoopEnd(const PassThroughParams& params) {
    // Logged before StopRelay changes anything, so the flags show the state in which the
    // forwarding loop ended.
    LogFormat(TRACE_DEBUG1,
              "%s: exited MAIN ONLINE FORWARDING LOOP pThrparm->bEnd: %s "
              "pThrparm->bOnline: %s pThrparm->bSynchronizeEnd: %s",
              kPassThroughTag, truth(params.bEnd.load() != 0), truth(params.bOnline.load() != 0),
              truth(params.bSynchronizeEnd.load() != 0));
    LogFormat(TRACE_DEBUG1, "%s: end of valid port: setting bPassThrough = FALSE", kPassThroughTag);
}

void Relay(ServerSession& session) {
    auto params = std::make_unique<PassThroughParams>(session.socket.get(), session.port.handle);
    // Sent before the relay thread exists, so no device bytes from it can reach the server ahead
    // of this reply.
    AnswerSynchronise(session);
    const TimeoutOverride timeoutOverride;
    // The thread gets a plain pointer, and params keeps the ownership. Since StopRelay joins
    // before this function returns, the time-out override also lasts until the relay has ended.
    const std::unique_ptr<platform::WorkerThread> relay =
        BeginThread(&KtToSrv, "[ITd] KtToSrv", params.get(), nullptr, false);
    if (AwaitRelay(*params, relay.get())) {
        ForwardingLoop(session, *params, session.port).Run();
        LogLoopEnd(*params);
    } else {
        params->bEnd = 1;
    }
    StopRelay(session, *params, relay.get());
}

} // namespace

void RunPassThrough(ServerSession& session) {
    LogMessage("[ITd] pThrparm = NULL", TRACE_DEBUG3);
    if (getUSBType() != USB_TYPE_SERIALCONVERTER) {
        LogMessage("*** using no port functions - aborting ***", TRACE_ERROR);
        return;
    }
    const PortHandOver handOver = TakePortOver();
    if (handOver.outcome != PortHandOver::Outcome::Granted)
        return;
    // The grant carries only a handle, while the session needs the whole DevicePort with its write
    // and drain operations. Comparing the handles makes sure that both mean the same port before
    // the session uses it.
    const std::optional<DevicePort> lent = BorrowedPort();
    if (!lent || lent->handle != handOver.port) {
        LogFormat(TRACE_ERROR, "%s: *** the handle granted is not the port lent", kPassThroughTag);
        return;
    }
    session.port = *lent;
    Relay(session);
}
