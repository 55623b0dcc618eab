#include "LODRUN/document/LocalTimes.h"

#include "platform/localdb/LocalDateTime.h"

#include <cstdlib>
#include <optional>

namespace {

constexpr std::time_t kSecondsPerDay = 86400;

long offsetAt(std::time_t time) {
    std::tm fields{};
    return localtime_r(&time, &fields) ? fields.tm_gmtoff : 0;
}

// mktime reads a time of day that the autumn change repeats by the offset
// of its previous call, so one text could give two times. Here the same
// fields always give the same time: the first of two readings, and a time
// of day that the spring change skips read with the offset before it.
std::time_t localTime(std::tm fields) {
    fields.tm_isdst = 0;
    const std::time_t asUtc = timegm(&fields);
    if (asUtc == -1)
        return 0;
    std::optional<std::time_t> earliest;
    for (const std::time_t near : {asUtc - kSecondsPerDay, asUtc, asUtc + kSecondsPerDay}) {
        const long offset = offsetAt(near);
        const std::time_t reading = asUtc - offset;
        if (offsetAt(reading) == offset && (!earliest || reading < *earliest))
            earliest = reading;
    }
    return earliest ? *earliest : asUtc - offsetAt(asUtc - kSecondsPerDay);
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
