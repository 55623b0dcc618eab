/*
 * Sends a request frame to the device and waits for the answer, repeating the pair until it
 * succeeds, fails for good or has used up RetryCount() attempts. A public sender builds an
 * Exchange, which keeps the frame, log tag, start time and attempt count, and passes it to a loop
 * for an acknowledgement, an answer of known length or one whose header tells its length. After
 * each write and read the loop decides between returning and trying again. The overall time-out
 * counts from the building of the Exchange, so it spans all attempts, and it is checked only after
 * a successful read.
 */
#include "Zorelo/device/CommandSenders.h"

#include "Zorelo/device/DeviceEvents.h"
#include "Zorelo/frames/Checksum.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "platform/LittleEndian.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr size_t kHeaderBufferSize = 255;
constexpr size_t kHeaderFillerBytes = 13;
// The length of such an answer lies in bytes 6 and 7, beyond the four bytes read first.
constexpr DWORD kType4LongHeaderRest = 9;
// How long a late answer to the previous attempt is given to arrive before
// it is dropped, so that it is not read as the answer to the next one.
constexpr std::chrono::milliseconds kLateAnswerWait{100};

bool checksumMatches(const BYTE* answer, size_t total) {
    // start byte, body, checksum (2), 0xFF
    const std::span<const BYTE> bytes(answer, total);
    // The sum leaves out the start byte and the end byte. For a total of 13 it covers bytes 1 to 9
    // and is compared with bytes 10 and 11. The test for 4 comes first because the unsigned
    // subtractions would wrap on less.
    return total >= 4 && ReadLe16(bytes, total - 3) == Checksum(bytes.subspan(1, total - 4));
}

// The steps every pattern marks at level 6, after its tag.
enum Step : int {
    STEP_START = 10,
    STEP_WRITE = 20,
    STEP_ANSWER_READ = 30,
    STEP_ANSWER_LENGTH = 40,
    STEP_BODY_READ = 50,
    STEP_RESULT = 90,
};

// One request exchange's shared steps.
class Exchange {
public:
    // The frame and the context are not copied, so both must outlive the Exchange. The clock
    // starts here, before the first write.
    Exchange(const char* tag, std::span<const BYTE> frame, const SendContext& context)
        : m_tag(platform::formatString("%s:%s", context.logText, tag)), m_frame(frame), m_context(context),
          m_start(platform::clock().now()) {
        mark(STEP_START, platform::formatString("%zu bytes, %d attempts", frame.size(), RetryCount()));
    }

    [[nodiscard]] const std::string& tag() const { return m_tag; }

    void mark(Step step, const std::string& text) const {
        LogFormat(TRACE_DEBUG3, "%s:%d %s", m_tag.c_str(), static_cast<int>(step), text.c_str());
    }

    // The pattern's result, marked as its last step.
    template <typename Result> Result finish(Result result) const {
        mark(STEP_RESULT, platform::formatString("returning %d", static_cast<int>(result)));
        return result;
    }

    // The first call writes at once; later calls are repeats and first clear what the previous
    // attempt may still bring in. A short write counts as a failure, and the loops end on a failed
    // write instead of repeating it.
    [[nodiscard]] bool write() {
        if (m_attempts++ > 0)
            dropLateAnswer();
        mark(STEP_WRITE, platform::formatString("attempt %d", m_attempts));
        DWORD written = 0;
        if (!m_context.port.Write(m_tag.c_str(), m_context.portName, m_frame.data(),
                                  static_cast<DWORD>(m_frame.size()), written) ||
            written != m_frame.size()) {
            report(EVENT_WRITE_FAILED, TRACE_ERROR, platform::lastError());
            return false;
        }
        return true;
    }

