#pragma once
// Request frames as the host writes them, built here on their own from the
// protocol's frame layout, so that the device is not checked against itself.

#include "sim/common/HexText.h"

namespace sim_tests {

// The code three times, the body's length, the body, FF FF.
[[nodiscard]] sim::Bytes framed(std::uint8_t code, const sim::Bytes& body);
// The payload followed by its checksum: count plus byte sum, little-endian.
[[nodiscard]] sim::Bytes withChecksum(const sim::Bytes& payload);
// UCL's NRV2B at level 10, as the host compresses.
[[nodiscard]] sim::Bytes nrv2b(const sim::Bytes& bytes);

[[nodiscard]] inline sim::Bytes requestFrame(std::uint8_t code, const sim::Bytes& payload) {
    return framed(code, withChecksum(payload));
}
[[nodiscard]] inline sim::Bytes compressedFrame(std::uint8_t code, const sim::Bytes& payload) {
    return framed(code | 0x80, nrv2b(withChecksum(payload)));
}

} // namespace sim_tests
