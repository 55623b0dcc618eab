// Which port names are COM ports, and their numbers.

#include "Zorelo/device/PortEnumerators.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <strings.h>

namespace {

constexpr std::string_view kComPrefix = "COM";

bool isNumberCharacter(char c, bool colonAllowed) {
    return std::isdigit(static_cast<unsigned char>(c)) || (colonAllowed && c == ':');
}

} // namespace

bool IsPortNumberText(std::string_view text, bool colonAllowed) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [&](char c) { return isNumberCharacter(c, colonAllowed); });
}

bool QualifyingPortNumber(std::string_view name, bool colonAllowed, DWORD& number) {
    if (name.size() <= kComPrefix.size() ||
        strncasecmp(name.data(), kComPrefix.data(), kComPrefix.size()) != 0)
        return false;
    const std::string_view rest = name.substr(kComPrefix.size());
    if (!IsPortNumberText(rest, colonAllowed))
        return false;
    // The digits before a colon; none (as in "COM:") is 0. A number beyond 32 bits is no port.
    number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    return error != std::errc::result_out_of_range;
}
