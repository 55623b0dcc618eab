#pragma once
// Translated texts with a placeholder: the placeholder's first occurrence
// replaced by a value, so that a text from a language file is never a
// printf format.

#include <string>
#include <string_view>

[[nodiscard]] inline std::string FillPlaceholder(std::string text, std::string_view placeholder,
                                                 std::string_view value) {
    if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}