    // bytesRead leaves out the first byte of the answer, so the buffer must have room for toRead +
    // 1 bytes.
    int read(int severity, BYTE* buffer, DWORD toRead, DWORD& bytesRead, BYTE expectedFirst) const {
        AnswerReadState state;
        const int rc = ReadDataFromDev(m_context.Answer(m_tag.c_str(), severity, expectedFirst), state,
                                       buffer, toRead, bytesRead);
        mark(STEP_ANSWER_READ, platform::formatString("ReadDataFromDev: %d, %u bytes after the first", rc,
                                                      rc == READ_OK ? bytesRead : 0u));
        return rc;
    }

    // Reads bytes of the answer after its first ones, marked as the step given.
    int readMore(Step step, BYTE* buffer, DWORD count, ProgressCallback progress) const {
        const int rc =
            ReadAnswerBody(m_context.Answer(m_tag.c_str(), TRACE_WARNING, 0, progress), buffer, count);
        mark(step, platform::formatString("ReadAnswerBody of %u bytes: %d", count, rc));
        return rc;
    }

    // Reports the overall time-out when it has passed.
    [[nodiscard]] bool overallTimeoutPassed() const {
        // Reaching the limit is not yet passing it: with a limit of 30, a difference of 30 goes on
        // and 31 ends the exchange.
        if (platform::clock().now() - m_start <= static_cast<std::time_t>(m_context.overallTimeout))
            return false;
        report(EVENT_OVERALL_TIMEOUT, TRACE_WARNING, platform::lastError());
        return true;
    }

    // Reports FD FF and FE FF; true when the answer was one of them.
    [[nodiscard]] bool refused(const BYTE* answer, DWORD bytesAfterStart) const {
        // A refusal is exactly two bytes long. A longer answer that happens to begin with the same
        // byte is left for the caller to judge.
        if (bytesAfterStart != 1 || answer[1] != ANSWER_END)
            return false;
        if (answer[0] == ANSWER_REFUSED_D)
            report(EVENT_REFUSED_FD, TRACE_WARNING);
        else if (answer[0] == ANSWER_REFUSED_E)
            report(EVENT_REFUSED_FE, TRACE_WARNING);
        else
            return false;
        return true;
    }

    void report(DeviceEvent event, int severity, DWORD errorCode = 0) const {
        ReportDeviceEvent(m_tag.c_str(), event, severity, m_context.category, m_context.portName, errorCode,
                          m_frame);
    }

    void log(int level, const std::string& text) const { LogMessage(m_tag + text, level); }

private:
    void dropLateAnswer() const {
        // Without a purge function the wait would gain nothing, so it is skipped as well.
        if (m_context.port.functions.pPurgeFnc == nullptr)
            return;
        platform::clock().sleepFor(kLateAnswerWait);
        if (m_context.port.Purge(m_tag.c_str()))
            log(TRACE_DEBUG3, ": late answer of the previous attempt dropped");
    }

    std::string m_tag;
    std::span<const BYTE> m_frame;
    const SendContext& m_context;
    std::time_t m_start;
    int m_attempts = 0;
};

// The two fields answer different questions: scwa returns the first, scwa2 the second. An error
// character sets acknowledged and still has a status of its own.
struct AckOutcome {
    bool acknowledged = false;
    int status = ACK_OTHER;
};

