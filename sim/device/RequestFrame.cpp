/*
 * Turns a whole request frame into a code and a payload, or into the reason it was refused. The
 * end marker is tested first, then a compressed body is unpacked, and last the checksum is
 * compared and cut off. The checksum therefore covers the unpacked bytes.
 */
#include "sim/device/RequestFrame.h"

#include "sim/device/ByteFields.h"
#include "sim/device/Checksums.h"
#include "sim/device/Nrv2b.h"
#include "sim/device/RequestCodes.h"

namespace sim {

namespace {

// The code is at 0 and the little-endian length at 3 and 4, so the body starts at 5.
constexpr std::size_t kBodyOffset = 5;
constexpr std::size_t kEndMarkerSize = 2;
// The largest payload the 16-bit length can describe, with its checksum.
constexpr std::size_t kLargestCheckedPayload = 0xFFFF;

std::variant<Request, FrameFault> checkedPayload(std::uint8_t code, std::span<const std::uint8_t> checked) {
    if (checked.size() < kSumChecksumSize)
        return FrameFault::BadLength;
    const auto payload = checked.first(checked.size() - kSumChecksumSize);
    const std::uint32_t sent = getLittleEndian(checked, payload.size(), kSumChecksumSize);
    if (sent != sumChecksum(payload))
        return FrameFault::BadChecksum;
    return Request{code, Bytes(payload.begin(), payload.end())};
}

} // namespace

std::uint8_t Request::request() const {
    return code & kRequestBits;
}
bool Request::compressed() const {
    return (code & REQ_COMPRESSED_FLAG) != 0;
}

// The caller must pass a complete frame of 5 + length + 2 bytes; the length is not compared with
// the frame here.
std::variant<Request, FrameFault> openRequestFrame(std::span<const std::uint8_t> frame) {
    const std::uint8_t code = frame[0];
    const std::size_t length = getLittleEndian(frame, 3, 2);
    const auto end = frame.last(kEndMarkerSize);
    if (end[0] != kFiller || end[1] != kFiller)
        return FrameFault::BadEndMarker;
    const auto body = frame.subspan(kBodyOffset, length);
    // An empty body carries no checksum and is not unpacked, even with the compressed flag set.
    if (length == 0)
        return Request{code, {}};
    if ((code & REQ_COMPRESSED_FLAG) == 0)
        return checkedPayload(code, body);
    auto unpacked = decompressNrv2b(body, kLargestCheckedPayload);
    if (!unpacked)
        return FrameFault::BadCompression;
    return checkedPayload(code, *unpacked);
}

} // namespace sim
