/*
 * Finds the catalogue name in INF text with one pass over its lines: cut the comment, split at the
 * first equals sign, compare the key without regard to case. The first matching entry ends the
 * search, even if its value is empty.
 */
#include "platform/driverstore/InfText.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string_view>

namespace platform::driverstore {
namespace {

constexpr std::string_view kCatalogKey = "catalogfile";

std::string_view trimmed(std::string_view text) {
    // Carriage returns count as blanks, since getline leaves them on lines that end in CR LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string catalogFileOf(const std::string& infText) {
    std::istringstream lines(infText);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view content = trimmed(std::string_view(line).substr(0, line.find(';')));
        const auto equals = content.find('=');
        if (equals == std::string_view::npos ||
            !startsWithIgnoringCase(trimmed(content.substr(0, equals)), kCatalogKey))
            continue;
        // The prefix test guarantees 11 characters, so a longer key has an index 11 to look at.
        // CatalogFile.NT passes there, CatalogFileX does not.
        const std::string_view key = trimmed(content.substr(0, equals));
        // CatalogFile, or a platform form such as CatalogFile.NT.
        if (key.size() == kCatalogKey.size() || key[kCatalogKey.size()] == '.')
            return std::string(trimmed(content.substr(equals + 1)));
    }
    return {};
}

} // namespace platform::driverstore
