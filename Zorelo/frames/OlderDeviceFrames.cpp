/*
 * Builds the older device's read and write frames in the caller's buffer and computes the check
 * bytes for both directions. A frame is filled front to back, header, data, then check byte,
 * because the check byte is taken from the bytes already in the buffer. Answers use a different
 * formula, with the roles of the two connection values swapped.
 */
#include "Zorelo/frames/OlderDeviceFrames.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr BYTE kReadLead = 0xF0;
constexpr BYTE kWriteLead = 0xF1;
constexpr BYTE kEndByte = 0xFF;
constexpr size_t kCheckedFrom = 3;   // the command byte
constexpr size_t kHeaderSize = 7;    // lead three times, command, count, address
constexpr size_t kAnswerTrailer = 2; // check byte, 0xFF

unsigned sumOf(std::span<const BYTE> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u);
}

BYTE* writeHeader(BYTE lead, BYTE command, BYTE count, WORD address, BYTE* out) {
    out = std::fill_n(out, 3, lead);
    *out++ = command;
    *out++ = count;
    *out++ = static_cast<BYTE>(address >> 8);
    *out++ = static_cast<BYTE>(address & 0xFF);
    return out;
}

// Check byte and end marker after the k bytes that follow the header.
void writeCheckAndEnd(BYTE* frame, BYTE k, BYTE a, BYTE b) {
    const size_t checkAt = kHeaderSize + k;
    frame[checkAt] = FrameCheckByte(std::span<const BYTE>(frame, checkAt), k, a, b);
    frame[checkAt + 1] = kEndByte;
}

} // namespace

BYTE FrameCheckByte(std::span<const BYTE> frame, BYTE k, BYTE a, BYTE b) {
    // A zero divisor, or a frame with nothing past its lead bytes, gives 0.
    if (b == 0 || frame.size() <= kCheckedFrom)
        return 0;
    const std::span<const BYTE> checked = frame.subspan(
        kCheckedFrom, std::min<size_t>(kHeaderSize - kCheckedFrom + k, frame.size() - kCheckedFrom));
    // With a 3, b 2 and covered bytes 1, 4, 0, 16 the sum is 21, and 63 / 2 gives 31.
    return static_cast<BYTE>(a * sumOf(checked) / b);
}

BYTE AnswerCheckByte(std::span<const BYTE> answer, BYTE a, BYTE b) {
    if (a == 0 || answer.size() <= 1 + kAnswerTrailer)
        return 0;
    const unsigned d = (sumOf(answer.subspan(1, answer.size() - 1 - kAnswerTrailer)) * b) % 65536;
    if (d == 0)
        return 0;
    // Divides the larger by the smaller, so the quotient is at least 1 before it is cut to a byte:
    // d 15 gives 3 for a 4, and 1 for a 20.
    return static_cast<BYTE>(d >= a ? d / a : a / d);
}

bool IsAnswerCheckGood(std::span<const BYTE> answer, BYTE a, BYTE b) {
    return answer.size() >= 1 + kAnswerTrailer &&
           AnswerCheckByte(answer, a, b) == answer[answer.size() - kAnswerTrailer];
}

bool CreateReadFrame(WORD address, BYTE command, BYTE count, BYTE a, BYTE b, BYTE* buffer, DWORD& length) {
    // length is capacity in and size out, so the capacity is saved before it is overwritten; a
    // refused call still reports the size.
    const DWORD available = length;
    length = OLDER_READ_FRAME_SIZE;
    if (buffer == nullptr || available < OLDER_READ_FRAME_SIZE)
        return false;
    writeHeader(kReadLead, command, count, address, buffer);
    writeCheckAndEnd(buffer, 0, a, b);
    return true;
}

bool CreateWriteFrame(WORD address, BYTE command, std::span<const BYTE> data, BYTE a, BYTE b, BYTE* buffer,
                      DWORD& length) {
    // The count field is one byte, so 300 data bytes give k 44 and a frame of 53.
    const BYTE k = static_cast<BYTE>(data.size());
    const DWORD available = length;
    length = k + OLDER_WRITE_FRAME_OVERHEAD;
    if (buffer == nullptr || available < length)
        return false;
    BYTE* out = writeHeader(kWriteLead, command, k, address, buffer);
    std::copy_n(data.begin(), k, out);
    writeCheckAndEnd(buffer, k, a, b);
    return true;
}
