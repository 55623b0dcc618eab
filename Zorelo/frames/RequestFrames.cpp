/*
 * Builds a request frame in stages: look up the frame class, try compression, set the flag bits,
 * choose the body, check its size against the length field and the buffer, and only then write.
 * The flags sit in the code byte that opens the frame, so compression has to be settled before the
 * code is. The body only points at the payload or the compressed block, which must outlive the
 * write.
 */
#include "Zorelo/frames/RequestFrames.h"

#include "Zorelo/frames/Checksum.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/UclCodec.h"
#include "common/Utility.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr BYTE kTrailerByte = 0xFF;
constexpr DWORD kChecksumSize = 2;
constexpr DWORD kLargestLengthField = 0xFFFF;

using WordBytes = std::array<BYTE, 2>;

// What goes between the header and the trailer, in two pieces so that a
// payload and its checksum need no copy.
struct FrameBody {
    DWORD lengthField = 0;
    std::span<const BYTE> data;
    WordBytes checksum{};
    DWORD checksumSize = 0;

    // Ten payload bytes sent uncompressed take 5 + 10 + 2 + 2 = 19; a header-only frame takes 7.
    [[nodiscard]] DWORD frameSize() const {
        return kFrameHeaderSize + static_cast<DWORD>(data.size()) + checksumSize + kFrameTrailerSize;
    }
};

FrameBody uncompressedBody(std::span<const BYTE> payload) {
    return {static_cast<DWORD>(payload.size()) + kChecksumSize, payload, Le16Bytes(Checksum(payload)),
            kChecksumSize};
}

// No checksum follows the block, because shrunkPayload compressed it in with the payload.
FrameBody compressedBody(std::span<const BYTE> block) {
    return {static_cast<DWORD>(block.size()), block};
}

// The payload followed by its checksum, compressed; kept only when it is
// shorter than the payload alone.
std::optional<std::vector<BYTE>> shrunkPayload(std::span<const BYTE> payload) {
    std::vector<BYTE> checked(payload.begin(), payload.end());
    const WordBytes checksum = Le16Bytes(Checksum(payload));
    checked.insert(checked.end(), checksum.begin(), checksum.end());
    std::optional<std::vector<BYTE>> block = UclCompress(checked);
    // Equal size is not enough; a failed compression also ends in sending the payload as it is.
    if (block && block->size() < payload.size())
        return block;
    return std::nullopt;
}

// A compressed request without a payload carries an empty block: the
// header-only layout with the flag set.
FrameBody bodyFor(FrameClass frameClass, bool compressed, const std::optional<std::vector<BYTE>>& block,
                  std::span<const BYTE> payload) {
    // Header-only codes drop any payload given. An uncompressed Payload request without data does
    // not come here: it still carries its two-byte checksum.
    if (frameClass == FrameClass::HeaderOnly || (compressed && !block))
        return {};
    if (block)
        return compressedBody(*block);
    return uncompressedBody(payload);
}

void writeFrame(BYTE code, const FrameBody& body, BYTE* buffer) {
    // The cast loses nothing, as CreateRequest has refused larger values.
    const WordBytes lengthField = Le16Bytes(static_cast<WORD>(body.lengthField));
    BYTE* out = std::fill_n(buffer, kFrameLengthOffset, code);
    out = std::copy(lengthField.begin(), lengthField.end(), out);
    out = std::copy(body.data.begin(), body.data.end(), out);
    out = std::copy_n(body.checksum.begin(), body.checksumSize, out);
    std::fill_n(out, kFrameTrailerSize, kTrailerByte);
}

} // namespace

bool CreateRequest(BYTE code, bool compress, bool encrypt, BYTE* buffer, DWORD& length, const BYTE* payload,
                   DWORD payloadLength) {
    LogFormat(TRACE_DEBUG2, "%s: %s", "CreateRequest", GetRequestName(code).c_str());
    const FrameClass frameClass = FrameClassOf(code);
    if (frameClass == FrameClass::None)
        return false;

    const std::span<const BYTE> given =
        payload ? std::span<const BYTE>(payload, payloadLength) : std::span<const BYTE>();
    std::optional<std::vector<BYTE>> block;
    if (compress && !given.empty()) {
        block = shrunkPayload(given);
        // Withdraws the wish to compress when it did not pay, so the flag is not set over plain
        // bytes.
        compress = block.has_value();
    }

    BYTE frameCode = code;
    if (compress)
        frameCode |= REQ_COMPRESSED_FLAG;
    if (encrypt)
        frameCode |= REQ_ENCRYPTED_FLAG;

    const FrameBody body = bodyFor(frameClass, compress, block, given);
    // 65533 uncompressed payload bytes still fit, their checksum making 65535; one more is
    // refused.
    if (body.lengthField > kLargestLengthField)
        return false;

    const DWORD needed = body.frameSize();
    // Lets a caller ask for the size first with a null buffer, then call again with enough room.
    if (buffer == nullptr || length < needed) {
        length = needed;
        return false;
    }
    writeFrame(frameCode, body, buffer);
    length = needed;
    return true;
}
