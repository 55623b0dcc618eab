/*
 * Converts between UTF-8 texts and the record's single Windows-1252 characters, and trims or
 * shortens texts for the settings exchange.
 */
#include "database/SettingsText.h"

#include "platform/strings/Utf8Text.h"
#include "platform/text/Cp1252.h"

char FirstCharacter(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // The first character is cut out before converting, since it may take several bytes in UTF-8.
    return platform::utf8ToCp1252(platform::utf8Prefix(text, 1)).front();
}

std::string CharacterText(char c) {
    return c == 0 ? std::string() : platform::cp1252ToUtf8(std::string(1, c));
}

std::string TrimTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    // An all-blank text gives npos and so an empty string; "07 " gives 1 and keeps two characters.
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string() : TrimTrailingBlanks(text.substr(start));
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    return std::string(platform::utf8Prefix(text, count));
}
