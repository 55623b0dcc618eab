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
#include "platform/text/StringFormat.h"

#include <memory>
#include <thread>

namespace {

constexpr const char* kTag = "InternetThread";
constexpr DWORD kPassThroughTimeout = 30000;
constexpr std::chrono::milliseconds kLook{20};

const char* truth(bool value) {
    return value ? "true" : "false";
}

// The device link's time-out as the pass-through asks for it, given back on every way out.
class TimeoutOverride {
public:
    TimeoutOverride() : m_previous(SetTimeoutOverride(kPassThroughTimeout)) {}
    ~TimeoutOverride() { SetTimeoutOverride(m_previous); }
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
    (void)SocketSend(kTag, "none", session.socket.get(), ok.data(), count, 0);
}

// Until KtToSrv is online, or cannot come online any more.
bool AwaitRelay(const PassThroughParams& params, const platform::WorkerThread* relay) {
    LogMessage(platform::formatString("%s: waiting for KtToSrv to come online...", kTag), TRACE_DEBUG1);
    while (relay != nullptr && params.bOnline.load() == 0 && relay->exitCode() == platform::STILL_ACTIVE) {
        if (DeviceBeenRemoved(kTag)) {
            LogMessage(platform::formatString("%s: device removal detected", kTag), TRACE_DEBUG1);
            break;
        }
        std::this_thread::sleep_for(kLook);
    }
    if (params.bOnline.load() == 0) {
        LogMessage(platform::formatString("%s: KtToSrv did not come online", kTag), TRACE_DEBUG1);
        return false;
    }
    LogMessage(platform::formatString("%s: KtToSrv is online", kTag), TRACE_DEBUG1);
    return true;
}

// Gives KtToSrv "ThreadExitTime" - 1 seconds to finish, then forces it; a
// second later the socket is shut down under it, so that a send the server
// does not take returns. Then it is joined: only then may the record go.
void StopRelay(ServerSession& session, PassThroughParams& params, platform::WorkerThread* relay) {
    LogMessage("[ITd] Exit while (bPassThrough )", TRACE_DEBUG1);
    const std::time_t forceAfter = std::max<std::time_t>(session.settings.ThreadExitTime, 2) - 1;
    const std::time_t start = platform::clock().now();
    bool shutDown = false;
    while (params.bOnline.load() != 0 && !shutDown) {
        std::this_thread::sleep_for(kLook);
        const std::time_t elapsed = platform::clock().now() - start;
        if (params.bForceExit.load() == 0 && elapsed >= forceAfter) {
            LogMessage("[ITd] Teminating KtToSrv thread", TRACE_DEBUG3);
            params.bForceExit = 1;
        } else if (params.bForceExit.load() != 0 && elapsed > forceAfter) {
            LogMessage(platform::formatString("%s: KtToSrv still online - shutting the socket down", kTag),
                       TRACE_WARNING);
            session.socket.ShutDown();
            shutDown = true;
        }
    }
    if (relay != nullptr)
        relay->join();
}

void LogLoopEnd(const PassThroughParams& params) {
    LogMessage(platform::formatString("%s: exited MAIN ONLINE FORWARDING LOOP pThrparm->bEnd: %s "
                                      "pThrparm->bOnline: %s pThrparm->bSynchronizeEnd: %s",
                                      kTag, truth(params.bEnd.load() != 0), truth(params.bOnline.load() != 0),
                                      truth(params.bSynchronizeEnd.load() != 0)),
               TRACE_DEBUG1);
    LogMessage(platform::formatString("%s: end of valid port: setting bPassThrough = FALSE", kTag),
               TRACE_DEBUG1);
}

void Relay(ServerSession& session) {
    auto params = std::make_unique<PassThroughParams>(session.socket.get(), session.port.handle);
    AnswerSynchronise(session);
    const TimeoutOverride timeoutOverride;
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
    const std::optional<DevicePort> lent = BorrowedPort();
    if (!lent || lent->handle != handOver.port) {
        LogMessage(platform::formatString("%s: *** the handle granted is not the port lent", kTag),
                   TRACE_ERROR);
        return;
    }
    session.port = *lent;
    Relay(session);
}
