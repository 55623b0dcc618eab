#pragma once
// A date bound of the journey filter as the filter dialog shows it: its
// calendar day, at midnight local time, and its time of day.

#include <ctime>

struct FilterBoundParts {
    std::time_t date = 0;
    int secondsOfDay = 0;
};

[[nodiscard]] FilterBoundParts SplitFilterBound(std::time_t bound);
// The day's own daylight saving applies: a time of day the clock skips
// that day comes out as mktime puts it.
[[nodiscard]] std::time_t JoinFilterBound(const FilterBoundParts& parts);
