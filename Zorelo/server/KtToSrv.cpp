/*
 * Carries the device's answers to the server, on a thread beside the forwarding loop. A cycle
 * reads the port by single bytes or in bulk until the answer looks complete or the collection is
 * full, then sends it over the socket in pieces. dwCountBytesToReadFromDev and g_dwExpectedAnswer
 * tell it how much to wait for. Once bSynchronizeEnd is set, the cycles wait a limited number of
 * rounds for a last answer; bEnd and bForceExit stop the thread.
 */
#include "Zorelo/server/KtToSrv.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/SocketTransfer.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/server/PassThroughParams.h"
#include "Zorelo/server/ServerSessionState.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace {

constexpr const char* kKtToSrvTag = "KtToSrv";
constexpr DWORD kLargestRead = 2048;
constexpr std::size_t kCollectionSize = 4096;
constexpr std::size_t kSendPiece = 250;
constexpr BYTE kEndOfLine = 0x0A;
constexpr std::chrono::milliseconds kLongRead{20};
constexpr std::chrono::milliseconds kEndRound{1000};
// The device's short answers that are not acknowledgements.
constexpr std::array<BYTE, 4> kRefusals{ANSWER_SHORT_B, ANSWER_ERROR, ANSWER_REFUSED_D, ANSWER_REFUSED_E};

using SteadyClock = std::chrono::steady_clock;

unsigned millisecondsSince(SteadyClock::time_point start) {
    return static_cast<unsigned>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
}

// A refusal or an acknowledgement: two bytes that end whatever answer was awaited.
bool isShortAnswer(std::span<const BYTE> collected) {
    // Tests the whole collection, not the latest bytes, so the same two bytes further on in a long
    // answer do not count as a refusal.
    if (collected.size() != 2 || collected[1] != ANSWER_END)
        return false;
    const BYTE first = collected[0];
    return std::find(kRefusals.begin(), kRefusals.end(), first) != kRefusals.end() ||
           AcknowledgementOf(g_dwDevice.load()) == first;
}

class Relay {
public:
    // The rounds are copied once and counted down over the life of the thread, not afresh in each
    // cycle.
    explicit Relay(PassThroughParams& params) : m_params(params), m_endRounds(params.dwEndRounds) {}

    void Run() {
        LogMessage("[KtToSrv] thread started", TRACE_DEBUG3);
        // The forwarding loop runs only while this is 1. It is lowered on every way out of the
        // loop below, including the one where no port functions were found.
        m_params.bOnline = 1;
        if (getUSBType() == USB_TYPE_SERIALCONVERTER) {
            m_port = {m_params.hPort, SerialPortFunctions()};
            LogMessage("using COM port functions", TRACE_DEBUG1);
        } else {
            LogMessage("*** using no port functions - aborting ***", TRACE_ERROR);
            m_params.bEnd = 1;
        }
        while (m_params.bEnd.load() == 0 && RunCycle()) {
        }
        m_params.bOnline = 0;
        ThreadExitReport("[KtToSrv] thread finished", nullptr);
    }

private:
    // Milliseconds, used for the log only. The two bulk marks count from the start of the cycle
    // and stay empty when it made no bulk read.
    struct CycleTimes {
        SteadyClock::time_point start = SteadyClock::now();
        unsigned lockWait = 0;
        unsigned reading = 0;
        std::optional<unsigned> bulkStart;
        std::optional<unsigned> bulkEnd;
    };

    // False when the thread is to end at once.
    bool RunCycle() {
        m_collected.clear();
        m_collectedAfterEnd = false;
        LogFormat(TRACE_DEBUG2, "%s: start read loop {", kKtToSrvTag);
        CycleTimes times;
        unsigned passes = 0;
        while (ReadPass(times))
            ++passes;
        LogCycle(times, passes);
        // A forced exit leaves before the send, so what this cycle collected is discarded.
        if (m_params.bForceExit.load() != 0) {
            m_params.bEnd = 1;
            return false;
        }
        SendCollected();
        // An answer that was complete before the server's end is not the last
        // one: the next cycle drains the device's answer to the end.
        if (m_params.bSynchronizeEnd.load() != 0 && (m_collectedAfterEnd || m_endRounds == 0))
            m_params.bEnd = 1;
        return true;
    }

