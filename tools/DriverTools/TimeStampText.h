#pragma once
// File and report times as the driver tools write them.

#include <ctime>
#include <string>

// Local time as "%Y/%m/%d %H:%M:%S"; empty when it cannot be converted.
[[nodiscard]] std::string FormatTimeStamp(std::time_t time);
