#pragma once
// Request frames as the server writes them for the device: the code three
// times, a 16-bit little-endian length, the body, FF FF. A payload carries
// its 16-bit checksum (count plus byte sum); a compressed payload is packed
// together with that checksum as one NRV2B block.

#include "sim/common/HexText.h"

#include <optional>

namespace sim {

// Request codes the server sends during an update.
inline constexpr std::uint8_t kGetDetails = 0x01;
inline constexpr std::uint8_t kAddLocation = 0x02;
inline constexpr std::uint8_t kGetSettings = 0x04;
inline constexpr std::uint8_t kSetSettings = 0x05;
inline constexpr std::uint8_t kBatch = 0x09;
inline constexpr std::uint8_t kEndCommunication = 0x0B;
inline constexpr std::uint8_t kSetProgress = 0x1E;
inline constexpr std::uint8_t kCompressedFlag = 0x80;

// A frame without payload or checksum.
[[nodiscard]] Bytes headerFrame(std::uint8_t code);
[[nodiscard]] Bytes payloadFrame(std::uint8_t code, std::span<const std::uint8_t> payload);
// The code with the compressed flag; nullopt when the library fails.
[[nodiscard]] std::optional<Bytes> compressedFrame(std::uint8_t code, std::span<const std::uint8_t> payload);

// The payload followed by its checksum.
[[nodiscard]] Bytes withChecksum(std::span<const std::uint8_t> payload);

} // namespace sim
