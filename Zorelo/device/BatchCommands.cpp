/*
 * Builds batches of device requests and sends a finished batch frame, retrying until the
 * acknowledgements arrive. RequestBatch keeps its requests twice, as separate items and as one run
 * of bytes, and both must stay in the same order, because acknowledgements are matched to items by
 * position. After a partly acknowledged batch, RemoveAcknowledged leaves the items that still have
 * to be sent.
 */
#include "Zorelo/device/BatchCommands.h"

#include "Zorelo/device/DeviceEvents.h"
#include "Zorelo/frames/Checksum.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr BYTE kBatchAnswerStart = 0x02;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Compares only the length both have: {1, 2} and {1, 2, 3} begin the same way, and an empty list
// matches every other.
bool beginsTheSameWay(std::span<const BYTE> a, std::span<const BYTE> b) {
    const size_t common = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
}

} // namespace

bool SendBatchCommandAndWaitForAcks(DWORD deviceType, std::span<const BYTE> frame, const SendContext& context,
                                    DWORD requestCount, std::vector<BYTE>& acks, DWORD& good) {
    const std::string tag =
        platform::formatString("%s:%s", context.logText, "SendBatchCommandAndWaitForAcks");
    const auto report = [&](DeviceEvent event, int severity, DWORD code = 0) {
        ReportDeviceEvent(tag.c_str(), event, severity, context.category, context.portName, code, frame);
    };
    const auto ack = AcknowledgementOf(deviceType);
    // Taken once before the loop, so the overall timeout spans the attempts together instead of
    // starting anew with each.
    const std::time_t start = platform::clock().now();
    good = 0;
    for (int attempt = 0; attempt < RetryCount(); ++attempt) {
        const auto writeStart = std::chrono::steady_clock::now();
        DWORD written = 0;
        LogFormat(TRACE_DEBUG3, "%s->pWriteFnc - actual data len = %d", tag.c_str(),
                  static_cast<int>(frame.size()));
        // A short write counts as a failure too, and a failed write ends the call without another
        // attempt.
        if (!context.port.Write(tag.c_str(), context.portName, frame.data(), static_cast<DWORD>(frame.size()),
                                written) ||
            written != frame.size()) {
            report(EVENT_WRITE_FAILED, TRACE_ERROR, platform::lastError());
            return false;
        }
        LogFormat(TRACE_DEBUG3, "%s Duration pWriteFnc: %f ", tag.c_str(), secondsSince(writeStart));

        // Room for the start byte, one byte per request and the end byte, which bytesRead does not
        // count. For 3 requests the buffer has 5 bytes and a full answer gives bytesRead 4. A new
        // zeroed buffer for each attempt keeps bytes of an earlier answer out.
        std::vector<BYTE> answer(requestCount + 2, 0);
        const auto readStart = std::chrono::steady_clock::now();
        AnswerReadState state;
        DWORD bytesRead = 0;
        const int rc = ReadDataFromDev(context.Answer(tag.c_str(), TRACE_DEBUG3, kBatchAnswerStart), state,
                                       answer.data(), requestCount + 1, bytesRead);
        LogFormat(TRACE_DEBUG3, "%s Duration ReadDataFromDev(): %f ", tag.c_str(), secondsSince(readStart));
        if (rc == READ_ERROR_CONTINUE) {
            if (answer[0] == kBatchAnswerStart) {
                const bool terminated =
                    std::find(answer.begin() + 1, answer.end(), ANSWER_END) != answer.end();
                LogFormat(TRACE_DEBUG3, "%s:27 BatchCommands:%u,  Acks Recv: %u,Terminated 0xff ?: %s",
                          tag.c_str(), requestCount, bytesRead, terminated ? "YES" : "NO");
            }
            continue;
        }
        if (rc == READ_ERROR_BREAK)
            return false;
        report(EVENT_ANSWER_READ, TRACE_DEBUG4);
        // Counted in whole seconds and strictly: with a timeout of 10, an answer after 10 seconds
        // is used and one after 11 is dropped, even if complete.
        if (platform::clock().now() - start > static_cast<std::time_t>(context.overallTimeout)) {
            report(EVENT_OVERALL_TIMEOUT, TRACE_WARNING, platform::lastError());
            return false;
        }
        // A refusal is one code byte followed by the end byte; the frame is sent again while
        // attempts remain.
        if (bytesRead == 1 && answer[1] == ANSWER_END &&
            (answer[0] == ANSWER_REFUSED_D || answer[0] == ANSWER_REFUSED_E)) {
            report(answer[0] == ANSWER_REFUSED_D ? EVENT_REFUSED_FD : EVENT_REFUSED_FE, TRACE_WARNING);
            continue;
        }
        if (bytesRead != requestCount + 1 || answer[0] != kBatchAnswerStart) {
            report(EVENT_UNEXPECTED_ANSWER, TRACE_WARNING);
            continue;
        }
        acks.assign(answer.begin() + 1, answer.begin() + 1 + requestCount);
        // True means a complete answer came, not that the requests were accepted. A caller has to
        // compare good with requestCount.
        good = static_cast<DWORD>(std::count(acks.begin(), acks.end(), ack.value_or(0)));
        return true;
    }
    return false;
}

