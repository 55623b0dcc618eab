/*
 * Polls the port for single characters and assembles device answers from them under a time-out.
 * ReadDataFromDev runs an AnswerReader, which waits for a first byte, judges it, and then reads
 * either the one closing byte or a longer body. ReadAnswerBody uses the same body loop without the
 * first-byte phases. The phases hand over through the caller's AnswerReadState, where the last
 * wait result and character are kept. Times are whole seconds compared with "greater than", so a
 * time-out of 1 is over once the clock has moved on by 2.
 */
#include "Zorelo/device/DeviceAnswers.h"

#include "Varlok/CUtilities.h"
#include "Zorelo/device/DeviceEvents.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace {

constexpr int kWaitFailed = -1;
constexpr int kWaitTimeout = static_cast<int>(platform::WAIT_TIMEOUT);
// Slept after each successful read in WaitForCharFromDev, even when the byte has arrived, so
// skipping ten bytes takes at least a second.
constexpr auto kPollPause = std::chrono::milliseconds(100);
constexpr DWORD kSecondByteTimeout = 3;
constexpr DWORD kMaxErrorChars = 3;
// Five pairs are passed over; the sixth ends the read.
constexpr int kMaxResidualAtPairs = 5;

bool isShortAnswerStart(BYTE b) {
    return b >= ANSWER_SHORT_B && b <= ANSWER_REFUSED_E;
}

// Bytes that begin a two-byte answer: the device types' answers and the short answers.
bool isStartClass(BYTE b) {
    return IsDeviceTypeAnswerByte(b) || isShortAnswerStart(b);
}

// The seconds left as a wait result: never one of the two failure codes,
// however long the time-out.
int secondsLeftResult(std::time_t left) {
    // Clamping comes before the cast so that a very long time-out can't turn into a negative int
    // such as -1. With 300 seconds allowed and 42 used, 258 are left, and the next line returns
    // 257.
    const std::time_t bounded = std::clamp<std::time_t>(left, 0, std::numeric_limits<int>::max());
    return bounded == kWaitTimeout ? kWaitTimeout - 1 : static_cast<int>(bounded);
}

std::string byteText(const BYTE* b) {
    std::string text;
    CUtilities::bytep2string(text, b);
    return text;
}

// Tags nest as calls go deeper: a request logged as "X" reads under "X:rdfd" and waits under
// "X:rdfd:wfcfd". A null logText counts as empty.
std::string joinTag(const char* logText, const char* tag) {
    return platform::formatString("%s:%s", logText ? logText : "", tag);
}

// One answer read with everything its phases share.
class AnswerReader {
public:
    // The reader keeps references to the context, the state and bytesRead, so they must outlive
    // it. context.canRun is dereferenced here and must not be null.
    AnswerReader(const ReadContext& context, AnswerReadState& state, BYTE* buffer, DWORD toRead,
                 DWORD& bytesRead)
        : m_context(context), m_tag(joinTag(context.logText, "rdfd")),
          m_portName(context.portName ? context.portName : "none"), m_canRun(*context.canRun), m_state(state),
          m_buffer(buffer), m_toRead(toRead), m_bytesRead(bytesRead) {}

    int run() {
        // Set once, outside the loop: a restart after bad data goes on using the same deadline, so
        // a stream of bad bytes can't prolong the read without end.
        m_state.startTime = platform::clock().now();
        LogFormat(TRACE_DEBUG3, "%s: start {", m_tag.c_str());
        int result = READ_OK;
        for (bool again = true; again;) {
            waitForFirstByte();
            result = judgeFirstByte();
            again = false;
            if (result != READ_OK)
                break;
            // With one byte to read, the answer is a start byte and its closing 0xFF, and
            // readSecondByte may ask for another round through again. The longer form never
            // restarts.
            if (m_toRead == 1) {
                LogFormat(TRACE_DEBUG3, "%s:51 dwToRead == 1", m_tag.c_str());
                result = readSecondByte(again);
            } else {
                LogFormat(TRACE_DEBUG3, "%s:89 dwToRead == %u", m_tag.c_str(), m_toRead);
                result = readBody();
            }
        }
        if (result == READ_ERROR_BREAK)
            LogMessage("READ_ERROR_BREAK IN ReadDataFromDev", TRACE_DEBUG3);
        LogFormat(TRACE_DEBUG3, "%s: end, returning: %d }", m_tag.c_str(), result);
        return result;
    }

