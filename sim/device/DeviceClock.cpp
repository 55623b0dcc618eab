/*
 * Turns a count of seconds into calendar fields: whole days are split off, shifted to a calendar
 * whose year starts in March, and read back as year, month and day.
 */
#include "sim/device/DeviceClock.h"

#include "sim/device/MileageLog.h"

namespace sim {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1 March of year 0 to 1 January 2000 in the proleptic calendar.
constexpr std::int64_t kDaysTo2000 = 730425;

} // namespace

// Civil date from a day count, after the well-known era-based algorithm.
DeviceClockTime clockTimeAt(std::int64_t secondsSince2000) {
    // Count 0 gives day 730425: era 4, day of era 146037, year of era 399, day of year 306, which
    // is 1 January 2000.
    const std::int64_t days = secondsSince2000 / kSecondsPerDay + kDaysTo2000;
    const std::int64_t secondOfDay = secondsSince2000 % kSecondsPerDay;
    const std::int64_t era = days / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    DeviceClockTime time;
    time.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    time.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close the March-based year, so they belong to the next civil year:
    // count 0 turns 1999 into 2000.
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(secondOfDay / 3600);
    time.minute = static_cast<int>(secondOfDay / 60 % 60);
    time.second = static_cast<int>(secondOfDay % 60);
    return time;
}

} // namespace sim
