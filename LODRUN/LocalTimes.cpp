/*
 * Converts between local calendar fields and time_t, with 0 standing for a time that cannot be
 * converted.
 */
#include "LODRUN/LocalTimes.h"

#include "platform/localdb/LocalDateTime.h"

#include <cstdlib>

namespace {

std::time_t localTime(std::tm fields) {
    // Lets mktime work out daylight saving for the final fields; a flag carried over from
    // localtime_r could be wrong once the hour is replaced.
    fields.tm_isdst = -1;
    const std::time_t time = std::mktime(&fields);
    return time == -1 ? 0 : time;
}

} // namespace

std::time_t LocalTimeOf(std::string_view text) {
    const std::optional<std::tm> fields = platform::localdb::parseLocalDateTime(text);
    return fields ? localTime(*fields) : 0;
}

std::time_t JoinDateAndTime(std::time_t date, int hours, int minutes, int seconds) {
    std::tm fields{};
    if (localtime_r(&date, &fields) == nullptr)
        return 0;
    fields.tm_hour = hours;
    fields.tm_min = minutes;
    fields.tm_sec = seconds;
    return localTime(fields);
}

std::time_t EarliestSearchTime() {
    std::tm fields{};
    // Month stays 0, so this is local midnight on 1 January 1984.
    fields.tm_year = 1984 - 1900;
    fields.tm_mday = 1;
    return localTime(fields);
}

void PinLocalZone() {
    if (std::getenv("TZ"))
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}
