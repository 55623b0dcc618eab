#pragma once
// Numbers as the journey program shows them: written with a point whatever
// the process's locale, then the point replaced by the user's separator.

#include <string>
#include <string_view>

// The value with that many decimals and a '.', as in the C locale.
[[nodiscard]] std::string FixedDecimalText(double value, int decimals);
// The first character of a separator text: a whole UTF-8 sequence, not its first byte.
[[nodiscard]] std::string_view FirstCharacter(std::string_view text);
// Every '.' becomes the first character of the separator; unchanged for an empty one.
[[nodiscard]] std::string LocaliseDecimal(std::string_view text, std::string_view separator);
