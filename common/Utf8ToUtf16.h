#pragma once
// UTF-8 text to UTF-16 code units, as the shared-memory store keeps names.

#include <optional>
#include <string>
#include <string_view>

// Nothing when the text is not well-formed UTF-8 (stray continuation bytes,
// overlong forms, surrogates, code points above U+10FFFF, cut sequences).
[[nodiscard]] std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
