/*
 * Moves the server's frames from the socket to the device's port. A pass checks that the device is
 * still there, waits up to a second for bytes, hands them to the parser and acts on its event; a
 * complete frame may be rewritten, is written to the port, and the parser is reset for the next.
 * The relay thread in KtToSrv works beside this loop and shares its parameters: bEnd stops both,
 * bOnline must be set before Run is called, and bSynchronizeEnd tells the relay to drain the
 * device's last answer. Two clocks limit the work, one for a single frame and one for the gap
 * between frames.
 */
#include "Zorelo/server/ForwardingLoop.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/SocketTransfer.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/server/LargeReceive.h"
#include "Zorelo/server/PortWrites.h"
#include "Zorelo/server/ServerSessionState.h"
#include "Zorelo/server/ShowMsg.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"

#include <array>
#include <thread>

namespace {

constexpr const char* kForwardingLoopTag = "InternetThread";
constexpr const char* kReceiveTag = "InternetThread: MainOnlineLoop";
// How long a pass waits for the server when nothing has come.
constexpr std::chrono::milliseconds kIdleWait{1000};
constexpr std::chrono::milliseconds kAfterFailedReceive{200};
constexpr DWORD kDetailsAnswerLength = 18;
constexpr BYTE kFullProgress = 100;
// Three code bytes and two length bytes come first, so index 5 is the first data byte.
constexpr std::size_t kProgressAt = 5;
constexpr std::array<BYTE, 7> kEndCommunicationFrame{
    REQ_END_COMMUNICATION, REQ_END_COMMUNICATION, REQ_END_COMMUNICATION, 0, 0, 0xFF, 0xFF};

// "optimiseRx" as last seen, process-wide, so that the first frame always logs it.
std::atomic<DWORD> g_lastOptimiseRx{2};

// With the strict comparisons in WriteFrame and CheckMessageTimeout, a BlockTimeout of 10 has run
// out when this gives 11, not 10.
std::time_t secondsSince(std::time_t then) {
    return platform::clock().now() - then;
}

} // namespace

// The activity time starts at the present, not at 0; otherwise the first pass would already find
// the message time-out exceeded.
ForwardingLoop::ForwardingLoop(ServerSession& session, PassThroughParams& params, const DevicePort& port)
    : m_session(session), m_params(params), m_port(port), m_lastActivity(platform::clock().now()) {}

void ForwardingLoop::Run() {
    while (m_params.bEnd.load() == 0 && m_params.bOnline.load() != 0)
        if (RunPass() == Pass::Leave)
            return;
}

ForwardingLoop::Pass ForwardingLoop::RunPass() {
    if (DeviceBeenRemoved(kForwardingLoopTag)) {
        m_params.bEnd = 1;
        LogMessage("[ITd] Device removed", TRACE_DEBUG3);
        return Pass::Leave;
    }
    // A wait of up to a second rather than a sleep: a frame is taken as soon as it comes.
    if (platform::net::waitReadable(m_params.sktServer, kIdleWait) != platform::net::WaitResult::timedOut) {
        // Every result but a time-out comes here, so trouble on the socket shows itself as a
        // failed receive.
        if (!Receive()) {
            EndOnFailedReceive();
            return Pass::Leave;
        }
        if (Take(m_parser.Received()) == Pass::Leave)
            return Pass::Leave;
    }
    // Also reached after a pass that took only part of a frame. Since m_lastActivity moves only
    // when a frame is forwarded, stray or trickling bytes do not put off the time-out.
    return CheckMessageTimeout();
}

bool ForwardingLoop::Receive() {
    // Held until the whole request is in, waits for the rest included. KtToSrv takes the same hold
    // for each port read and each send.
    const ServerLockHold lock;
    const DWORD wanted = m_parser.ToRead();
    DWORD received = 0;
    while (received < wanted) {
        if (received > 0) {
            LogMessage("[ITd] Incoming 2nd read", TRACE_DEBUG3);
            std::this_thread::yield();
            if (!ReceiveRest(received, wanted))
                return false;
            continue;
        }
        // Goes in as the number wanted and comes back as the number received, which may be
        // smaller; the loop then asks ReceiveRest for the remainder.
        DWORD count = wanted;
        if (!SocketRecv(kReceiveTag, "none", m_params.sktServer, m_parser.ReceiveInto(), count, 0))
            return false;
        LogFormat(TRACE_DEBUG3, "%s: received %d bytes", kReceiveTag, static_cast<int>(count));
        received = count;
    }
    return true;
}

