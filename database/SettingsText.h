#pragma once
// The record's one-character fields hold a Windows-1252 byte; the database
// speaks them as UTF-8 texts of that one character.

#include <string>
#include <string_view>

// The first character of the text as its Windows-1252 byte; 0 for an empty text.
[[nodiscard]] char FirstCharacter(std::string_view text);
// The character as a text; empty for 0.
[[nodiscard]] std::string CharacterText(char c);

[[nodiscard]] std::string TrimTrailingBlanks(std::string_view text);
[[nodiscard]] std::string TrimBlanks(std::string_view text);
// The first count characters.
[[nodiscard]] std::string FirstCharacters(std::string_view text, std::size_t count);