AckOutcome sendAndAwaitAck(Exchange& exchange, DWORD deviceType, const SendContext& context,
                           bool reportInformation) {
    // A device type without a known acknowledgement is turned away before anything is written.
    const auto ack = AcknowledgementOf(deviceType);
    if (!ack) {
        LogFormat(TRACE_ERROR, "%s: Bad deviceID 0x%x", exchange.tag().c_str(), deviceType);
        return {};
    }
    AckOutcome outcome;
    // Without a write function the loop is never entered, and the result is "not acknowledged"
    // with ACK_OTHER.
    for (int attempt = 0; context.port.functions.pWriteFnc && attempt < RetryCount(); ++attempt) {
        // A failed write forgets an earlier refusal, whereas READ_ERROR_BREAK below keeps it:
        // after FD FF on the first attempt, the second ends with ACK_OTHER in the one case and
        // ACK_REFUSED_FD in the other.
        if (!exchange.write())
            return {false, ACK_OTHER};
        if (reportInformation)
            exchange.report(EVENT_REQUEST_WRITTEN, TRACE_DEBUG3);
        // Zeroed for each attempt, so that an end byte from the previous answer cannot complete a
        // new one.
        std::array<BYTE, 2> answer{};
        DWORD bytesRead = 0;
        const int rc = exchange.read(TRACE_DEBUG4, answer.data(), 1, bytesRead, 0);
        if (rc == READ_ERROR_CONTINUE) {
            exchange.log(TRACE_DEBUG3, ": READ_ERROR_CONTINUE after ReadDataFromDev");
            continue;
        }
        if (rc == READ_ERROR_BREAK) {
            exchange.log(TRACE_DEBUG3, ": READ_ERROR_BREAK after ReadDataFromDev");
            return {false, outcome.status};
        }
        if (reportInformation)
            exchange.report(EVENT_ANSWER_READ, TRACE_DEBUG3);
        // Comes before the answer is judged: even the right acknowledgement counts as a time-out
        // when it is too late.
        if (exchange.overallTimeoutPassed())
            return {false, ACK_OVERALL_TIMEOUT};
        // A refusal does not end the loop. Its status is only remembered, and the last attempt
        // decides: FD FF followed by FE FF gives ACK_REFUSED_FE.
        if (exchange.refused(answer.data(), bytesRead)) {
            outcome.status = answer[0] == ANSWER_REFUSED_D ? ACK_REFUSED_FD : ACK_REFUSED_FE;
            continue;
        }
        // The error character ends the loop as an acknowledgement, so scwa returns true for it;
        // only the status of scwa2 tells it apart.
        if (answer[0] == ANSWER_ERROR && answer[1] == ANSWER_END)
            return {true, ACK_ERROR_CHARACTER};
        if (bytesRead == 1 && answer[0] == *ack && answer[1] == ANSWER_END)
            return {true, ACK_EXPECTED};
        exchange.report(EVENT_UNEXPECTED_ANSWER, TRACE_WARNING);
        outcome.status = ACK_OTHER;
    }
    return outcome;
}

// The total length of a variable-length answer from its header; 0 for an
// answer without data, nothing for a header that cannot be read.
struct AnswerSize {
    bool readable = false;
    DWORD total = 0;
    DWORD limit = kMaxShortFormAnswer;
};

AnswerSize sizeFromHeader(std::span<const BYTE> header) {
    switch (header[0]) {
    case 4:
        // The second byte selects the form of a type 4 answer: 2 has a fixed length, 4 has no
        // data, and 1 and 3 carry a count of two-byte units. A count of 10 gives 2 * 10 + 9 = 29
        // bytes.
        if (header[1] == 2)
            return {true, 13};
        if (header[1] == 4)
            return {true, 0};
        if (header[1] == 1 || header[1] == 3)
            return {true, 2 * DWORD{ReadLe16(header, 6)} + 9};
        break;
    case 10: {
        // This type counts single bytes in four bytes, and has a limit of its own: a value of 100
        // gives 102 bytes in all.
        const DWORD value = ReadLe32(header, 1);
        return {true, value == 0 ? 0 : value + 2, kMaxMileageAnswer};
    }
    default:
        break;
    }
    // The remaining types count two-byte units: 50 gives 2 * 50 + 2 = 102 bytes. Zero is kept
    // apart, as it would otherwise come out as 2.
    const DWORD value = ReadLe16(header, 1);
    return {true, value == 0 ? 0 : 2 * value + 2};
}

bool carriesData(BYTE type) {
    return type == 4 || type == 9 || type == 10;
}

