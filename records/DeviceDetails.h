#pragma once
// What a device of type 0, 3 or 6 says of itself in its 18-byte details
// answer, and the 40-byte record the programs keep and share of it.

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>

inline constexpr std::size_t kDetailsAnswerSize = 18;
inline constexpr BYTE kDetailsAnswerStart = 1;
inline constexpr BYTE kDetailsAnswerEnd = 0xFF;

using DetailsAnswer = std::array<BYTE, kDetailsAnswerSize>;

// Ten 32-bit fields, copied whole between threads and into shared memory.
struct DevDetails {
    DWORD dwSerialNumber = 0;
    DWORD dwFirmwareMajor = 0;
    DWORD dwFirmwareMinor = 0;
    std::array<BYTE, 4> abRawBytes{}; // as the device sent them
    DWORD dwCapability0 = 0;
    DWORD dwCapability1 = 0;
    DWORD dwCapability2 = 0;
    DWORD dwNoFirmware = 0; // 1: the device runs without its application firmware
    DWORD dwFirstValue = 0;
    DWORD dwPacketSize = 0; // the longest request frame the device accepts, in bytes
};
static_assert(sizeof(DevDetails) == 40 && std::is_trivially_copyable_v<DevDetails>);

// Fills details from an answer of 18 bytes that starts with 1 and ends with
// 0xFF; false, with details untouched, for anything else.
[[nodiscard]] bool ParseDetailsAnswer(std::span<const BYTE> answer, DevDetails& details);

bool CopyDevDetails(const DevDetails& source, DevDetails& destination);