bool RequestBatch::AddItem(BYTE code, std::span<const BYTE> bytes, bool withChecksum) {
    std::vector<BYTE> item(bytes.begin(), bytes.end());
    if (withChecksum) {
        // The checksum covers the bytes without the code and goes low byte first: 0x1234 is
        // appended as 34 12.
        const WORD sum = Checksum(bytes);
        item.push_back(static_cast<BYTE>(sum & 0xFF));
        item.push_back(static_cast<BYTE>(sum >> 8));
    }
    // One byte of the reserve is for the code itself. With capacity 100 and 90 bytes in, an
    // ordinary item of 6 bytes fits (90 + 6 + 3 = 99), while one of 7 reaches 100 and is refused.
    const size_t reserve = code == REQ_SET_PROGRESS ? 1 : 3;
    if (m_bytes.size() + item.size() + reserve >= m_capacity)
        return false;
    // The comparison includes the checksum when one was appended. A false result does not tell a
    // duplicate from a full batch.
    const bool present = std::any_of(m_items.begin(), m_items.end(), [&](const Item& existing) {
        return existing.code == code && beginsTheSameWay(existing.bytes, item);
    });
    if (present)
        return false;
    m_items.push_back({code, std::move(item)});
    m_bytes.push_back(code);
    // The bytes are read back from m_items because item was moved into it above.
    m_bytes.insert(m_bytes.end(), m_items.back().bytes.begin(), m_items.back().bytes.end());
    return true;
}

void RequestBatch::RemoveAcknowledged(std::span<const BYTE> acks, BYTE acknowledged) {
    std::vector<Item> kept;
    // Items past the end of acks are kept as unanswered: with three items and acknowledgements for
    // two, the third stays whatever the others got.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (i >= acks.size() || acks[i] != acknowledged)
            kept.push_back(std::move(m_items[i]));
    m_items = std::move(kept);
    Rebuild();
}

void RequestBatch::Rebuild() {
    m_bytes.clear();
    for (const Item& item : m_items) {
        m_bytes.push_back(item.code);
        m_bytes.insert(m_bytes.end(), item.bytes.begin(), item.bytes.end());
    }
}

bool RequestBatch::CopyOut(BYTE* buffer, DWORD& length) const {
    const DWORD needed = static_cast<DWORD>(m_bytes.size());
    // A null buffer gives false even for an empty batch; length is set to the needed size either
    // way.
    const bool fits = buffer != nullptr && length >= needed;
    if (fits)
        std::memcpy(buffer, m_bytes.data(), needed);
    length = needed;
    return fits;
}
