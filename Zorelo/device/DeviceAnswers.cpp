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
#include <cstdarg>
#include <limits>
#include <string>

namespace {

constexpr int kWaitFailed = -1;
constexpr int kWaitTimeout = static_cast<int>(platform::WAIT_TIMEOUT);
constexpr auto kPollPause = std::chrono::milliseconds(100);
constexpr DWORD kSecondByteTimeout = 3;
constexpr DWORD kMaxErrorChars = 3;
constexpr int kMaxResidualAtPairs = 5;

bool isShortAnswerStart(BYTE b) {
    return b >= ANSWER_SHORT_B && b <= ANSWER_REFUSED_E;
}

// Bytes that begin a two-byte answer: the device types' answers and the short answers.
bool isStartClass(BYTE b) {
    return IsDeviceTypeAnswerByte(b) || isShortAnswerStart(b);
}

std::time_t now() {
    return platform::clock().now();
}

// The seconds left as a wait result: never one of the two failure codes,
// however long the time-out.
int secondsLeftResult(std::time_t left) {
    const std::time_t bounded = std::clamp<std::time_t>(left, 0, std::numeric_limits<int>::max());
    return bounded == kWaitTimeout ? kWaitTimeout - 1 : static_cast<int>(bounded);
}

std::string byteText(const BYTE* b) {
    std::string text;
    CUtilities::bytep2string(text, b);
    return text;
}

std::string joinTag(const char* logText, const char* tag) {
    return platform::formatString("%s:%s", logText ? logText : "", tag);
}

// One answer read with everything its phases share.
class AnswerReader {
public:
    AnswerReader(int severity, const char* logText, PortReadFunction read, HANDLE port, const char* portName,
                 AnswerReadState& state, DWORD timeout, BYTE* buffer, DWORD toRead, DWORD& bytesRead,
                 WORD category, BYTE expectedFirst, const RunFlag& canRun, ProgressCallback progress)
        : m_severity(severity), m_tag(joinTag(logText, "rdfd")), m_read(read), m_port(port),
          m_portName(portName ? portName : "none"), m_state(state), m_timeout(timeout), m_buffer(buffer),
          m_toRead(toRead), m_bytesRead(bytesRead), m_category(category), m_expectedFirst(expectedFirst),
          m_canRun(canRun), m_progress(progress) {}

    int run() {
        m_state.startTime = now();
        log(TRACE_DEBUG3, "%s: start {", m_tag.c_str());
        int result = READ_OK;
        for (bool again = true; again;) {
            waitForFirstByte();
            result = judgeFirstByte();
            again = false;
            if (result != READ_OK)
                break;
            if (m_toRead == 1) {
                log(TRACE_DEBUG3, "%s:51 dwToRead == 1", m_tag.c_str());
                result = readSecondByte(again);
            } else {
                log(TRACE_DEBUG3, "%s:89 dwToRead == %u", m_tag.c_str(), m_toRead);
                result = readBody();
            }
        }
        if (result == READ_ERROR_BREAK)
            LogMessage("READ_ERROR_BREAK IN ReadDataFromDev", TRACE_DEBUG3);
        log(TRACE_DEBUG3, "%s: end, returning: %d }", m_tag.c_str(), result);
        return result;
    }

    // Reads m_toRead bytes into target. A short answer (a one-byte first read
    // of 0xFF after FB..FE) ends the read early.
    int ReadBodyInto(BYTE* target, bool& shortAnswer, bool detectShortAnswer = true) {
        DWORD total = 0;
        std::time_t lastArrival = now();
        while (total < m_toRead) {
            DWORD got = 0;
            if (!m_read(m_tag.c_str(), m_port, m_portName, target + total, m_toRead - total, got, nullptr)) {
                report(EVENT_BODY_READ_FAILED, TRACE_ERROR, platform::lastError());
                return READ_ERROR_BREAK;
            }
            if (detectShortAnswer && total == 0 && got == 1 && target[0] == ANSWER_END &&
                isShortAnswerStart(m_buffer[0])) {
                shortAnswer = true;
                return READ_OK;
            }
            if (got > 0) {
                total += got;
                lastArrival = now();
                if (m_progress)
                    m_progress(static_cast<int>(static_cast<unsigned long long>(total) * 100 / m_toRead));
            }
            if (now() - lastArrival > static_cast<std::time_t>(m_timeout))
                return verdict(EVENT_NO_ANSWER, TRACE_WARNING);
        }
        return READ_OK;
    }

private:
    void log(int level, const char* format, ...) const __attribute__((format(printf, 3, 4))) {
        if (level > CurrentTraceLevel())
            return;
        va_list args;
        va_start(args, format);
        LogMessage(platform::formatStringV(format, args), level);
        va_end(args);
    }

    [[nodiscard]] bool timedOut() const {
        return now() - m_state.startTime > static_cast<std::time_t>(m_timeout);
    }

    void report(DeviceEvent event, int severity, DWORD errorCode = 0) const {
        ReportDeviceEvent(m_tag.c_str(), event, severity, m_category, m_portName, errorCode);
    }

