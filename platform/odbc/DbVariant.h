#pragma once
// One value of a column whose type the reader does not know beforehand:
// empty (no row, NULL or a failure), a whole number, a floating-point
// number, a time, a text or bytes.

#include "platform/WinTypes.h"

#include <ctime>
#include <string>
#include <variant>
#include <vector>

namespace platform::odbc {

using DbVariant = std::variant<std::monostate, LONG, double, std::time_t, std::string, std::vector<BYTE>>;

// How a value is asked for: as the column's own type, or as text.
enum class VariantRequest { ColumnType = 0, Text = 1 };

} // namespace platform::odbc
