#include "common/SerialNumberText.h"

#include "platform/text/StringFormat.h"

#include <string_view>

namespace {

constexpr std::string_view kSerialLetters = "CMR";

} // namespace

std::string FormatSerialNumber(DWORD serialNumber) {
    const char letter = static_cast<char>(serialNumber >> 24);
    if (kSerialLetters.find(letter) == std::string_view::npos)
        return platform::formatString("%u", serialNumber);
    return platform::formatString("%c%.3u%.5u", letter, (serialNumber >> 16) & 0xFF, serialNumber & 0xFFFF);
}