    // What a time-out or the error character end with: send again while the
    // thread may run, else give up.
    int verdict(DeviceEvent event, int severity, const char* canLine = nullptr,
                const char* cannotLine = nullptr) const {
        const bool canRun = CanRun(m_canRun);
        if (canRun)
            report(event, severity);
        if (const char* line = canRun ? canLine : cannotLine)
            log(TRACE_DEBUG3, line, m_tag.c_str());
        return canRun ? READ_ERROR_CONTINUE : READ_ERROR_BREAK;
    }

    // Phase A: skips filler and counts error characters until a first byte comes.
    void waitForFirstByte() {
        do {
            m_state.waitResult = WaitForCharFromDev(m_severity, m_tag.c_str(), m_read, m_port, m_timeout,
                                                    m_expectedFirst, m_canRun, m_state.currentChar);
            m_state.lastByteTime = now();
            if (timedOut()) {
                log(TRACE_DEBUG3, "%s:12 timeout: %u secs (iWaitRet (%d) - ignored)", m_tag.c_str(),
                    m_timeout, m_state.waitResult);
                return;
            }
            if (m_state.currentChar == ANSWER_END) {
                log(TRACE_DEBUG3, "%s: currchar is g_bEOT, setting iWaitRet (%d)= WAIT_TIMEOUT??",
                    m_tag.c_str(), m_state.waitResult);
                m_state.waitResult = kWaitTimeout;
            }
            if (m_state.currentChar == ANSWER_ERROR) {
                log(TRACE_DEBUG3, "%s: currchar is g_bErr, inc dwErrCharCount %u", m_tag.c_str(),
                    m_state.errorCharCount);
                if (++m_state.errorCharCount >= kMaxErrorChars) {
                    log(TRACE_DEBUG1, "%s: dwErrCharCount exceeds 3 - breakout", m_tag.c_str());
                    return;
                }
            } else {
                log(TRACE_DEBUG3, "%s: resetting dwErrCharCount", m_tag.c_str());
                m_state.errorCharCount = 0;
            }
        } while (m_state.waitResult == kWaitTimeout);
    }

    // Phase B.
    int judgeFirstByte() {
        if (m_state.waitResult == kWaitFailed) {
            log(TRACE_DEBUG3, "%s:23 WAIT_FAILED", m_tag.c_str());
            const bool canRun = CanRun(m_canRun);
            if (canRun)
                report(EVENT_WAIT_FAILED, m_severity, platform::lastError());
            log(TRACE_DEBUG3, "%s:25 can run: <%s> setting READ_ERROR_BREAK", m_tag.c_str(),
                canRun ? "yes" : "no");
            return READ_ERROR_BREAK;
        }
        if (timedOut()) {
            log(TRACE_DEBUG3, "%s:32 timeout", m_tag.c_str());
            return verdict(EVENT_NO_ANSWER, TRACE_DEBUG3, "%s:36 Can run, setting READ_ERROR_CONTINUE",
                           "%s:34 Can not run, setting READ_ERROR_BREAK");
        }
        if (m_state.currentChar == ANSWER_ERROR) {
            log(TRACE_DEBUG3, "%s:42 bCurrChar == g_bErr", m_tag.c_str());
            return verdict(EVENT_ERROR_CHARACTER, TRACE_WARNING, "%s:46 Can run, setting READ_ERROR_CONTINUE",
                           "%s:44 Can not run, setting READ_ERROR_BREAK");
        }
        if (m_state.waitResult != kWaitTimeout) {
            log(TRACE_DEBUG3, "%s:49 iWaitRet != WAIT_TIMEOUT, setting bBuffer[0 ] = bCurrChar (0x%x)",
                m_tag.c_str(), m_state.currentChar);
            m_buffer[0] = m_state.currentChar;
        }
        return READ_OK;
    }

    // Phase C: the second byte of a two-byte answer. Sets restart when the
    // byte was bad data and the whole read is to begin again.
    int readSecondByte(bool& restart) {
        int atPairs = 0;
        bool badData = false;
        for (;;) {
            m_state.waitResult = WaitForCharFromDev(m_severity, m_tag.c_str(), m_read, m_port,
                                                    kSecondByteTimeout, 0, m_canRun, m_state.currentChar);
            log(TRACE_DEBUG3, "%s:52 WaitForCharFromDev returned %d, bCurrChar: 0x%x", m_tag.c_str(),
                m_state.waitResult, m_state.currentChar);
            if (isStartClass(m_state.currentChar)) {
                m_buffer[0] = m_state.currentChar;
                // A device that only ever sends start bytes must not hold the line for ever.
                if (timedOut())
                    break;
                continue;
            }
            if (m_state.waitResult != kWaitTimeout) {
                m_buffer[1] = m_state.currentChar;
                if (m_state.currentChar != ANSWER_END) {
                    if (m_buffer[0] == 'A' && m_buffer[1] == 'T') {
                        if (++atPairs <= kMaxResidualAtPairs)
                            continue;
                        log(TRACE_ERROR,
                            "%s:53 *** AT - device in boot or app mode. Reached Max Residual AT Count %d",
                            m_tag.c_str(), atPairs);
                        log(TRACE_WARNING, "%s:59 *** READ_ERROR_BREAK", m_tag.c_str());
                        return READ_ERROR_BREAK;
                    }
                    log(TRACE_ERROR,
                        "%s:54 *** BAD DATA - RESTARTING (but get two after normal download complete) ***: "
                        "0x%02x",
                        m_tag.c_str(), m_state.currentChar);
                    badData = true;
                    break;
                }
            }
            if (timedOut()) {
                log(TRACE_WARNING, "%s:56 *** TIMEOUT ***", m_tag.c_str());
                break;
            }
            m_state.errorCharCount = 0;
            if (m_state.waitResult != kWaitTimeout)
                break; // the 0xFF that ends the answer
        }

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
            restart = true;
            return READ_OK;
        }
        m_bytesRead = 1;
        return READ_OK;
    }

