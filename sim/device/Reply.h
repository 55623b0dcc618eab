#pragma once
// What the device sends back for one request, in the answer forms of the
// protocol.

#include "sim/common/HexText.h"
#include "sim/device/Checksums.h"

#include <optional>

namespace sim {

struct Reply {
    Bytes bytes;
    // The byte a "bad checksum" fault spoils: the checksum's low byte of a
    // checked answer, or the check byte of an older answer.
    std::optional<std::size_t> checkByteAt;

    [[nodiscard]] bool silent() const { return bytes.empty(); }
};

[[nodiscard]] Reply noReply();
// An acknowledgement, a refusal or the error character: first byte, 0xFF.
[[nodiscard]] Reply shortAnswer(std::uint8_t first);
// Start byte, body, the body's 16-bit checksum, 0xFF.
[[nodiscard]] Reply checkedAnswer(std::uint8_t start, std::span<const std::uint8_t> body);
// 0xAA, the data, the answer check byte, 0xFF.
[[nodiscard]] Reply olderDataAnswer(std::span<const std::uint8_t> data, ConnectionValues values);

} // namespace sim
