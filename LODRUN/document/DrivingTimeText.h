#pragma once
// A span of driving time as the journey program shows and writes it.

#include <cstdint>
#include <string>

// "%H:%M:%S" below a day, "%D days %H:%M:%S" from a day on; a negative
// span (a clock set back) gets a leading "-".
[[nodiscard]] std::string FormatDrivingTime(std::int64_t seconds);
