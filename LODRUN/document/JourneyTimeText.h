#pragma once
// A time as the journey program's windows show it: local time in the
// translated date-time format.

#include <ctime>
#include <string>

[[nodiscard]] std::string FormatJourneyTime(std::time_t time, const std::string& format);
