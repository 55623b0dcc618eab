/*
 * Formats in two passes, one to measure and one to write; the variadic functions pass their
 * arguments on to formatStringV.
 */
#include "platform/text/StringFormat.h"

#include <cstdio>

namespace platform {

std::string formatStringV(const char* format, va_list args) {
    va_list measure;
    // Measuring uses up a list, so it gets a copy and args stays fresh for writing.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

std::string& appendFormat(std::string& text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    text += formatStringV(format, args);
    va_end(args);
    return text;
}

} // namespace platform