    // One port read and what follows it; false when the cycle stops reading.
    bool ReadPass(CycleTimes& times) {
        if (DeviceBeenRemoved(kKtToSrvTag)) {
            // Other than with bForceExit, RunCycle still sends the bytes that came before the
            // removal.
            m_params.bEnd = 1;
            return false;
        }
        if (m_params.bForceExit.load() != 0)
            return false;
        std::array<BYTE, kLargestRead> buffer;
        DWORD got = 0;
        {
            const auto beforeLock = SteadyClock::now();
            // The hold ends with this block. Collecting, yielding and the one-second sleeps of
            // Drain happen without it, which gives the forwarding loop its turn to receive.
            const ServerLockHold lock;
            times.lockWait += millisecondsSince(beforeLock);
            if (!ReadPort(times, buffer.data(), got))
                return false;
        }
        if (got > 0 && !Collect(std::span(buffer).first(got)))
            return false;
        return Drain();
    }

    // Under the lock: one read of the port and the bulk count that follows it.
    bool ReadPort(CycleTimes& times, BYTE* buffer, DWORD& got) {
        // Loaded once, so that the size, the log and the count of what remains all rest on the
        // same number, even if another thread changes it during the read.
        const DWORD bulk = m_params.dwCountBytesToReadFromDev.load();
        const DWORD size = ReadSize(bulk);
        const auto start = SteadyClock::now();
        if (bulk > 1 && !times.bulkStart)
            times.bulkStart = millisecondsSince(times.start);
        const bool ok = m_port.Read(kKtToSrvTag, "none", buffer, size, got);
        const unsigned took = millisecondsSince(start);
        times.reading += took;
        if (took > kLongRead.count())
            LogFormat(TRACE_DEBUG2, "%s: **** long read %u ****", kKtToSrvTag, took);
        if (!ok) {
            LogFormat(TRACE_ERROR, "%s: read failed, *** setting bForceExit true ***", kKtToSrvTag);
            // Ends the reading here, and RunCycle turns it into bEnd.
            m_params.bForceExit = 1;
            return false;
        }
        if (got == 0)
            LogFormat(TRACE_DEBUG2, "%s: bResult: %s  dwLn: %u pThreadParams->dwCountBytesToReadFromDev: %u",
                      kKtToSrvTag, "true", 0u, bulk);
        else if (bulk > 1)
            CountBulk(times, bulk, got, took);
        return true;
    }

    // Bulk reads are at most 2048 bytes, and never more than the collection has room for.
    DWORD ReadSize(DWORD bulk) const {
        DWORD size = 1;
        if (bulk > 1) {
            size = bulk;
            if (size > kLargestRead) {
                LogFormat(TRACE_WARNING, "%s: **** NEED BUFFER EXPANSION: %u ***", kKtToSrvTag, size);
                size = kLargestRead;
            }
        }
        // A count of 5000 is read as 2048 and 2048, which fills the collection and ends the cycle,
        // then as 904 in the next one, provided each read is full and none looks like the end of
        // an answer. Collect stops a cycle at 4096 bytes, so there is room for at least one byte
        // here.
        return std::min<DWORD>(size, static_cast<DWORD>(kCollectionSize - m_collected.size()));
    }

    void CountBulk(CycleTimes& times, DWORD bulk, DWORD got, unsigned took) {
        LogFormat(TRACE_DEBUG1, "%s: completed %u/%u bytes read in %u clocks", kKtToSrvTag, got, bulk, took);
        if (got < bulk) {
            m_params.dwCountBytesToReadFromDev = bulk - got;
            LogFormat(TRACE_DEBUG1, "%s: %u bytes remain", kKtToSrvTag, bulk - got);
            return;
        }
        // The value 1 stands for single-byte reading, the state between bulk reads.
        m_params.dwCountBytesToReadFromDev = 1;
        times.bulkEnd = millisecondsSince(times.start);
        LogFormat(TRACE_DEBUG1, "%s: now reading single bytes", kKtToSrvTag);
    }

    // Adds the bytes to the collection; false when the answer looks complete.
    bool Collect(std::span<const BYTE> bytes) {
        m_collected.insert(m_collected.end(), bytes.begin(), bytes.end());
        if (m_params.bSynchronizeEnd.load() != 0)
            m_collectedAfterEnd = true;
        bool more = true;
        // Tested first, because a refusal may come in place of a long answer; the count would then
        // wait for bytes that never arrive.
        if (isShortAnswer(m_collected)) {
            // A refusal never brings the rest of a long answer: stop waiting for it.
            m_params.dwCountBytesToReadFromDev = 1;
            g_dwExpectedAnswer = 0;
            more = false;
        } else if (g_dwExpectedAnswer.load() == 0) {
            // ReadPass calls this only with at least one byte, so the first exists. In single-byte
            // reading it is the newest byte, and a line feed or ANSWER_END closes the answer.
            more = bytes[0] != kEndOfLine && bytes[0] != ANSWER_END;
        } else {
            // With a known length, such as the one StartFrame sets for REQ_GET_DETAILS, an end
            // byte inside the answer does not stop the reading; the count does.
            more = CountDownExpectedAnswer(static_cast<DWORD>(bytes.size())) != 0;
        }
        return more && m_collected.size() < kCollectionSize;
    }

