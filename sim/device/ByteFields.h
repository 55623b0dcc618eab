/*
 * Writes and reads numbers and text at byte offsets, lowest byte first.
 */
#pragma once
// Little-endian fields inside a byte block.

#include "sim/common/HexText.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sim {

// 0x1234 with width 2 is stored as 34 12. Width may be at most 4, the size of the value; at()
// throws when the field passes the block's end.
inline void putLittleEndian(Bytes& block, std::size_t offset, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        block.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void putFloat(Bytes& block, std::size_t offset, float value) {
    putLittleEndian(block, offset, std::bit_cast<std::uint32_t>(value), 4);
}

// Zero-padded to the field's width, cut when longer.
inline void putText(Bytes& block, std::size_t offset, std::string_view text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        block.at(offset + i) = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
}

// Unlike the writers, this does not check the range: the caller must ensure that offset + width
// fits in bytes.
[[nodiscard]] inline std::uint32_t getLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset,
                                                   std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

} // namespace sim
