#pragma once
// The head of a stamped log entry, built by arithmetic alone: a signal
// handler, which may not ask the C library for the local time or print,
// stamps its entry the same way.

#include <cstddef>
#include <ctime>

// Room for any head FormatLogStamp builds, its terminator included.
inline constexpr std::size_t kLogStampRoom = 48;

// The zone's offset from UTC at the moment, in seconds.
[[nodiscard]] long UtcOffsetAt(std::time_t when);

// "\n", the local time at the zone's offset as CUtilities::szDATETIMEFORMAT
// shows it, " (", the seconds right-aligned in four (printf "%4ld"), ") ";
// terminated and cut to the room. Its length. Async-signal-safe.
std::size_t FormatLogStamp(std::time_t when, long utcOffset, long seconds, char* buffer, std::size_t room);
