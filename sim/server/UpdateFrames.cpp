/*
 * Builds the bytes of one request. A payload first gets its checksum appended, is then packed with
 * UCL if asked, and is framed last, so the length field counts the checksum too, or the packed
 * size of both.
 */
#include "sim/server/UpdateFrames.h"

#include <mutex>
#include <ucl/ucl.h>

namespace sim {

namespace {

constexpr int kCompressionLevel = 10;

// Initialises UCL once per process, even with concurrent callers; a failure is remembered, not
// retried.
bool uclReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = ucl_init() == UCL_E_OK; });
    return ready;
}

Bytes framed(std::uint8_t code, std::span<const std::uint8_t> body) {
    Bytes frame;
    frame.reserve(body.size() + 7);
    frame.assign(3, code);
    frame.push_back(static_cast<std::uint8_t>(body.size()));
    frame.push_back(static_cast<std::uint8_t>(body.size() >> 8));
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(0xFF);
    frame.push_back(0xFF);
    return frame;
}

} // namespace

// The sum starts at the byte count and keeps its low 16 bits: FF FF gives 2 + 510 = 512, appended
// as 00 02.
Bytes withChecksum(std::span<const std::uint8_t> payload) {
    unsigned sum = static_cast<unsigned>(payload.size());
    for (std::uint8_t byte : payload)
        sum += byte;
    Bytes checked(payload.begin(), payload.end());
    checked.push_back(static_cast<std::uint8_t>(sum));
    checked.push_back(static_cast<std::uint8_t>(sum >> 8));
    return checked;
}

Bytes headerFrame(std::uint8_t code) {
    return framed(code, {});
}

Bytes payloadFrame(std::uint8_t code, std::span<const std::uint8_t> payload) {
    return framed(code, withChecksum(payload));
}

std::optional<Bytes> compressedFrame(std::uint8_t code, std::span<const std::uint8_t> payload) {
    if (!uclReady())
        return std::nullopt;
    const Bytes checked = withChecksum(payload);
    // Incompressible input grows when packed, so the block has room to spare: 800 checked bytes
    // get 800 + 100 + 256 = 1156.
    Bytes block(checked.size() + checked.size() / 8 + 256);
    ucl_uint size = static_cast<ucl_uint>(block.size());
    // A block above 0xFFFF bytes is refused because its length would not fit the frame's 16-bit
    // field.
    if (ucl_nrv2b_99_compress(checked.data(), static_cast<ucl_uint>(checked.size()), block.data(), &size,
                              nullptr, kCompressionLevel, nullptr, nullptr) != UCL_E_OK ||
        size > 0xFFFF)
        return std::nullopt;
    block.resize(size);
    return framed(code | kCompressedFlag, block);
}

} // namespace sim
