#pragma once
// The suite keeps its statements in the server's own SQL. Where the data
// source is another server, a few forms are rewritten at execution.

#include <string>
#include <string_view>

namespace platform::odbc {

enum class Dialect {
    Native,     // the statements run unchanged
    PostgreSql, // no TOP, no bracketed names
};

// From the SQL_DBMS_NAME the driver reports.
[[nodiscard]] Dialect dialectOf(std::string_view dbmsName);

// PostgreSql: drops "TOP 100 PERCENT ", turns a leading "SELECT TOP n" into a
// trailing "LIMIT n", and removes the brackets around names; literals are
// left alone. Native: the text itself.
[[nodiscard]] std::string rewriteForDialect(std::string_view statement, Dialect dialect);

} // namespace platform::odbc
