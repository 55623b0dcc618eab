#pragma once
// A translated text used as a printf format. A string table is data that
// anyone can write, so its text is taken only when its conversions are
// exactly those of the arguments the caller passes.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

// Conversion kinds, one letter for each argument in order: 'd' an int, 's' a text.
// The translated text when its conversions are those, else the built-in
// form (and the id logged); the result is safe to format with such arguments.
[[nodiscard]] std::string CheckedFormat(DWORD id, const std::string& translated, std::string_view kinds,
                                        const char* builtIn);

// The kinds of a format's conversions ("%%" is none); false for a conversion
// that takes anything else, a length modifier, '*' or '$'.
[[nodiscard]] bool ConversionKinds(std::string_view format, std::string& kinds);
