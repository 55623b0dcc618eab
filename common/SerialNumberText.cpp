/*
 * Packs a serial number into text and back, with the lettered form built and read by one helper
 * each. Formatting chooses the form from the top byte, while parsing chooses it from the text's
 * length alone. The network variants wrap the same two helpers in a byte swap, and skip that
 * choice.
 */
#include "common/SerialNumberText.h"

#include "common/Utility.h"
#include "platform/text/StringFormat.h"

#include <arpa/inet.h>
#include <charconv>
#include <optional>

using platform::formatString;

namespace {

constexpr std::string_view kSerialLetters = "CMR";
constexpr std::size_t kLetteredLength = 9;
// The lettered form: the letter, then a block of three digits and one of five.
constexpr std::size_t kBlockOffset = 1;
constexpr std::size_t kBlockLength = 3;
constexpr std::size_t kNumberOffset = 4;
constexpr std::size_t kNumberLength = 5;

std::string letteredText(DWORD serialNumber) {
    // The masks hold the block to 255 and the number to 65535, so the digits never outgrow their
    // widths: 0x43050007 gives "C00500007".
    return formatString("%c%.3u%.5u", static_cast<char>(serialNumber >> 24), (serialNumber >> 16) & 0xFF,
                        serialNumber & 0xFFFF);
}

// The whole text as an unsigned decimal number; nothing for an empty or any other text.
std::optional<DWORD> decimal(std::string_view text) {
    DWORD value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12a" is refused only by the
    // end check; a number above 32 bits comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view part(std::string_view text, std::size_t offset, std::size_t length) {
    // substr throws when the offset lies past the end, so short text gives an empty part, which
    // decimal refuses.
    return offset < text.size() ? text.substr(offset, length) : std::string_view();
}

// The fields are ORed unchecked: a number above 65535 spills into the block.
std::optional<DWORD> letteredValue(std::string_view text) {
    const auto block = decimal(part(text, kBlockOffset, kBlockLength));
    const auto number = decimal(part(text, kNumberOffset, kNumberLength));
    if (text.empty() || !block || !number)
        return std::nullopt;
    // The cast to unsigned char keeps a character above 0x7F from sign-extending. "C00500007"
    // becomes 0x43000000 | 0x50000 | 7.
    return (DWORD{static_cast<unsigned char>(text[0])} << 24) | (*block << 16) | *number;
}

} // namespace

std::string FormatSerialNumber(DWORD serialNumber) {
    const char letter = static_cast<char>(serialNumber >> 24);
    // The view leaves out the literal's terminator, so a zero top byte is not found and 5 prints
    // as "5".
    if (kSerialLetters.find(letter) == std::string_view::npos)
        return formatString("%u", serialNumber);
    return letteredText(serialNumber);
}

DWORD DeformatSerialNumber(std::string_view text) {
    constexpr const char* kDeformat = "DeformatSerialNumber";
    const std::string shown(text);
    if (text.empty())
        return 0;
    // Length decides before content: "123456789" is read with '1' as its letter, 234 as its block
    // and 56789 as its number.
    if (text.size() == kLetteredLength) {
        if (const auto value = letteredValue(text))
            return *value;
        LogFormat(TRACE_ERROR, "%s: failed: [%s] returning zero", kDeformat, shown.c_str());
        return 0;
    }
    const auto value = decimal(text);
    if (!value)
        return 0;
    LogFormat(TRACE_WARNING, "%s: serial number is not 9 chars: [%s] decode might be incorrect: %u (0x%x)",
              kDeformat, shown.c_str(), *value, *value);
    return *value;
}

std::string FormatNetworkSerialNumber(DWORD networkSerialNumber) {
    return letteredText(ntohl(networkSerialNumber));
}

DWORD DeformatNetworkSerialNumber(std::string_view text) {
    // No length is checked here; the two digit fields alone decide, and a failure gives zero
    // without a log line.
    const auto value = letteredValue(text);
    return value ? htonl(*value) : 0;
}
