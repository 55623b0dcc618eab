#pragma once
// The checks of the device protocol: the 16-bit sum of frames and checked
// answers, and the older framing's check bytes derived from the connection
// values of START COMMUNICATION.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sim {

// The two values START COMMUNICATION carries. Both are non-zero, since the
// older framing divides by each.
struct ConnectionValues {
    std::uint8_t a = 1;
    std::uint8_t b = 1;
};

[[nodiscard]] std::optional<ConnectionValues> connectionValues(std::uint8_t a, std::uint8_t b);

// The bytes of that sum in a frame.
inline constexpr std::size_t kSumChecksumSize = 2;

// The count of bytes plus their sum, modulo 65536.
[[nodiscard]] std::uint16_t sumChecksum(std::span<const std::uint8_t> bytes);

// Check byte of an older-framing request over the bytes it covers (from the
// command byte to the last data byte).
[[nodiscard]] std::uint8_t frameCheckByte(std::span<const std::uint8_t> covered, ConnectionValues values);

// Check byte of an older-framing answer over its data bytes.
[[nodiscard]] std::uint8_t answerCheckByte(std::span<const std::uint8_t> data, ConnectionValues values);

} // namespace sim
