#pragma once
// Counting and cutting UTF-8 text by characters (code points), never inside
// a character's byte sequence.

#include <cstddef>
#include <string_view>

namespace platform {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates
// or code points above U+10FFFF.
[[nodiscard]] bool isValidUtf8(std::string_view text);
// Number of characters; each byte that does not continue a sequence starts one.
[[nodiscard]] std::size_t utf8Length(std::string_view text);
// The first maxCharacters characters of the text (all of it when shorter).
[[nodiscard]] std::string_view utf8Prefix(std::string_view text, std::size_t maxCharacters);

} // namespace platform