    // Reads m_toRead bytes into target. A short answer (a one-byte first read
    // of 0xFF after FB..FE) ends the read early.
    int ReadBodyInto(BYTE* target, bool& shortAnswer, bool detectShortAnswer = true) {
        // The limit here is silence, not total time: lastArrival moves with each chunk, so a long
        // transfer may far exceed the time-out as long as no gap does. The run flag is looked at
        // only in verdict, so a stop doesn't interrupt a body that keeps arriving.
        DWORD total = 0;
        std::time_t lastArrival = platform::clock().now();
        while (total < m_toRead) {
            DWORD got = 0;
            if (!m_context.port.Read(m_tag.c_str(), m_portName, target + total, m_toRead - total, got)) {
                report(EVENT_BODY_READ_FAILED, TRACE_ERROR, platform::lastError());
                return READ_ERROR_BREAK;
            }
            // The 0xFF must come alone in the first read. If it arrives together with further
            // bytes, or after some body bytes, it is data. For example, FC followed by a lone FF
            // ends a 10-byte read at once.
            if (detectShortAnswer && total == 0 && got == 1 && target[0] == ANSWER_END &&
                isShortAnswerStart(m_buffer[0])) {
                shortAnswer = true;
                return READ_OK;
            }
            if (got > 0) {
                total += got;
                lastArrival = platform::clock().now();
                // The product is widened to 64 bits because total * 100 would overflow a DWORD
                // from about 43 million bytes. With 3 of 8 bytes read the callback gets 37.
                // m_toRead can't be 0 inside this loop.
                if (m_context.progress)
                    m_context.progress(
                        static_cast<int>(static_cast<unsigned long long>(total) * 100 / m_toRead));
            }
            if (platform::clock().now() - lastArrival > static_cast<std::time_t>(m_context.timeout))
                return verdict(EVENT_NO_ANSWER, TRACE_WARNING);
        }
        return READ_OK;
    }

private:
    [[nodiscard]] bool timedOut() const {
        return platform::clock().now() - m_state.startTime > static_cast<std::time_t>(m_context.timeout);
    }

    void report(DeviceEvent event, int severity, DWORD errorCode = 0) const {
        ReportDeviceEvent(m_tag.c_str(), event, severity, m_context.category, m_portName, errorCode);
    }

    // What a time-out or the error character end with: send again while the
    // thread may run, else give up.
    int verdict(DeviceEvent event, int severity, const char* canLine = nullptr,
                const char* cannotLine = nullptr) const {
        // The flag is read once so that the event, the log line and the result agree even if a
        // stop comes in between.
        const bool canRun = CanRun(m_canRun);
        if (canRun)
            report(event, severity);
        if (const char* line = canRun ? canLine : cannotLine)
            LogFormat(TRACE_DEBUG3, "%s%s", m_tag.c_str(), line);
        return canRun ? READ_ERROR_CONTINUE : READ_ERROR_BREAK;
    }

