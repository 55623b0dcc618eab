#pragma once
// Noon of a local calendar day, for tests whose results depend on the date.

#include <ctime>

inline std::time_t LocalNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}
