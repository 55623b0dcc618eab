/*
 * Converts the odometer offset between stored metres and the whole kilometres or miles shown, and
 * parses typed numbers. Any unit other than kUnitsMiles counts as kilometres.
 */
#include "LODRUN/windows/OptionsOffset.h"

#include "LODRUN/document/UnitConversions.h"
#include "common/SmallHelpers.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// 4,294,967 km make 4,294,967,000 m, which a DWORD still holds; one more kilometre would pass its
// 4,294,967,295.
constexpr DWORD kLargestKilometres = 4'294'967;
constexpr DWORD kLargestMiles = 2'668'768;

} // namespace

DWORD ShownOffset(DWORD metres, int units) {
    // Miles start from the rounded kilometres: 1,600 m become 2 km, about 1.24 miles, shown as 1.
    const auto kilometres = static_cast<DWORD>(RoundTo(metres * 0.001, 0));
    return units == kUnitsMiles ? static_cast<DWORD>(kilometres * kMilesPerKilometre) : kilometres;
}

DWORD ConvertShownOffset(DWORD shown, int fromUnits, int toUnits) {
    if ((fromUnits == kUnitsMiles) == (toUnits == kUnitsMiles))
        return shown;
    const double factor = fromUnits == kUnitsMiles ? kKilometresPerMile : kMilesPerKilometre;
    return static_cast<DWORD>(RoundTo(shown * factor, 0));
}

DWORD LargestShownOffset(int units) {
    return units == kUnitsMiles ? kLargestMiles : kLargestKilometres;
}

std::optional<DWORD> OffsetMetres(DWORD shown, int units) {
    if (shown > LargestShownOffset(units))
        return std::nullopt;
    if (units != kUnitsMiles)
        return shown * 1000;
    return static_cast<DWORD>(static_cast<double>(shown) * kKilometresPerMile * 1000);
}

std::optional<DWORD> ParseWholeNumber(const std::string& text) {
    std::uint64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // Parsing into 64 bits lets 4294967296 be read and then refused by range. Signs, blanks and
    // trailing characters fail too.
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last || value > std::numeric_limits<DWORD>::max())
        return std::nullopt;
    return static_cast<DWORD>(value);
}
