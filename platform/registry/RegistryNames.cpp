/*
 * Folds names to capitals for comparison and cuts key paths into their parts. foldName decodes one
 * or two bytes of UTF-8 at a time and maps the letter through a table of ranges; other bytes pass
 * through unchanged, so malformed text still gets a folded form.
 */
#include "platform/registry/RegistryNames.h"

#include "platform/text/Cp1252.h"

#include <algorithm>
#include <iterator>

namespace platform::registry {
namespace {

// Runs of small letters that have a capital in Windows-1252, and the
// capital of the first letter of each run.
struct SmallLetters {
    char32_t first;
    char32_t last;
    char32_t capitalOfFirst;
};

// The second and third runs are split because U+00F7, the division sign, lies between them and has
// no capital.
constexpr SmallLetters kSmallLetters[] = {
    {U'a', U'z', U'A'},
    {U'\u00E0', U'\u00F6', U'\u00C0'},
    {U'\u00F8', U'\u00FE', U'\u00D8'},
    {U'\u00FF', U'\u00FF', U'\u0178'},
    {U'\u0153', U'\u0153', U'\u0152'},
    {U'\u0161', U'\u0161', U'\u0160'},
    {U'\u017E', U'\u017E', U'\u017D'},
};

char32_t capitalOf(char32_t letter) {
    const auto* run =
        std::find_if(std::begin(kSmallLetters), std::end(kSmallLetters),
                     [letter](const SmallLetters& r) { return letter >= r.first && letter <= r.last; });
    // The distance within the run is kept: U+00E9 is 9 past U+00E0, so it gives U+00C9.
    return run == std::end(kSmallLetters) ? letter : run->capitalOfFirst + (letter - run->first);
}

// Length of the well-formed two-byte sequence at pos, 0 when there is none.
// Every letter that folds outside ASCII is a two-byte sequence.
size_t twoByteSequenceAt(std::string_view text, size_t pos) {
    // Leads C0 and C1 are left out, as they could only start overlong forms of ASCII.
    const auto lead = static_cast<unsigned char>(text[pos]);
    return lead >= 0xC2 && lead < 0xE0 && pos + 1 < text.size() &&
                   (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80
               ? 2
               : 0;
}

} // namespace

std::string foldName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (size_t pos = 0; pos < name.size();) {
        if (twoByteSequenceAt(name, pos) == 0) {
            const auto byte = static_cast<unsigned char>(name[pos++]);
            folded += static_cast<char>(byte < 0x80 ? capitalOf(byte) : byte);
            continue;
        }
        // For C3 A9 this is 3 << 6 | 0x29 = U+00E9.
        const char32_t letter = (char32_t{static_cast<unsigned char>(name[pos])} & 0x1F) << 6 |
                                (static_cast<unsigned char>(name[pos + 1]) & 0x3F);
        appendUtf8(folded, capitalOf(letter));
        pos += 2;
    }
    return folded;
}

// The views point into path, which must outlive them.
std::vector<std::string_view> splitKeyPath(const char* path) {
    std::vector<std::string_view> names;
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        // Without a further backslash find gives npos, and min turns that into the rest of the
        // text.
        const size_t end = std::min(rest.find('\\'), rest.size());
        if (end > 0)
            names.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

} // namespace platform::registry
