#pragma once
// Local times of the journey program: the database's date text as a time,
// and a date joined to a time of day. A time of day that the autumn clock
// change repeats is always its first reading.

#include <ctime>
#include <string_view>

// 0 for a text that is no date.
[[nodiscard]] std::time_t LocalTimeOf(std::string_view text);
// The calendar day of the date at the given time of day, daylight saving
// found for that day, not carried over from the date.
[[nodiscard]] std::time_t JoinDateAndTime(std::time_t date, int hours, int minutes, int seconds);
// A moment before every recorded point, in every time zone.
[[nodiscard]] std::time_t EarliestSearchTime();
// With no zone set, the C library looks at the system's zone file again
// at every conversion: name that file as the zone, once, at start.
// Nothing changes when a zone is set.
void PinLocalZone();
