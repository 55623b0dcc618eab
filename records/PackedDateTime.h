#pragma once
// The device's 32-bit local date and time: bits 31..26 year - 2000, 25..22
// month, 21..17 day, 16..12 hour, 11..6 minute, 5..0 second; 0 is no date.
// The calendar side is 64-bit time_t throughout, so dates after 2038 survive.

#include "platform/WinTypes.h"

#include <ctime>

using PackedDateTime = DWORD;

inline constexpr PackedDateTime NO_PACKED_DATE = 0;

// Each local calendar field masked to its width.
[[nodiscard]] PackedDateTime PackCalendarTime(const std::tm& local);
// The empty time 0 gives 0; any other time its local calendar fields.
[[nodiscard]] PackedDateTime PackDateTime(std::time_t time);
// 0 gives the empty time 0; otherwise the local time the fields name, with
// daylight saving decided by the system (fields out of range roll over as
// mktime rolls them).
[[nodiscard]] std::time_t UnpackDateTime(PackedDateTime packed);
