/*
 * Converts between time_t and the driver's timestamp through the process's local time zone, in
 * both directions. The two structures count differently: March 2024 is year 2024, month 3 in the
 * timestamp, but tm_year 124, tm_mon 2 in std::tm.
 */
#include "platform/odbc/SqlTime.h"

namespace platform::odbc {

SQL_TIMESTAMP_STRUCT toSqlTimestamp(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    SQL_TIMESTAMP_STRUCT timestamp{};
    timestamp.year = static_cast<SQLSMALLINT>(local.tm_year + 1900);
    timestamp.month = static_cast<SQLUSMALLINT>(local.tm_mon + 1);
    timestamp.day = static_cast<SQLUSMALLINT>(local.tm_mday);
    timestamp.hour = static_cast<SQLUSMALLINT>(local.tm_hour);
    timestamp.minute = static_cast<SQLUSMALLINT>(local.tm_min);
    timestamp.second = static_cast<SQLUSMALLINT>(local.tm_sec);
    return timestamp;
}

std::time_t fromSqlTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp) {
    std::tm local{};
    local.tm_year = timestamp.year - 1900;
    local.tm_mon = timestamp.month - 1;
    local.tm_mday = timestamp.day;
    local.tm_hour = timestamp.hour;
    local.tm_min = timestamp.minute;
    local.tm_sec = timestamp.second;
    // The zero from initialization would declare standard time and shift summer times by an hour.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace platform::odbc
