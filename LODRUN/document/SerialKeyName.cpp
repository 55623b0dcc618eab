/*
 * Tells whether a text is written as a serial number and joins only such a text to the program's
 * settings key.
 */
#include "LODRUN/document/SerialKeyName.h"

#include <algorithm>

namespace {

constexpr std::size_t kLetteredLength = 9;
constexpr std::size_t kLongestNumber = 10; // the digits of a 32-bit value

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isSerialLetter(char c) {
    return c == 'C' || c == 'M' || c == 'R';
}

} // namespace

bool IsSerialNumberText(std::string_view text) {
    // "C12345678" passes by its eight digits; nine digits without a letter fall through to the
    // number rule and pass there.
    if (text.size() == kLetteredLength && isSerialLetter(text.front()))
        return allDigits(text.substr(1));
    return text.size() <= kLongestNumber && allDigits(text);
}

std::optional<std::string> SerialSettingsKey(std::string_view serial) {
    if (!IsSerialNumberText(serial))
        return std::nullopt;
    return std::string(kLodrunKey) + "\\" + std::string(serial);
}