    // Phase A: skips filler and counts error characters until a first byte comes.
    void waitForFirstByte() {
        do {
            m_state.waitResult =
                WaitForCharFromDev(m_context.severity, m_tag.c_str(), m_context.port, m_context.timeout,
                                   m_context.expectedFirst, m_canRun, m_state.currentChar);
            m_state.lastByteTime = platform::clock().now();
            // This test comes before the byte is looked at, so a byte that arrives too late is
            // dropped, and judgeFirstByte turns the same condition into a result. It also ends the
            // loop for a device that sends nothing but 0xFF.
            if (timedOut()) {
                LogFormat(TRACE_DEBUG3, "%s:12 timeout: %u secs (iWaitRet (%d) - ignored)", m_tag.c_str(),
                          m_context.timeout, m_state.waitResult);
                return;
            }
            // A leading 0xFF is filler. Giving it the time-out code makes the loop condition ask
            // for another byte, although no time has run out.
            if (m_state.currentChar == ANSWER_END) {
                LogFormat(TRACE_DEBUG3, "%s: currchar is g_bEOT, setting iWaitRet (%d)= WAIT_TIMEOUT??",
                          m_tag.c_str(), m_state.waitResult);
                m_state.waitResult = kWaitTimeout;
            }
            if (m_state.currentChar == ANSWER_ERROR) {
                LogFormat(TRACE_DEBUG3, "%s: currchar is g_bErr, inc dwErrCharCount %u", m_tag.c_str(),
                          m_state.errorCharCount);
                if (++m_state.errorCharCount >= kMaxErrorChars) {
                    LogFormat(TRACE_DEBUG1, "%s: dwErrCharCount exceeds 3 - breakout", m_tag.c_str());
                    return;
                }
            } else {
                LogFormat(TRACE_DEBUG3, "%s: resetting dwErrCharCount", m_tag.c_str());
                m_state.errorCharCount = 0;
            }
        } while (m_state.waitResult == kWaitTimeout);
    }

    // Phase B.
    int judgeFirstByte() {
        // The checks go from strongest to weakest: failed wait, time-out, error character, usable
        // byte. WaitForCharFromDev also returns the failure code when the thread has to stop, so
        // the run flag separates a port failure, which is reported, from a stop, which is not.
        // Both give up without a retry.
        if (m_state.waitResult == kWaitFailed) {
            LogFormat(TRACE_DEBUG3, "%s:23 WAIT_FAILED", m_tag.c_str());
            const bool canRun = CanRun(m_canRun);
            if (canRun)
                report(EVENT_WAIT_FAILED, m_context.severity, platform::lastError());
            LogFormat(TRACE_DEBUG3, "%s:25 can run: <%s> setting READ_ERROR_BREAK", m_tag.c_str(),
                      canRun ? "yes" : "no");
            return READ_ERROR_BREAK;
        }
        if (timedOut()) {
            LogFormat(TRACE_DEBUG3, "%s:32 timeout", m_tag.c_str());
            return verdict(EVENT_NO_ANSWER, TRACE_DEBUG3, ":36 Can run, setting READ_ERROR_CONTINUE",
                           ":34 Can not run, setting READ_ERROR_BREAK");
        }
        if (m_state.currentChar == ANSWER_ERROR) {
            LogFormat(TRACE_DEBUG3, "%s:42 bCurrChar == g_bErr", m_tag.c_str());
            return verdict(EVENT_ERROR_CHARACTER, TRACE_WARNING, ":46 Can run, setting READ_ERROR_CONTINUE",
                           ":44 Can not run, setting READ_ERROR_BREAK");
        }
        if (m_state.waitResult != kWaitTimeout) {
            LogFormat(TRACE_DEBUG3, "%s:49 iWaitRet != WAIT_TIMEOUT, setting bBuffer[0 ] = bCurrChar (0x%x)",
                      m_tag.c_str(), m_state.currentChar);
            m_buffer[0] = m_state.currentChar;
        }
        return READ_OK;
    }

