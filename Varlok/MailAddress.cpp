/*
 * Checks addresses by cutting them into ever smaller pieces: a list at its commas, an address at
 * its last '@', a domain at its dots. A single bad piece refuses the whole text, and an empty
 * piece counts as bad, so an empty list is refused too.
 */
#include "Varlok/MailAddress.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kMaxLocalPart = 64;
constexpr std::size_t kMaxDomain = 253;
constexpr std::size_t kMaxLabel = 63;
constexpr std::string_view kLocalSymbols = "!#$%&'*+/=?^_`{|}~.-";

bool isLocalCharacter(char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    return std::isalnum(static_cast<unsigned char>(c)) || kLocalSymbols.find(c) != std::string_view::npos;
}

bool isLabelCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

bool isValidLocalPart(std::string_view local) {
    // A leading '-' is refused because the address starts with this part and could be read as an
    // option.
    return !local.empty() && local.size() <= kMaxLocalPart && local.front() != '-' && local.front() != '.' &&
           local.back() != '.' && std::all_of(local.begin(), local.end(), isLocalCharacter);
}

bool isValidLabel(std::string_view label) {
    return !label.empty() && label.size() <= kMaxLabel && label.front() != '-' && label.back() != '-' &&
           std::all_of(label.begin(), label.end(), isLabelCharacter);
}

bool isValidDomain(std::string_view domain) {
    if (domain.empty() || domain.size() > kMaxDomain)
        return false;
    for (;;) {
        const std::size_t dot = domain.find('.');
        // Without a dot, substr takes the rest as the last label. A domain ending in a dot, such
        // as "a.b.", leaves an empty last label and fails here.
        if (!isValidLabel(domain.substr(0, dot)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        domain.remove_prefix(dot + 1);
    }
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

bool IsValidMailAddress(std::string_view address) {
    // With two '@', as in "a@b@c", the local part is "a@b", which fails because '@' is not among
    // its permitted characters.
    const std::size_t at = address.rfind('@');
    return at != std::string_view::npos && isValidLocalPart(address.substr(0, at)) &&
           isValidDomain(address.substr(at + 1));
}

bool IsValidMailAddressList(std::string_view list) {
    for (;;) {
        const std::size_t comma = list.find(',');
        if (!IsValidMailAddress(trimmed(list.substr(0, comma))))
            return false;
        if (comma == std::string_view::npos)
            return true;
        list.remove_prefix(comma + 1);
    }
}
