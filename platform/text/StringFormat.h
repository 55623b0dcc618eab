#pragma once
// printf-style formatting into a std::string, for the suite's fixed texts.

#include <cstdarg>
#include <string>

namespace platform {

[[nodiscard]] std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[nodiscard]] std::string formatStringV(const char* format, va_list args);
// Appends to text and returns it.
std::string& appendFormat(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace platform
