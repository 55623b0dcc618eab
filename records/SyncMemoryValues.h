#pragma once
// The shared block through which the sibling programs ask the sync program
// for device work, the values the device threads read and write in it, and
// the layout of "CommandData".

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>

inline constexpr const char* kSyncMemoryName = "SyncMemory";
inline constexpr DWORD kSyncMemorySize = 8120;

inline constexpr const char* kOlderSettingsValue = "TorvaSettings"; // 160 bytes, device type 5
inline constexpr const char* kSettingsValue = "TorvaIISettings";    // 1028-byte answer form, types 0, 3, 6
inline constexpr const char* kCommandDataValue = "CommandData";
inline constexpr const char* kStopValue = "S"; // counts stop requests
inline constexpr const char* kSettingsValidValue = "SettingsAreValid";
// What GetDwordValue gives for "SettingsAreValid" while it does not exist.
inline constexpr DWORD kSettingsValidAbsent = static_cast<DWORD>(-1);

// "CommandData": a request code, its payload length (little-endian) and the payload.
inline constexpr DWORD kCommandDataSize = 1024;
inline constexpr std::size_t kCommandCodeOffset = 0;
inline constexpr std::size_t kCommandLengthOffset = 1;
inline constexpr std::size_t kCommandPayloadOffset = 5;
inline constexpr DWORD kCommandPayloadMax = kCommandDataSize - kCommandPayloadOffset;
// Codes of byte 0 besides the request codes.
inline constexpr BYTE COMMAND_NONE_OR_FAILED = 0;
inline constexpr BYTE COMMAND_DONE = 255;

using CommandDataBlock = std::array<BYTE, kCommandDataSize>;

// The answer the device thread writes back: 255 and zeros, or all zeros.
[[nodiscard]] inline CommandDataBlock CommandDataReply(bool success) {
    CommandDataBlock reply{};
    reply[kCommandCodeOffset] = success ? COMMAND_DONE : COMMAND_NONE_OR_FAILED;
    return reply;
}
