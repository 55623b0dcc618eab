#pragma once
// Dates in the local database: local time as fixed-width text
// "YYYY-MM-DD HH:MM:SS", so that text order is time order.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace platform::localdb {

// Nothing when the calendar cannot represent the time.
[[nodiscard]] std::optional<std::string> formatLocalDateTime(std::time_t time);
// The calendar fields of a text in that form; nothing for any other text.
[[nodiscard]] std::optional<std::tm> parseLocalDateTime(std::string_view text);

} // namespace platform::localdb