    // Phase D.
    int readBody() {
        bool shortAnswer = false;
        const int result = ReadBodyInto(m_buffer + 1, shortAnswer);
        if (result == READ_OK)
            m_bytesRead = shortAnswer ? 1 : m_toRead;
        return result;
    }

    int m_severity;
    std::string m_tag;
    PortReadFunction m_read;
    HANDLE m_port;
    const char* m_portName;
    AnswerReadState& m_state;
    DWORD m_timeout;
    BYTE* m_buffer;
    DWORD m_toRead;
    DWORD& m_bytesRead;
    WORD m_category;
    BYTE m_expectedFirst;
    const RunFlag& m_canRun;
    ProgressCallback m_progress;
};

} // namespace

int WaitForCharFromDev(int severity, const char* logText, PortReadFunction pReadFnc, HANDLE port,
                       DWORD timeoutSeconds, BYTE expected, const RunFlag& canRun, BYTE& lastByte,
                       const char* portName, bool* ring) {
    const std::string tag = joinTag(logText, "wfcfd");
    const std::time_t start = now();
    std::time_t lastRead = start;
    const auto timeout = static_cast<std::time_t>(timeoutSeconds);
    BYTE previous = 0;
    lastByte = 0;
    int result = 0;
    for (;;) {
        BYTE byte = 0;
        DWORD got = 0;
        if (!pReadFnc(tag.c_str(), port, portName ? portName : "none", &byte, 1, got, nullptr)) {
            LogMessage(platform::formatString("%s:10 pReadFnc failed", tag.c_str()), severity);
            result = kWaitFailed;
            break;
        }
        lastRead = now();
        if (got == 1) {
            if (portName && ring && byte == 'I' && previous == 'R')
                *ring = true;
            previous = byte;
            lastByte = byte;
        }
        platform::clock().sleepFor(kPollPause);
        if (expected == 0 || (got == 1 && byte == expected) || now() - start > timeout || !CanRun(canRun))
            break;
    }

    if (result != kWaitFailed) {
        if (!CanRun(canRun)) {
            result = kWaitFailed;
            LogMessage(platform::formatString("%s:30 rc not WAIT_FAILED but can't run so setting WAIT_FAILED",
                                              tag.c_str()),
                       TRACE_DEBUG1);
        } else if (lastRead - start > timeout) {
            result = kWaitTimeout;
            LogMessage(platform::formatString("%s:20 rc = WAIT_TIMEOUT", tag.c_str()), TRACE_DEBUG3);
        } else {
            result = secondsLeftResult(timeout - (lastRead - start));
        }
    }
    if (CurrentTraceLevel() >= TRACE_DEBUG3)
        LogMessage(platform::formatString("%s: wait: %s got: %s (rc: %d, dwTimeOut: %u)", tag.c_str(),
                                          byteText(&expected).c_str(), byteText(&lastByte).c_str(), result,
                                          timeoutSeconds),
                   TRACE_DEBUG3);
    return result;
}

int ReadDataFromDev(int severity, const char* logText, PortReadFunction pReadFnc, HANDLE port,
                    const char* portName, AnswerReadState& state, DWORD timeoutSeconds, BYTE* buffer,
                    DWORD toRead, DWORD& bytesRead, WORD category, BYTE expectedFirst, const RunFlag& canRun,
                    ProgressCallback progress) {
    AnswerReader reader(severity, logText, pReadFnc, port, portName, state, timeoutSeconds, buffer, toRead,
                        bytesRead, category, expectedFirst, canRun, progress);
    return reader.run();
}

int ReadAnswerBody(const char* logText, PortReadFunction pReadFnc, HANDLE port, const char* portName,
                   DWORD timeoutSeconds, BYTE* buffer, DWORD count, WORD category, const RunFlag& canRun,
                   ProgressCallback progress) {
    AnswerReadState state;
    DWORD unusedBytesRead = 0;
    BYTE noStart = 0;
    AnswerReader reader(TRACE_WARNING, logText, pReadFnc, port, portName, state, timeoutSeconds, &noStart,
                        count, unusedBytesRead, category, 0, canRun, progress);
    bool shortAnswer = false;
    return reader.ReadBodyInto(buffer, shortAnswer, false);
}
