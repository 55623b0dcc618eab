/*
 * Tells real serial numbers from reserved values by looking them up in one table, which both
 * public checks share, so a value added there is refused by both. The logging check returns the
 * same answer and traces its start and end around the lookup.
 */
#include "Zorelo/frames/SerialNumberCheck.h"

#include "common/Utility.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

namespace {

struct Placeholder {
    DWORD value;
    const char* name;
};

constexpr Placeholder kPlaceholders[] = {
    {0, "Zero"},          {0xFFFFFFFC, "InitKTS"}, {0xFFFFFFFD, "UnInit"}, {0xFFFFFFFE, "Unavailable"},
    {0xFFFFFFFF, "Lost"},
};

// Null means the number is none of the placeholders, and so real.
const Placeholder* placeholderOf(DWORD serialNumber) {
    const Placeholder* found =
        std::find_if(std::begin(kPlaceholders), std::end(kPlaceholders),
                     [serialNumber](const Placeholder& p) { return p.value == serialNumber; });
    return found == std::end(kPlaceholders) ? nullptr : found;
}

// Zero has nothing worth showing after its name.
std::string describe(const Placeholder& placeholder) {
    const std::string shown = placeholder.value == 0 ? "" : std::to_string(placeholder.value);
    // Opens with a space because it is appended straight to the caller's text: 0xFFFFFFFD gives "
    // Serial Number Is UnInit 4294967293".
    return platform::formatString(" Serial Number Is %s %s", placeholder.name, shown.c_str());
}

} // namespace

bool IsRealSerialNumber(DWORD serialNumber) {
    return placeholderOf(serialNumber) == nullptr;
}

bool SerialNumber_Valid(const std::string& callerText, DWORD serialNumber) {
    LogMessage(callerText + "SerialNumber_Valid:" + "START", TRACE_DEBUG3);
    const Placeholder* placeholder = placeholderOf(serialNumber);
    // Only a placeholder is logged at TRACE_INFO; a real number leaves just the START and END
    // traces.
    if (placeholder)
        LogMessage(callerText + describe(*placeholder), TRACE_INFO);
    LogMessage(callerText + "SerialNumber_Valid:" + "END", TRACE_DEBUG3);
    return placeholder == nullptr;
}