    // After the server's end a cycle makes a few one-second passes, then gives up what it holds.
    bool Drain() {
        if (m_params.bSynchronizeEnd.load() == 0) {
            std::this_thread::yield();
            return true;
        }
        // With three rounds, the first two passes return true and the third empties the collection
        // and stops. RunCycle then finds no rounds left and sets bEnd, so a silent device cannot
        // hold the thread. An answer completed earlier skips this and is sent.
        platform::clock().sleepFor(kEndRound);
        if (m_endRounds > 0)
            --m_endRounds;
        if (m_endRounds > 0)
            return true;
        m_collected.clear();
        return false;
    }

    void SendCollected() {
        if (m_collected.empty())
            return;
        LogFormat(TRACE_DEBUG2, "%s: start write loop {", kKtToSrvTag);
        const auto start = SteadyClock::now();
        const std::string logText = platform::formatString("%s: zorelo to ostrel", kKtToSrvTag);
        unsigned pieces = 0;
        std::size_t sent = 0;
        while (sent < m_collected.size()) {
            // An answer of 600 bytes goes out as 250, 250 and 100. The send puts the number really
            // sent into count, so a short one continues where it stopped.
            DWORD count = static_cast<DWORD>(std::min(kSendPiece, m_collected.size() - sent));
            // Taken anew for each piece, so that a long answer does not keep the other thread
            // waiting until its end.
            const ServerLockHold lock;
            if (!SocketSend(logText.c_str(), "none", m_params.sktServer, m_collected.data() + sent, count,
                            0)) {
                LogMessage("[KtToSrv] Send error", TRACE_ERROR);
                // The rest of the answer is given up, and the forwarding loop stops with this
                // thread.
                m_params.bEnd = 1;
                break;
            }
            sent += count;
            ++pieces;
        }
        LogFormat(TRACE_DEBUG1, "%s: exited write loop after %u loops %zu bytes %u clocks }", kKtToSrvTag,
                  pieces, sent, millisecondsSince(start));
    }

    void LogCycle(const CycleTimes& times, unsigned passes) const {
        const unsigned all = millisecondsSince(times.start);
        // The values are unsigned; the minimum keeps the difference from wrapping below 0.
        const unsigned post = all - std::min(all, times.lockWait + times.reading);
        LogFormat(TRACE_DEBUG2,
                  "%s: exited read loop, %zu bytes, %u loops, pre/read/post/all clocks: "
                  "%u/%u/%u/%u",
                  kKtToSrvTag, m_collected.size(), passes, times.lockWait, times.reading, post, all);
        // A cycle of 40 ms with a bulk read from 10 to 25 logs 10/15/15. If the bulk read is
        // unfinished its end is taken as 40, which gives 10/30/0, and without any bulk read the
        // line is 40/0/0.
        const unsigned bulkStart = times.bulkStart.value_or(all);
        const unsigned bulkEnd = std::max(times.bulkEnd.value_or(all), bulkStart);
        LogFormat(TRACE_DEBUG2, "%s: time before/during/after bulk read: %u/%u/%u", kKtToSrvTag, bulkStart,
                  bulkEnd - bulkStart, all - std::min(all, bulkEnd));
    }

    PassThroughParams& m_params;
    DevicePort m_port; // the handed-over port with the serial operations
    DWORD m_endRounds;
    std::vector<BYTE> m_collected;
    bool m_collectedAfterEnd = false; // bytes of this cycle came after the server's end
};

} // namespace

UINT KtToSrv(void* parameter) {
    auto* params = static_cast<PassThroughParams*>(parameter);
    if (params == nullptr) {
        LogMessage("KtToSrv supplied with NULL pParams", TRACE_ERROR);
        return 0;
    }
    // The relay keeps a reference to the parameters, so whoever starts the thread must keep them
    // alive until it has ended.
    Relay(*params).Run();
    return 0;
}
