#pragma once
// Time values cross the driver as local date and time without a zone.

#include <sql.h>
#include <sqlext.h>

#include <ctime>

namespace platform::odbc {

[[nodiscard]] SQL_TIMESTAMP_STRUCT toSqlTimestamp(std::time_t time);
// The fraction is dropped; the system decides daylight saving.
[[nodiscard]] std::time_t fromSqlTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp);

} // namespace platform::odbc
