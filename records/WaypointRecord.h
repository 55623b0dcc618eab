#pragma once
// A user waypoint as the device answers it and as the programs keep it. The
// 280-byte record is also the layout handed to the outside waypoint
// program, so its offsets are fixed.

#include "platform/WinTypes.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::size_t kWaypointNameSize = 256;

struct WaypointRecord {
    DWORD field1 = 0;
    DWORD field2 = 0; // zero-extended bytes
    DWORD field3 = 0;
    DWORD field4 = 0;
    DWORD field5 = 0;
    DWORD field6 = 0;
    std::array<char, kWaypointNameSize> name{}; // zero-terminated, zero-padded

    bool operator==(const WaypointRecord&) const = default;
};
static_assert(sizeof(WaypointRecord) == 280);
inline constexpr std::size_t kWaypointRecordSize = sizeof(WaypointRecord);

// The smallest waypoint answer: its fields, then the checksum and 0xFF.
inline constexpr std::size_t kSmallestWaypointAnswer = 28;

// True when the answer's length bytes (1 and 2) are both 0: no more waypoints.
[[nodiscard]] bool IsLastWaypointAnswer(std::span<const BYTE> answer);
// The record an answer carries; nothing for an answer too short to hold its fields.
[[nodiscard]] std::optional<WaypointRecord> ParseWaypointAnswer(std::span<const BYTE> answer);

// The records back to back in list order; an empty list gives an empty buffer.
bool FlattenWaypointList(const std::vector<WaypointRecord>& waypoints, std::vector<BYTE>& buffer,
                         DWORD& length);
