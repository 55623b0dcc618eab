#pragma once
// The datagram that carries one posted window message between programs:
// 24 bytes, little-endian.

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace platform {

struct WindowDatagram {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

inline constexpr std::size_t kWindowDatagramSize = 24;

[[nodiscard]] std::array<BYTE, kWindowDatagramSize> encodeWindowDatagram(const WindowDatagram& datagram);
// Nothing unless the bytes are exactly one datagram.
[[nodiscard]] std::optional<WindowDatagram> decodeWindowDatagram(std::span<const BYTE> bytes);

} // namespace platform
