#include "LODRUN/document/DecimalText.h"

#include <charconv>

namespace {

// The length of a UTF-8 sequence from its lead byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0xC0)
        return 1; // ASCII, or a stray continuation byte
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF8 ? 4 : 1;
}

} // namespace

std::string FixedDecimalText(double value, int decimals) {
    char text[400]; // room for the widest double in fixed notation
    const auto written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    return written.ec == std::errc{} ? std::string(text, written.ptr) : std::string();
}

std::string_view FirstCharacter(std::string_view text) {
    if (text.empty())
        return text;
    return text.substr(0, sequenceLength(static_cast<unsigned char>(text.front())));
}

std::string LocaliseDecimal(std::string_view text, std::string_view separator) {
    const std::string_view replacement = FirstCharacter(separator);
    if (replacement.empty())
        return std::string(text);
    std::string localised;
    localised.reserve(text.size());
    for (const char c : text) {
        if (c == '.')
            localised += replacement;
        else
            localised += c;
    }
    return localised;
}