// The whole frame must come within "BlockTimeout" seconds of its code bytes,
// however its bytes are spread, or the frame is given up.
bool ForwardingLoop::ReceiveRest(DWORD& received, DWORD wanted) {
    // With a BlockTimeout of 30 and code bytes that came 12 seconds ago, 18 seconds are left. Only
    // a body is longer than one byte, so StartFrame has set m_lastHeader before this is reached.
    const std::time_t left =
        static_cast<std::time_t>(m_session.settings.BlockTimeout) - secondsSince(m_lastHeader);
    const std::chrono::seconds limit(std::max<std::time_t>(left, 0));
    if (left <= 0 ||
        platform::net::waitReadable(m_params.sktServer, limit) == platform::net::WaitResult::timedOut) {
        LogFormat(TRACE_WARNING, "%s: *** %u of %u bytes of a frame after %u s ***", kReceiveTag, received,
                  wanted, m_session.settings.BlockTimeout);
        // EndOnFailedReceive reads the last socket error, so the time-out must be stored there to
        // be logged as what it is.
        platform::net::setLastSocketError(platform::WSAETIMEDOUT);
        return false;
    }
    DWORD count = wanted - received;
    if (!SocketRecv(kReceiveTag, "none", m_params.sktServer, m_parser.ReceiveInto() + received, count, 0))
        return false;
    LogFormat(TRACE_DEBUG3, "%s: received %d bytes", kReceiveTag, static_cast<int>(count));
    received += count;
    return true;
}

void ForwardingLoop::EndOnFailedReceive() {
    platform::clock().sleepFor(kAfterFailedReceive);
    LogMessage("error receiving on socket - killing connection", TRACE_ERROR);
    const DWORD error = platform::net::lastSocketError();
    // The two cases differ only in what is logged. Both set bEnd and leave the session's result as
    // it was.
    if (error == platform::WSAECONNRESET)
        LogMessage("[ITd] Sync ended by server 1", TRACE_WARNING);
    else
        LogFormat(TRACE_ERROR, "[ITd] Unexpected error: %d (0x%x)", static_cast<int>(error), error);
    m_params.bEnd = 1;
}

ForwardingLoop::Pass ForwardingLoop::Take(FrameParser::Event event) {
    switch (event) {
    case FrameParser::Event::None:
    case FrameParser::Event::Dropped:
        break;
    case FrameParser::Event::FrameStarted:
        StartFrame();
        break;
    case FrameParser::Event::HeaderTaken:
    case FrameParser::Event::TooLong: {
        LogRequestHeader("msg header received", m_parser.Frame());
        const DWORD n = m_parser.DataLength();
        LogFormat(TRACE_DEBUG3, "[ITd] Data Len = (%u)(0x%.4X)", n, n);
        if (event == FrameParser::Event::HeaderTaken)
            break;
        // The refused body is still unread on the socket. Going on would hunt for code bytes in
        // the middle of it, so the pass-through ends instead.
        LogFormat(TRACE_ERROR,
                  "%s: *** a frame of %u data bytes does not fit the %u-byte buffer - "
                  "ending pass-through ***",
                  kForwardingLoopTag, n, FrameParser::kBufferSize);
        m_params.bEnd = 1;
        return Pass::Leave;
    }
    case FrameParser::Event::FrameComplete:
        return Forward();
    }
    return Pass::Next;
}

void ForwardingLoop::StartFrame() {
    LogRequestHeader("[ITd] rx from ostrel", m_parser.Frame());
    // Set as soon as the code is known, before the frame goes out, so that the relay has the right
    // length when the device starts to answer. With 0 the relay looks for an end byte instead of
    // counting.
    g_dwExpectedAnswer = 0;
    switch (m_parser.Code()) {
    case REQ_START_PRG_FIRMW:
        // Stays on over all frames up to REQ_END_PRG_FIRMW; Forward uses it to decide whether
        // batch commands are cut into pieces.
        m_firmwareMode = true;
        break;
    case REQ_END_PRG_FIRMW:
        m_firmwareMode = false;
        break;
    case REQ_GET_DETAILS:
        g_dwExpectedAnswer = kDetailsAnswerLength;
        break;
    case REQ_GET_SETTINGS:
        g_dwExpectedAnswer = kSettingsAnswerLength;
        break;
    default:
        break;
    }
    // Starts the time limit of this frame, which covers both receiving its rest and writing it to
    // the port.
    m_lastHeader = platform::clock().now();
    ShowMsg(m_parser.Code());
}

