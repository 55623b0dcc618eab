/*
 * Splits a time into local midnight and the seconds of its day, and joins them again; both
 * directions build the time with JoinDateAndTime.
 */
#include "LODRUN/document/FilterBounds.h"

#include "LODRUN/document/LocalTimes.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

} // namespace

FilterBoundParts SplitFilterBound(std::time_t bound) {
    std::tm fields{};
    if (localtime_r(&bound, &fields) == nullptr)
        return {};
    // For 14:30:05 this is 14 * 3600 + 30 * 60 + 5 = 52205.
    return {JoinDateAndTime(bound, 0, 0, 0),
            fields.tm_hour * kSecondsPerHour + fields.tm_min * kSecondsPerMinute + fields.tm_sec};
}

std::time_t JoinFilterBound(const FilterBoundParts& parts) {
    // 52205 gives 14 hours, 1805 / 60 = 30 minutes and 5 seconds.
    return JoinDateAndTime(parts.date, parts.secondsOfDay / kSecondsPerHour,
                           parts.secondsOfDay % kSecondsPerHour / kSecondsPerMinute,
                           parts.secondsOfDay % kSecondsPerMinute);
}
