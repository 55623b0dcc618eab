/*
 * Guards printf formatting against a translated text whose conversions differ from the caller's
 * arguments. ConversionKinds reduces a format to letters, and CheckedFormat compares them, order
 * included, with the expected ones.
 */
#include "Zorelo/server/TranslatedFormat.h"

#include "common/Utility.h"

namespace {

constexpr std::string_view kFlagsWidthPrecision = "-+ #0123456789.";
constexpr std::string_view kIntConversions = "diuxXoc";

} // namespace

bool ConversionKinds(std::string_view format, std::string& kinds) {
    kinds.clear();
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%')
            continue;
        // Skips flags, width and precision to the deciding letter: "%-5d of %s" gives "ds", while
        // "%ld" stops at 'l' and is refused.
        const std::size_t conversion = format.find_first_not_of(kFlagsWidthPrecision, at + 1);
        if (conversion == std::string_view::npos)
            return false;
        const char letter = format[conversion];
        // Only an adjacent "%%" is literal; "%5%" falls through and is refused.
        const bool literal = letter == '%' && conversion == at + 1;
        at = conversion;
        if (literal)
            continue;
        if (kIntConversions.find(letter) != std::string_view::npos)
            kinds += 'd';
        else if (letter == 's')
            kinds += 's';
        else
            return false;
    }
    return true;
}

std::string CheckedFormat(DWORD id, const std::string& translated, std::string_view kinds,
                          const char* builtIn) {
    std::string found;
    if (ConversionKinds(translated, found) && found == kinds)
        return translated;
    LogFormat(TRACE_WARNING, "text %u does not take the arguments given - using the built-in form", id);
    return builtIn;
}
