/*
 * Builds the web address that shows a position on a map. The host goes into the address as it
 * stands, so it is checked label by label first, and a host that fails gives no address.
 */
#include "LODRUN/document/WebMapAddress.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::size_t kMostHostCharacters = 253;
constexpr std::size_t kMostLabelCharacters = 63;
constexpr int kDecimals = 6;

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLabel(std::string_view label) {
    return !label.empty() && label.size() <= kMostLabelCharacters && label.front() != '-' &&
           label.back() != '-' &&
           std::all_of(label.begin(), label.end(), [](char c) { return isLetterOrDigit(c) || c == '-'; });
}

// "%.6f" without the locale's decimal separator.
std::string decimalDegrees(float degrees) {
    // The longest float takes 47 characters: a sign, 39 digits, the point and six decimals.
    char text[64];
    const auto [end, failed] = std::to_chars(std::begin(text), std::end(text), static_cast<double>(degrees),
                                             std::chars_format::fixed, kDecimals);
    return failed == std::errc() ? std::string(text, end) : std::string();
}

} // namespace

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > kMostHostCharacters)
        return false;
    for (std::size_t start = 0;;) {
        const std::size_t dot = host.find('.', start);
        // Without a further dot the length runs past the end, and substr cuts it to the rest.
        // "a.b." leaves an empty last label and fails.
        if (!isLabel(host.substr(start, dot - start)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

std::optional<std::string> WebMapAddress(std::string_view host, float latitude, float longitude) {
    if (!IsHostName(host))
        return std::nullopt;
    return "https://" + std::string(host) +
           "/maps/map.adp?latlongtype=decimal&latitude=" + decimalDegrees(latitude) +
           "&longitude=" + decimalDegrees(longitude);
}
