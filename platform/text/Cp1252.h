#pragma once
// Windows-1252 is what the device, the server and stored records speak;
// the suite's own texts are UTF-8. These convert at that boundary.

#include <string>
#include <string_view>

namespace platform {

// Every byte becomes its character; the five unassigned bytes become the
// control characters of the same number, as Windows maps them.
[[nodiscard]] std::string cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 byte, and malformed UTF-8, become '?'.
[[nodiscard]] std::string utf8ToCp1252(std::string_view text);

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace platform
