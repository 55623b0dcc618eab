/*
 * Builds display texts for numbers, durations, scales and dates out of translated formats. A
 * number or text format is parsed here first: onlyConversion finds its single conversion, and
 * FormatNumber or FormatText rebuilds it with a length and type that match the argument, then
 * joins the literal text around it. The track functions choose a text id, fetch its translation
 * through the TextSource and leave the filling to FormatNumber. Dates go through strftime instead.
 * Nothing is kept between calls.
 */
#include "KT_SETTINGS/document/SettingsTexts.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "platform/text/StringFormat.h"
#include "resource_ids/SettingsIds.h"

#include <cmath>
#include <cstring>
#include <optional>

using namespace saplow::ids;

namespace quorlan {
namespace {

constexpr const char* kFlagCharacters = "-+ #0";
constexpr const char* kIntegerConversions = "diuxXo";
constexpr const char* kRealConversions = "fFeEgG";
constexpr const char* kLengthCharacters = "hlLqjzt";

// The one conversion of a format: where it starts and ends, and the options
// between '%' and the length modifier (flags, width, precision).
struct Conversion {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string options;
    char kind = 0;
};

// Reads flags, width, precision and length modifier in printf's order and takes the next character
// as the kind, whatever it is. A '*' belongs to none of those sets, so it becomes the kind and the
// callers turn the format down instead of reading a width argument that nobody passed. Gives
// nothing when the text ends before a kind.
std::optional<Conversion> parseConversion(const std::string& format, std::size_t at) {
    Conversion conversion;
    conversion.begin = at;
    std::size_t i = at + 1;
    const auto take = [&](auto accepts) {
        while (i < format.size() && accepts(format[i]))
            conversion.options += format[i++];
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // strchr also matches the zero that ends the set, so a zero character in the format has to be
    // ruled out separately.
    take([](char c) { return std::strchr(kFlagCharacters, c) != nullptr && c != '\0'; });
    take(digit);
    if (i < format.size() && format[i] == '.') {
        conversion.options += format[i++];
        take(digit);
    }
    // The length modifier is skipped, not kept: the callers pass a double, a long or a C string
    // and set the length to suit.
    while (i < format.size() && std::strchr(kLengthCharacters, format[i]) && format[i] != '\0')
        ++i;
    if (i >= format.size())
        return std::nullopt;
    conversion.kind = format[i];
    conversion.end = i + 1;
    return conversion;
}

// The format's only conversion, if it has exactly one.
std::optional<Conversion> onlyConversion(const std::string& format) {
    std::optional<Conversion> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // An escaped percent sign is passed over as a pair; otherwise its second half would be
        // parsed as the start of a conversion.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        const auto conversion = parseConversion(format, i);
        if (!conversion || found)
            return std::nullopt;
        found = conversion;
        i = conversion->end - 1;
    }
    return found;
}

// The format's only conversion when it is a number's.
std::optional<Conversion> onlyNumberConversion(const std::string& format) {
    const std::optional<Conversion> found = onlyConversion(format);
    if (!found ||
        (!std::strchr(kIntegerConversions, found->kind) && !std::strchr(kRealConversions, found->kind)))
        return std::nullopt;
    return found;
}

// The literal parts of a format, "%%" read as '%'.
std::string literal(const std::string& part) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        out += part[i];
        if (part[i] == '%' && i + 1 < part.size() && part[i + 1] == '%')
            ++i;
    }
    return out;
}

} // namespace

// With "Every %d s" and 30, the conversion spans 6 to 8, is rebuilt as "%ld" and the result is
// "Every 30 s".
std::string FormatNumber(const std::string& format, double value) {
    const auto conversion = onlyNumberConversion(format);
    if (!conversion)
        return literal(format);
    const std::string options = "%" + conversion->options;
    std::string number;
    if (std::strchr(kRealConversions, conversion->kind))
        number = platform::formatString((options + conversion->kind).c_str(), value);
    else
        number = platform::formatString((options + 'l' + conversion->kind).c_str(), static_cast<long>(value));
    return literal(format.substr(0, conversion->begin)) + number + literal(format.substr(conversion->end));
}

std::string FormatText(const std::string& format, const std::string& text) {
    const std::optional<Conversion> conversion = onlyConversion(format);
    if (!conversion || conversion->kind != 's')
        return literal(format);
    const std::string filled =
        platform::formatString(("%" + conversion->options + "s").c_str(), text.c_str());
    return literal(format.substr(0, conversion->begin)) + filled + literal(format.substr(conversion->end));
}

std::string FormatPercent(int percent) {
    return platform::formatString("%u %%", static_cast<unsigned>(percent));
}

std::string FormatDuration(int interval, const TextSource& text) {
    struct Part {
        long count;
        UINT singular;
        UINT plural;
    };
    const long total = static_cast<long>(interval) * kTrackPoints;
    const long days = total / 86400;
    // Each part takes away what the larger ones cover: a total of 90061 seconds gives 1 day, 25 -
    // 24 = 1 hour, 1501 - 1500 = 1 minute and 1 second.
    const Part parts[] = {
        {days, IDS_ONE_DAY, IDS_DAYS},
        {total / 3600 - days * 24, IDS_ONE_HOUR, IDS_HOURS},
        {total / 60 - (total / 3600) * 60, IDS_ONE_MINUTE, IDS_MINUTES},
        {total % 60, IDS_ONE_SECOND, IDS_SECONDS},
    };
    std::string out;
    for (const Part& part : parts) {
        if (part.count == 0)
            continue;
        out += part.count == 1 ? text(part.singular)
                               : FormatNumber(text(part.plural), static_cast<double>(part.count));
        out += "\n";
    }
    return out;
}

std::string FormatTrackInterval(int interval, const TextSource& text) {
    if (interval < 60)
        return FormatNumber(text(interval == 1 ? IDS_INTERVAL_ONE_SECOND : IDS_INTERVAL_SECONDS), interval);
    return FormatNumber(text(interval == 60 ? IDS_INTERVAL_ONE_MINUTE : IDS_INTERVAL_MINUTES), interval / 60);
}

std::string FormatTrackScale(int scale, LONG units, const TextSource& text) {
    if (units != 0)
        return FormatNumber(text(IDS_SCALE_KM), 10 - TrackScaleIndex(scale));
    if (scale == 32)
        return text(IDS_ONE_MILE);
    // Rounding up before halving gives steps of half a mile; scale / 10 is an integer division and
    // drops its remainder first.
    return FormatNumber(text(IDS_SCALE_MILES),
                        std::ceil((scale / 10) * static_cast<double>(kKmToMiles)) * 0.5);
}

std::string FormatSettingsDate(std::time_t when, LONG countryCode, const TextSource& text) {
    const UINT formatId = countryCode == 0   ? IDS_DATE_FORMAT_COUNTRY0
                          : countryCode == 1 ? IDS_DATE_FORMAT_COUNTRY1
                                             : IDS_DATE_FORMAT_OTHERS;
    std::tm local{};
    const std::string format = text(formatId);
    char shown[128] = "";
    // strftime returns 0 when the text does not fit and leaves the buffer undefined, so shown is
    // used only after a non-zero result.
    if (format.empty() || !localtime_r(&when, &local) ||
        std::strftime(shown, sizeof shown, format.c_str(), &local) == 0)
        return {};
    return shown;
}

} // namespace quorlan
