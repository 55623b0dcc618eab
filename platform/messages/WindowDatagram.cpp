/*
 * Packs a window message into fixed byte positions and reads it back, shifting byte by byte so
 * that the host's own byte order plays no part. Encoding and decoding share the same Field
 * constants, which keeps both directions in step.
 */
#include "platform/messages/WindowDatagram.h"

#include <cstdint>

namespace platform {
namespace {

struct Field {
    std::size_t offset;
    std::size_t width;
};

constexpr Field kMessage{0, 4};
constexpr Field kReserved{4, 4}; // always 0
constexpr Field kWParam{8, 8};
constexpr Field kLParam{16, 8};

void store(std::span<BYTE> bytes, Field field, std::uint64_t value) {
    // Lowest byte first: message 275 (0x113) becomes the bytes 13 01 00 00.
    for (std::size_t i = 0; i < field.width; ++i)
        bytes[field.offset + i] = static_cast<BYTE>(value >> (8 * i));
}

std::uint64_t load(std::span<const BYTE> bytes, Field field) {
    std::uint64_t value = 0;
    // Widened before the shift: a BYTE would be promoted to int, too narrow for shifts up to 56.
    for (std::size_t i = 0; i < field.width; ++i)
        value |= static_cast<std::uint64_t>(bytes[field.offset + i]) << (8 * i);
    return value;
}

} // namespace

std::array<BYTE, kWindowDatagramSize> encodeWindowDatagram(const WindowDatagram& datagram) {
    std::array<BYTE, kWindowDatagramSize> bytes{};
    store(bytes, kMessage, datagram.message);
    store(bytes, kReserved, 0);
    store(bytes, kWParam, datagram.wParam);
    store(bytes, kLParam, static_cast<std::uint64_t>(datagram.lParam));
    return bytes;
}

std::optional<WindowDatagram> decodeWindowDatagram(std::span<const BYTE> bytes) {
    if (bytes.size() != kWindowDatagramSize)
        return std::nullopt;
    // The reserved bytes are not looked at.
    return WindowDatagram{static_cast<UINT>(load(bytes, kMessage)), load(bytes, kWParam),
                          static_cast<LPARAM>(load(bytes, kLParam))};
}

} // namespace platform