    // Phase C: the second byte of a two-byte answer. Sets restart when the
    // byte was bad data and the whole read is to begin again.
    int readSecondByte(bool& restart) {
        // Local to this call, so a restarted read counts its pairs from zero again.
        int atPairs = 0;
        bool badData = false;
        for (;;) {
            // The 3 seconds bound one wait, while timedOut bounds the whole answer. If the context
            // allows longer, a wait that ran out is simply repeated.
            m_state.waitResult = WaitForCharFromDev(m_context.severity, m_tag.c_str(), m_context.port,
                                                    kSecondByteTimeout, 0, m_canRun, m_state.currentChar);
            LogFormat(TRACE_DEBUG3, "%s:52 WaitForCharFromDev returned %d, bCurrChar: 0x%x", m_tag.c_str(),
                      m_state.waitResult, m_state.currentChar);
            if (isStartClass(m_state.currentChar)) {
                // A newer start byte replaces the earlier one: FB FE FF is taken as the answer FE
                // FF.
                m_buffer[0] = m_state.currentChar;
                // A device that only ever sends start bytes must not hold the line for ever.
                if (timedOut())
                    break;
                continue;
            }
            if (m_state.waitResult != kWaitTimeout) {
                m_buffer[1] = m_state.currentChar;
                if (m_state.currentChar != ANSWER_END) {
                    // Here the wait goes on instead of restarting the read, until the pair limit
                    // is exceeded.
                    if (m_buffer[0] == 'A' && m_buffer[1] == 'T') {
                        if (++atPairs <= kMaxResidualAtPairs)
                            continue;
                        LogFormat(
                            TRACE_ERROR,
                            "%s:53 *** AT - device in boot or app mode. Reached Max Residual AT Count %d",
                            m_tag.c_str(), atPairs);
                        LogFormat(TRACE_WARNING, "%s:59 *** READ_ERROR_BREAK", m_tag.c_str());
                        return READ_ERROR_BREAK;
                    }
                    LogFormat(
                        TRACE_ERROR,
                        "%s:54 *** BAD DATA - RESTARTING (but get two after normal download complete) ***: "
                        "0x%02x",
                        m_tag.c_str(), m_state.currentChar);
                    badData = true;
                    break;
                }
            }
            if (timedOut()) {
                LogFormat(TRACE_WARNING, "%s:56 *** TIMEOUT ***", m_tag.c_str());
                break;
            }
            m_state.errorCharCount = 0;
            if (m_state.waitResult != kWaitTimeout)
                break; // the 0xFF that ends the answer
        }

        // The order of these checks matters. A failed wait or an error character can also have
        // passed through the bad-data branch above, so both are judged before badData; otherwise
        // they would cause a restart instead of ending the read.
        if (m_state.waitResult == kWaitFailed) {
            if (CanRun(m_canRun))
                report(EVENT_WAIT_FAILED, TRACE_ERROR, platform::lastError());
            return READ_ERROR_BREAK;
        }
        if (timedOut())
            return verdict(EVENT_NO_ANSWER, TRACE_WARNING);
        if (m_state.currentChar == ANSWER_ERROR)
            return verdict(EVENT_ERROR_CHARACTER, TRACE_WARNING);
        if (badData) {
            // READ_OK is returned with restart set because run leaves its loop on any other
            // result.
            restart = true;
            return READ_OK;
        }
        // The start byte isn't counted: buffer[0] holds it, buffer[1] the closing 0xFF, and the
        // count is 1.
        m_bytesRead = 1;
        return READ_OK;
    }

    // Phase D.
    int readBody() {
        bool shortAnswer = false;
        // The body goes behind the start byte already stored in m_buffer[0]. bytesRead is written
        // only on success, so after a failure the caller finds its old value there.
        const int result = ReadBodyInto(m_buffer + 1, shortAnswer);
        if (result == READ_OK)
            m_bytesRead = shortAnswer ? 1 : m_toRead;
        return result;
    }

    const ReadContext& m_context;
    std::string m_tag;
    const char* m_portName;
    const RunFlag& m_canRun;
    AnswerReadState& m_state;
    // Needs room for m_toRead + 1 bytes when run is used: the start byte and what follows it.
    BYTE* m_buffer;
    DWORD m_toRead;
    DWORD& m_bytesRead;
};

} // namespace