// length changes its meaning on the way: it comes in as the whole answer with its start byte and
// goes out as the bytes after that one, so 20 becomes 19. It is left as it was on failure. The
// buffer must hold the whole answer.
bool retrieveCheckedAnswer(Exchange& exchange, BYTE* answer, DWORD& length, BYTE expectedStart) {
    const DWORD total = length;
    if (total < 2)
        return false;
    for (int attempt = 0; attempt < RetryCount(); ++attempt) {
        if (!exchange.write())
            return false;
        exchange.report(EVENT_REQUEST_WRITTEN, TRACE_DEBUG3);
        DWORD bytesRead = 0;
        const int rc = exchange.read(TRACE_DEBUG3, answer, total - 1, bytesRead, expectedStart);
        if (rc == READ_ERROR_CONTINUE)
            continue;
        if (rc == READ_ERROR_BREAK)
            return false;
        exchange.report(EVENT_ANSWER_READ, TRACE_DEBUG3);
        if (exchange.overallTimeoutPassed())
            return false;
        if (exchange.refused(answer, bytesRead))
            continue;
        // An expectedStart of 0 accepts any first byte, but the number of bytes must still be
        // exact.
        if (bytesRead != total - 1 || (expectedStart != 0 && answer[0] != expectedStart)) {
            exchange.report(EVENT_UNEXPECTED_ANSWER, TRACE_WARNING);
            continue;
        }
        // Answers of two or three bytes have no room for a checksum between start and end, so they
        // are accepted without one.
        if (bytesRead > 2 && !checksumMatches(answer, total)) {
            exchange.report(EVENT_CHECKSUM_MISMATCH, TRACE_WARNING);
            continue;
        }
        length = bytesRead;
        return true;
    }
    return false;
}

