/*
 * Converts numbers byte by byte with shifts, so neither the host's byte order nor alignment
 * matters. The wider reads build on ReadLe16. Nothing here checks a range: the caller must make
 * sure that the offset plus the number's width fits in the span.
 */
#pragma once
// Multi-byte numbers as the device, the server and the stored records keep
// them: least significant byte first.

#include "platform/WinTypes.h"

#include <array>
#include <span>

[[nodiscard]] inline WORD ReadLe16(std::span<const BYTE> bytes, std::size_t offset) {
    // Bytes 34 12 (hex) give 0x1234.
    return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

[[nodiscard]] inline DWORD ReadLe24(std::span<const BYTE> bytes, std::size_t offset) {
    return ReadLe16(bytes, offset) | (DWORD{bytes[offset + 2]} << 16);
}

[[nodiscard]] inline DWORD ReadLe32(std::span<const BYTE> bytes, std::size_t offset) {
    // The upper half is widened to DWORD first: a WORD would promote to signed int, which 0x8000
    // shifted by 16 does not fit.
    return ReadLe16(bytes, offset) | (DWORD{ReadLe16(bytes, offset + 2)} << 16);
}

[[nodiscard]] inline std::array<BYTE, 2> Le16Bytes(WORD value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
}

[[nodiscard]] inline std::array<BYTE, 4> Le32Bytes(DWORD value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

inline void PutLe16(std::span<BYTE> bytes, std::size_t offset, WORD value) {
    bytes[offset] = static_cast<BYTE>(value);
    bytes[offset + 1] = static_cast<BYTE>(value >> 8);
}

inline void PutLe32(std::span<BYTE> bytes, std::size_t offset, DWORD value) {
    // 0x12345678 is stored as 78 56 34 12.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
}
