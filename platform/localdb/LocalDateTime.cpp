/*
 * Converts between time_t or calendar fields and the fixed-width text the database stores. Parsing
 * is driven by one table of fields, which gives each number's place, range and offset from
 * std::tm; formatting applies the same offsets by hand, so a change to the form must be made in
 * both.
 */
#include "platform/localdb/LocalDateTime.h"

#include "platform/text/StringFormat.h"

#include <charconv>

namespace platform::localdb {
namespace {

// The seconds start at 17 and are 2 wide, which makes 19.
constexpr std::size_t kTextLength = 19;
constexpr std::string_view kSeparators = "-- ::"; // after year, month, day, hour, minute

struct Field {
    std::size_t offset;
    std::size_t width;
    int least;
    int most;
    int bias; // what the text adds to std::tm's value
    int std::tm::*member;
};

// In the order of the text, which separatorsInPlace relies on. "2024" is stored as 2024 - 1900 =
// 124 and month "03" as 2; second 60 allows for a leap second.
constexpr Field kFields[] = {
    {0, 4, 1, 9999, 1900, &std::tm::tm_year}, {5, 2, 1, 12, 1, &std::tm::tm_mon},
    {8, 2, 1, 31, 0, &std::tm::tm_mday},      {11, 2, 0, 23, 0, &std::tm::tm_hour},
    {14, 2, 0, 59, 0, &std::tm::tm_min},      {17, 2, 0, 60, 0, &std::tm::tm_sec},
};

// Indexes without checking, so the caller must test the length first.
bool separatorsInPlace(std::string_view text) {
    for (std::size_t i = 0; i + 1 < std::size(kFields); ++i)
        if (text[kFields[i].offset + kFields[i].width] != kSeparators[i])
            return false;
    return true;
}

} // namespace

std::optional<std::string> formatLocalDateTime(std::time_t time) {
    std::tm local{};
    // Years outside 1 to 9999 would not fit four digits and would break the text order.
    if (localtime_r(&time, &local) == nullptr || local.tm_year + 1900 < 1 || local.tm_year + 1900 > 9999)
        return std::nullopt;
    return formatString("%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<std::tm> parseLocalDateTime(std::string_view text) {
    if (text.size() != kTextLength || !separatorsInPlace(text))
        return std::nullopt;
    std::tm local{};
    for (const Field& field : kFields) {
        const char* first = text.data() + field.offset;
        const char* last = first + field.width;
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // from_chars accepts a minus sign, so "-0" as an hour would read as 0 and pass the range;
        // the sign test refuses it. Stopping before last means a character that is not a digit.
        if (error != std::errc() || end != last || *first == '-' || *first == '+' || value < field.least ||
            value > field.most)
            return std::nullopt;
        local.*field.member = value - field.bias;
    }
    // Leaves it to mktime to work out whether daylight saving time applies.
    local.tm_isdst = -1;
    return local;
}

} // namespace platform::localdb
