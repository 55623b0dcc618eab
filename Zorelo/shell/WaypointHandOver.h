#pragma once
// Hands the device's waypoint records to the waypoint program: the bytes go
// raw into a "Waypoints" block, the program named by its key is started, and
// the hand-over waits, bounded, for the program to signal that it took them.

#include "platform/WinTypes.h"

#include <chrono>
#include <span>

inline constexpr const char* kWaypointsBlockName = "Waypoints";
// Room the block keeps beyond the records.
inline constexpr DWORD kWaypointsBlockSlack = 9;
inline constexpr std::chrono::milliseconds kWaypointsTakenWait{30000};

enum class WaypointHandOver {
    Taken,       // the program signalled the block
    NotTaken,    // it started but did not signal within the wait
    StartFailed, // no wait then
    Unwatched,   // started, but the block's event could not be had to wait on
    BlockFailed, // the records could not be put in the block; nothing started
};

[[nodiscard]] WaypointHandOver HandOverWaypoints(std::span<const BYTE> records,
                                                 std::chrono::milliseconds wait = kWaypointsTakenWait);
