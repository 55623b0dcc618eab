/*
 * Computes the protocol's checks from a plain byte sum, scaled by the connection values in the
 * older framing.
 */
#include "sim/device/Checksums.h"

#include <numeric>

namespace sim {

namespace {

unsigned byteSum(std::span<const std::uint8_t> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u);
}

} // namespace

std::optional<ConnectionValues> connectionValues(std::uint8_t a, std::uint8_t b) {
    if (a == 0 || b == 0)
        return std::nullopt;
    return ConnectionValues{a, b};
}

std::uint16_t sumChecksum(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint16_t>(bytes.size() + byteSum(bytes));
}

std::uint8_t frameCheckByte(std::span<const std::uint8_t> covered, ConnectionValues values) {
    // Multiplies before dividing and keeps the low byte: a 3, b 2 and sum 200 give 300, stored as
    // 44.
    return static_cast<std::uint8_t>(values.a * byteSum(covered) / values.b);
}

std::uint8_t answerCheckByte(std::span<const std::uint8_t> data, ConnectionValues values) {
    const unsigned d = (byteSum(data) * values.b) & 0xFFFF;
    // Avoids dividing by zero below, where the larger number is divided by the smaller.
    if (d == 0)
        return 0;
    return static_cast<std::uint8_t>(d >= values.a ? d / values.a : values.a / d);
}

} // namespace sim
