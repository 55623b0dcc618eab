#pragma once
// The aligned text reports of the settings keys.

#include <string>

// What a report shows in place of a password.
inline constexpr const char* kPasswordMask = "*************";

// "\n<indent>" and 40 dashes.
[[nodiscard]] std::string ReportRule(const char* indent);
// The prompt right-aligned in its column, the value left-aligned in its own.
[[nodiscard]] std::string ReportLine(const char* indent, int promptWidth, const char* prompt, int valueWidth,
                                     const char* value);
[[nodiscard]] std::string ReportLine(const char* indent, int promptWidth, const char* prompt, int valueWidth,
                                     long value);