int WaitForCharFromDev(int severity, const char* logText, const DevicePort& port, DWORD timeoutSeconds,
                       BYTE expected, const RunFlag& canRun, BYTE& lastByte, const char* portName,
                       bool* ring) {
    const std::string tag = joinTag(logText, "wfcfd");
    const std::time_t start = platform::clock().now();
    // Moves with each successful read, including one that brings no byte, so it marks the last
    // poll rather than the last arrival.
    std::time_t lastRead = start;
    const auto timeout = static_cast<std::time_t>(timeoutSeconds);
    BYTE previous = 0;
    lastByte = 0;
    int result = 0;
    for (;;) {
        BYTE byte = 0;
        DWORD got = 0;
        if (!port.Read(tag.c_str(), portName ? portName : "none", &byte, 1, got)) {
            LogFormat(severity, "%s:10 pReadFnc failed", tag.c_str());
            result = kWaitFailed;
            break;
        }
        lastRead = platform::clock().now();
        if (got == 1) {
            // previous changes only when a byte arrives, so an empty read between 'R' and 'I'
            // doesn't break the pair. The flag is only ever set here; clearing it is up to the
            // caller.
            if (portName && ring && byte == 'I' && previous == 'R')
                *ring = true;
            previous = byte;
            lastByte = byte;
        }
        platform::clock().sleepFor(kPollPause);
        // With expected 0 the loop ends after a single read. Otherwise bytes other than the
        // expected one are consumed and lost, except that the latest stays in lastByte.
        if (expected == 0 || (got == 1 && byte == expected) || platform::clock().now() - start > timeout ||
            !CanRun(canRun))
            break;
    }

    if (result != kWaitFailed) {
        // A stop overrides even a byte that was found, though lastByte still holds it.
        if (!CanRun(canRun)) {
            result = kWaitFailed;
            LogFormat(TRACE_DEBUG1, "%s:30 rc not WAIT_FAILED but can't run so setting WAIT_FAILED",
                      tag.c_str());
        } else if (lastRead - start > timeout) {
            // Judged by the last read, not by the current time. With a time-out of 2, a last read
            // at second 2 followed by a pause into second 3 ends the loop but returns 0 seconds
            // left, not 258. That is why AnswerReader checks its own deadline as well.
            result = kWaitTimeout;
            LogFormat(TRACE_DEBUG3, "%s:20 rc = WAIT_TIMEOUT", tag.c_str());
        } else {
            result = secondsLeftResult(timeout - (lastRead - start));
        }
    }
    // The level is tested first so that the two byte texts aren't built on each call when nobody
    // logs them.
    if (CurrentTraceLevel() >= TRACE_DEBUG3)
        LogFormat(TRACE_DEBUG3, "%s: wait: %s got: %s (rc: %d, dwTimeOut: %u)", tag.c_str(),
                  byteText(&expected).c_str(), byteText(&lastByte).c_str(), result, timeoutSeconds);
    return result;
}

int ReadDataFromDev(const ReadContext& context, AnswerReadState& state, BYTE* buffer, DWORD toRead,
                    DWORD& bytesRead) {
    // buffer must hold toRead + 1 bytes.
    return AnswerReader(context, state, buffer, toRead, bytesRead).run();
}

int ReadAnswerBody(const ReadContext& context, BYTE* buffer, DWORD count) {
    // startTime stays 0 here, which does no harm because ReadBodyInto measures silence from its
    // own lastArrival and never calls timedOut.
    AnswerReadState state;
    DWORD unusedBytesRead = 0;
    // Stands in for the start byte the reader expects; the body goes straight to buffer[0].
    // Passing false below keeps a lone 0xFF at the beginning as ordinary data.
    BYTE noStart = 0;
    AnswerReader reader(context, state, &noStart, count, unusedBytesRead);
    bool shortAnswer = false;
    return reader.ReadBodyInto(buffer, shortAnswer, false);
}
