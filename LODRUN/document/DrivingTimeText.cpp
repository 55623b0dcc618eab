/*
 * Writes a span of seconds as hours, minutes and seconds, preceded by a day count from one full
 * day on.
 */
#include "LODRUN/document/DrivingTimeText.h"

#include <cstdio>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

} // namespace

std::string FormatDrivingTime(std::int64_t seconds) {
    const char* sign = seconds < 0 ? "-" : "";
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest 64-bit value,
    // where signed negation would overflow.
    const std::uint64_t span = seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : seconds;
    // 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds, shown as "1 days 02:03:04".
    const auto days = span / kSecondsPerDay;
    const auto hours = span % kSecondsPerDay / 3600;
    const auto minutes = span % 3600 / 60;
    const auto rest = span % 60;
    char text[64];
    if (days > 0)
        std::snprintf(text, sizeof text, "%s%llu days %02llu:%02llu:%02llu", sign,
                      static_cast<unsigned long long>(days), static_cast<unsigned long long>(hours),
                      static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(rest));
    else
        std::snprintf(text, sizeof text, "%s%02llu:%02llu:%02llu", sign,
                      static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes),
                      static_cast<unsigned long long>(rest));
    return text;
}
