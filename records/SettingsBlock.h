#pragma once
// The settings block of device types 0, 3 and 6, and the answer form that
// carries it from the device and through shared memory.

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <span>

inline constexpr std::size_t kSettingsMessageSize = 1024;
inline constexpr std::size_t kSettingsAnswerSize = 1028;

// The 1024-byte block as the device keeps it.
using SettingsMessage = std::array<BYTE, kSettingsMessageSize>;
// Start byte, the block, its checksum (little-endian), end byte.
using SettingsAnswer = std::array<BYTE, kSettingsAnswerSize>;

inline constexpr BYTE kSettingsAnswerStart = 3;
inline constexpr BYTE kSettingsAnswerEnd = 0xFF;
inline constexpr std::size_t kSettingsAnswerBlockOffset = 1;

// True for 1028 bytes that begin with 3 and end with 0xFF; the checksum is
// the answer reader's business, not this one's.
[[nodiscard]] bool IsSettingsAnswer(std::span<const BYTE> answer);

// The answer form the programs build themselves for shared memory: its
// checksum bytes are left 0.
[[nodiscard]] SettingsAnswer MakeSettingsAnswer(std::span<const BYTE, kSettingsMessageSize> message);