ForwardingLoop::Pass ForwardingLoop::Forward() {
    const BYTE code = m_parser.Code();
    // A UFBSize of 0 means no cutting. Taken as a piece size it would make WriteFrame ask for 0
    // bytes for ever.
    const bool inPieces = m_firmwareMode && m_session.settings.UFBSize != 0 &&
                          (code == REQ_BATCH_COMMAND || code == REQ_COMPRESSED_BATCH_COMMAND);
    // Must come before the test for the end frame below, because a rewritten progress frame is to
    // be treated as the end of the synchronisation too.
    RewriteFullProgress();
    AnnounceLongAnswer();
    // Told before the end frame goes out, the relay knows that every byte it
    // collects from now on belongs to the device's last answer.
    const bool endOfSync = m_parser.Code() == REQ_END_COMMUNICATION;
    if (endOfSync)
        m_params.bSynchronizeEnd = 1;
    const bool whole = WriteFrame(inPieces);
    m_parser.Reset();
    if (endOfSync) {
        // Only an end frame that reached the device whole finishes the synchronisation.
        if (whole)
            m_session.nSynchronised = SYNC_RESULT_FINISHED;
        LogMessage("[ITd] Sync finished by server", TRACE_DEBUG3);
        return Pass::Leave;
    }
    // Counted from the end of the write, so the time the device took to accept the frame is not
    // charged to the server's next one.
    m_lastActivity = platform::clock().now();
    return whole ? Pass::Next : Pass::Leave;
}

// A device of type 0 ends the synchronisation itself on a 100 % progress outside firmware writing.
void ForwardingLoop::RewriteFullProgress() {
    const auto frame = m_parser.Frame();
    // The size is tested before the progress byte is read, as a frame without data has nothing of
    // its own at that index.
    if (g_dwDevice.load() != 0 || m_parser.Code() != REQ_SET_PROGRESS || g_bProgressEndsSync.load() == 0 ||
        frame.size() <= kProgressAt || frame[kProgressAt] != kFullProgress)
        return;
    m_parser.Replace(kEndCommunicationFrame);
    LogMessage("[ITd] Progress = 100 translated to End Com", TRACE_DEBUG3);
}

void ForwardingLoop::AnnounceLongAnswer() {
    const SyncShell* shell = GetSyncShell();
    const DWORD optimise = shell ? shell->GetDWordValue("optimiseRx", 0) : 0;
    // The exchange stores the new value and gives back the old one in one step, so a line is
    // logged only on a change.
    if (g_lastOptimiseRx.exchange(optimise) != optimise)
        LogFormat(TRACE_INFO, "%s: optimisation setting changed, now %s", kForwardingLoopTag,
                  optimise ? "ON" : "OFF");
    if (optimise != 0)
        CheckForLargeReceive(m_params, m_parser.Frame(), m_parser.DataLength(),
                             m_session.settings.BlockTimeout);
}

bool ForwardingLoop::WriteFrame(bool inPieces) {
    const auto frame = m_parser.Frame();
    const DWORD in = static_cast<DWORD>(frame.size());
    DWORD out = 0;
    while (out < in) {
        LogFormat(TRACE_DEBUG3, "[ITd] iIN = (%u) iOUT = (%u) from ostrel", in, out);
        // A frame of 1000 bytes with a UFBSize of 256 goes out as 256, 256, 256 and 232. Only the
        // bytes reported as written are counted, so a short write continues at the first byte not
        // yet sent.
        DWORD count = in - out;
        if (inPieces)
            count = std::min(count, m_session.settings.UFBSize);
        DWORD written = 0;
        if (!WriteToPort(m_port, frame.data() + out, count, written)) {
            LogFormat(TRACE_ERROR, "%s: *** WriteToPort failed, ending thread", kForwardingLoopTag);
            m_params.bEnd = 1;
            return false;
        }
        LogFormat(TRACE_DEBUG3, "[ITd] Sending = (%u) Sent = (%u) to device", count, written);
        out += written;
        if ((m_session.settings.CtrlFlags & CTRL_FLAG_WAIT_TX_EMPTY) != 0 && WaitForTransmitEmpty(m_port))
            LogMessage("Buffer Empty", TRACE_DEBUG3);
        if (secondsSince(m_lastHeader) > static_cast<std::time_t>(m_session.settings.BlockTimeout)) {
            m_params.bEnd = 1;
            m_params.bSynchronizeEnd = 1;
            LogMessage("[ITd] *** Msg timeout 1 - ending thread", TRACE_WARNING);
            // The limit is tested after the write, so the last piece may already be out. The frame
            // then still counts as whole, and a late end frame still gives a finished
            // synchronisation.
            return out >= in;
        }
    }
    return true;
}

ForwardingLoop::Pass ForwardingLoop::CheckMessageTimeout() {
    const std::time_t elapsed = secondsSince(m_lastActivity);
    if (elapsed > static_cast<std::time_t>(m_session.settings.BlockTimeout)) {
        // Sets bSynchronizeEnd rather than bEnd: the relay gets its last rounds to collect what
        // the device still sends and then sets bEnd itself.
        m_params.bSynchronizeEnd = 1;
        LogMessage("[ITd] Msg timeout", TRACE_WARNING);
        return Pass::Leave;
    }
    LogFormat(TRACE_DEBUG2, "no timeout (%u/%u)", static_cast<unsigned>(elapsed),
              m_session.settings.BlockTimeout);
    return Pass::Next;
}