bool retrieveVariableLengthAnswer(Exchange& exchange, std::span<const BYTE> frame, std::vector<BYTE>& answer,
                                  BYTE expectedType, ProgressCallback progress) {
    // Emptied first, and again on each failure after the header has been stored, so a false result
    // always comes with an empty answer.
    answer.clear();
    const bool mileage = frame.size() > 0 && (frame[0] & REQ_CODE_MASK) == REQ_GET_MILEAGE_DATA;
    // The mileage header has a four-byte length after its type and the others a two-byte one; each
    // read takes one byte more than that.
    const DWORD headerRest = mileage ? 5 : 3;

    for (int attempt = 0; attempt < RetryCount(); ++attempt) {
        if (!exchange.write())
            return false;
        exchange.report(EVENT_REQUEST_WRITTEN, TRACE_DEBUG3);

        std::vector<BYTE> header(kHeaderBufferSize, 0);
        std::fill_n(header.begin(), kHeaderFillerBytes, ANSWER_END);
        DWORD bytesRead = 0;
        int rc = exchange.read(TRACE_WARNING, header.data(), headerRest, bytesRead, expectedType);
        size_t held = 1 + bytesRead;
        // A leading zero byte is not part of the answer. The rest moves down by one, so 00 09 0A
        // 00 becomes 09 0A 00 and held drops from 4 to 3; the next read then continues at the
        // right place. This must precede the checks of the type.
        if (rc == READ_OK && header[0] == 0) {
            std::move(header.begin() + 1, header.end(), header.begin());
            --held;
        }
        if (rc == READ_ERROR_CONTINUE)
            continue;
        if (rc == READ_ERROR_BREAK)
            return false;
        if (exchange.refused(header.data(), bytesRead))
            continue;
        if (expectedType != 0 && header[0] != expectedType) {
            exchange.report(EVENT_UNEXPECTED_ANSWER, TRACE_WARNING);
            continue;
        }

        // Must be done before the size is worked out, because sizeFromHeader looks at bytes that
        // have not arrived yet for these two forms.
        if (header[0] == 4 && (header[1] == 1 || header[1] == 3)) {
            rc = exchange.readMore(STEP_ANSWER_READ, header.data() + held, kType4LongHeaderRest, nullptr);
            if (rc == READ_ERROR_CONTINUE)
                continue;
            if (rc == READ_ERROR_BREAK)
                return false;
            held += kType4LongHeaderRest;
        }
        const AnswerSize size = sizeFromHeader(header);
        exchange.mark(STEP_ANSWER_LENGTH, platform::formatString("type %u: %u bytes", header[0], size.total));
        if (size.total == 0) {
            // No data: 04 04 ends empty, the others keep their header.
            if (!(header[0] == 4 && header[1] == 4))
                answer.assign(header.begin(), header.begin() + 4);
            // An answer without data is a success and has no checksum to compare.
            return true;
        }
        // Reached only with a length above zero: another type that announces data ends the
        // exchange without a further attempt.
        if (!carriesData(header[0]))
            return false;
        // A length the header cannot stand for, or one beyond any real
        // answer, is a bad read; send again.
        if (size.total < held || size.total > size.limit) {
            exchange.report(EVENT_UNEXPECTED_ANSWER, TRACE_WARNING);
            continue;
        }

        // The header bytes stay at the front, since the checksum is taken over the answer as a
        // whole.
        answer.assign(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(held));
        answer.resize(size.total);
        // Only the missing part is asked for: 98 bytes when 4 of 102 are held. The check above
        // keeps this subtraction from wrapping below zero. Progress is passed on only for types 9
        // and 10.
        rc = exchange.readMore(STEP_BODY_READ, answer.data() + held, size.total - static_cast<DWORD>(held),
                               header[0] == 9 || header[0] == 10 ? progress : nullptr);
        if (rc == READ_ERROR_CONTINUE) {
            answer.clear();
            continue;
        }
        if (rc == READ_ERROR_BREAK) {
            answer.clear();
            return false;
        }
        exchange.report(EVENT_ANSWER_READ, TRACE_DEBUG3, size.total);
        // A complete answer that arrives too late is thrown away, before its checksum is looked
        // at.
        if (exchange.overallTimeoutPassed()) {
            answer.clear();
            return false;
        }
        if (checksumMatches(answer.data(), answer.size()))
            return true;
        exchange.report(EVENT_CHECKSUM_MISMATCH, TRACE_WARNING);
        answer.clear();
    }
    return false;
}

} // namespace

// The number counts all attempts, the first included, so the 2 used without an application means
// one repeat.
int RetryCount() {
    const SuiteApplication* application = GetSuiteApplication();
    return application ? application->GetRetryCount() : 2;
}

// Returns only whether the device acknowledged, and leaves out the two progress events that scwa2
// reports.
bool scwa(DWORD deviceType, std::span<const BYTE> frame, const SendContext& context) {
    Exchange exchange("scwa", frame, context);
    return exchange.finish(sendAndAwaitAck(exchange, deviceType, context, false).acknowledged);
}

int scwa2(DWORD deviceType, std::span<const BYTE> frame, const SendContext& context) {
    Exchange exchange("scwa2", frame, context);
    return exchange.finish(sendAndAwaitAck(exchange, deviceType, context, true).status);
}

bool SendCommandAndRetrieveData(std::span<const BYTE> frame, const SendContext& context, BYTE* answer,
                                DWORD& length, BYTE expectedStart) {
    Exchange exchange("SendCommandAndRetrieveData", frame, context);
    return exchange.finish(retrieveCheckedAnswer(exchange, answer, length, expectedStart));
}

// True does not promise data: an answer that begins 04 04 succeeds with an empty vector, and other
// answers without data return just their first four bytes.
bool scarvld(std::span<const BYTE> frame, const SendContext& context, std::vector<BYTE>& answer,
             BYTE expectedType, ProgressCallback progress) {
    Exchange exchange("scarvld", frame, context);
    return exchange.finish(retrieveVariableLengthAnswer(exchange, frame, answer, expectedType, progress));
}
