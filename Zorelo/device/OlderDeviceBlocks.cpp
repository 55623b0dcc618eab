/*
 * Exchanges memory frames with the older device: each call builds a frame, sends it whole, waits
 * for the answer that starts with 0xAA and hands back data or a failure. A single read reports how
 * it went, which lets the identity read repeat only after silence. The settings block goes through
 * the same routines piece by piece. No state is kept between calls; the connection values come in
 * from the caller each time.
 */
#include "Zorelo/device/OlderDeviceBlocks.h"

#include "Zorelo/frames/OlderDeviceFrames.h"
#include "common/Utility.h"

namespace {

constexpr BYTE kCommand = 0;
constexpr DWORD kAnswerTrailer = 2; // check byte, 0xFF
constexpr DWORD kWriteFrameBufferSize = 512;
constexpr WORD kIdentityAddress = 0x7D;
constexpr BYTE kIdentitySize = 9;
constexpr int kIdentityAttempts = 3;

// A short write counts as a failure even when the port reports success, since part of a frame is
// no request the device could answer.
bool writeFrame(const char* ident, std::span<const BYTE> frame, const SendContext& context) {
    DWORD written = 0;
    if (context.port.Write(ident, context.portName, frame.data(), static_cast<DWORD>(frame.size()),
                           written) &&
        written == frame.size())
        return true;
    LogFormat(TRACE_ERROR, "%s: frame not written (%u of %u bytes)", ident, written,
              static_cast<unsigned>(frame.size()));
    return false;
}

// The answer to a frame just written: 0xAA and count bytes after it.
bool readAnswer(const char* ident, BYTE* answer, DWORD count, const SendContext& context) {
    // The buffer must hold count + 1 bytes, because the start byte is stored ahead of the counted
    // ones. An answer shorter than count is treated as none.
    DWORD bytesRead = 0;
    AnswerReadState state;
    return ReadDataFromDev(context.Answer(ident, TRACE_WARNING, OLDER_ANSWER_START), state, answer, count,
                           bytesRead) == READ_OK &&
           bytesRead == count;
}

} // namespace

OlderMemoryRead ReadOlderDeviceMemoryOnce(WORD address, BYTE count, ConnectionValues values,
                                          const SendContext& context) {
    constexpr const char* kIdent = "ReadOlderDeviceMemory";
    BYTE frame[OLDER_READ_FRAME_SIZE];
    DWORD length = sizeof frame;
    if (!CreateReadFrame(address, kCommand, count, values.a, values.b, frame, length) ||
        !writeFrame(kIdent, frame, context))
        return {OlderReadOutcome::WriteFailed, {}};
    // For a count of 40 this is 43 bytes: the start byte at 0, data at 1 to 40, the check byte at
    // 41 and 0xFF at 42. The read below asks for 42, the start byte not being counted.
    std::vector<BYTE> answer(1 + count + kAnswerTrailer);
    if (!readAnswer(kIdent, answer.data(), count + kAnswerTrailer, context))
        return {OlderReadOutcome::NoAnswer, {}};
    if (!IsAnswerCheckGood(answer, values.a, values.b)) {
        LogFormat(TRACE_WARNING, "%s: bad check byte in the answer for 0x%04x", kIdent, address);
        return {OlderReadOutcome::BadCheck, {}};
    }
    // Start byte and trailer are cut off, so a successful read holds exactly count bytes; callers
    // rely on that size.
    return {OlderReadOutcome::Read, std::vector<BYTE>(answer.begin() + 1, answer.begin() + 1 + count)};
}

std::optional<std::vector<BYTE>> ReadOlderDeviceMemory(WORD address, BYTE count, ConnectionValues values,
                                                       const SendContext& context) {
    OlderMemoryRead read = ReadOlderDeviceMemoryOnce(address, count, values, context);
    if (read.outcome != OlderReadOutcome::Read)
        return std::nullopt;
    // The move is written out because a member of a local is not moved by a plain return.
    return std::move(read.data);
}

std::optional<std::vector<BYTE>> ReadOlderDeviceIdentity(ConnectionValues values,
                                                         const SendContext& context) {
    // A fresh record starts as NoAnswer, which is what lets the loop make its first attempt.
    OlderMemoryRead read;
    for (int attempt = 0; attempt < kIdentityAttempts && read.outcome == OlderReadOutcome::NoAnswer;
         ++attempt)
        read = ReadOlderDeviceMemoryOnce(kIdentityAddress, kIdentitySize, values, context);
    if (read.outcome != OlderReadOutcome::Read)
        return std::nullopt;
    return std::move(read.data);
}

bool WriteOlderDeviceMemory(WORD address, std::span<const BYTE> data, ConnectionValues values,
                            const SendContext& context) {
    constexpr const char* kIdent = "WriteOlderDeviceMemory";
    std::vector<BYTE> frame(kWriteFrameBufferSize);
    // Goes in as the room in the buffer and comes back as the frame's real length; the buffer is
    // then cut to it so that no padding is sent.
    DWORD length = kWriteFrameBufferSize;
    if (!CreateWriteFrame(address, kCommand, data, values.a, values.b, frame.data(), length))
        return false;
    frame.resize(length);
    BYTE answer[2] = {};
    return writeFrame(kIdent, frame, context) && readAnswer(kIdent, answer, 1, context);
}

std::optional<OlderSettingsBlock> ReadOlderSettingsBlock(ConnectionValues values,
                                                         const SendContext& context) {
    OlderSettingsBlock block{};
    // The block's size must be a multiple of the piece size, or the last copy would run past the
    // end of the block.
    for (std::size_t at = 0; at < block.size(); at += kOlderBlockSize) {
        const auto piece =
            ReadOlderDeviceMemory(static_cast<WORD>(at), static_cast<BYTE>(kOlderBlockSize), values, context);
        if (!piece)
            return std::nullopt;
        std::copy(piece->begin(), piece->end(), block.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return block;
}

bool WriteOlderSettingsBlock(const OlderSettingsBlock& block, ConnectionValues values,
                             const SendContext& context) {
    // Pieces written before a failure are not undone: if the one at 80 fails, bytes 0 to 79 have
    // already been sent.
    for (std::size_t at = 0; at < block.size(); at += kOlderBlockSize)
        if (!WriteOlderDeviceMemory(static_cast<WORD>(at), std::span(block).subspan(at, kOlderBlockSize),
                                    values, context))
            return false;
    return true;
}
