/*
 * Lists the ports from the catalog and then strikes out those whose description is not the
 * converter's. The two lists are parallel: an index names the same port in both, so an entry
 * leaves both together.
 */
#include "Zorelo/device/UsbSerialPorts.h"

#include "Zorelo/device/PortEnumerators.h"
#include "common/Utility.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kFunctionName = "FindUSBSerialPorts";

// The converter's descriptions, compared exactly: "USB Serial Port (COM5)" is another device.
constexpr std::string_view kConverterDescriptions[] = {"USB Serial Port", "Corvantis USB Serial Port"};

bool isConverterDescription(const std::string& description) {
    return std::find(std::begin(kConverterDescriptions), std::end(kConverterDescriptions), description) !=
           std::end(kConverterDescriptions);
}

} // namespace

int FindUSBSerialPorts(platform::udev::PortCatalog& catalog, std::vector<DWORD>& numbers,
                       std::vector<std::string>& descriptions) {
    // A failed enumeration empties both lists, so the loop is skipped and the result is 0.
    if (!EnumeratePortsWithDescriptions(catalog, numbers, descriptions)) {
        numbers.clear();
        descriptions.clear();
    }
    int count = 0;
    // Runs from the back, so an erase shifts only entries already checked; the log therefore names
    // the last port first.
    for (size_t index = numbers.size(); index-- > 0;) {
        const std::string& description = descriptions[index];
        LogFormat(TRACE_DEBUG3, "%s: check interface: <%s>", kFunctionName, description.c_str());
        if (!isConverterDescription(description)) {
            numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(index));
            descriptions.erase(descriptions.begin() + static_cast<std::ptrdiff_t>(index));
            // The reference into descriptions must not be used after the erase, hence the
            // continue.
            continue;
        }
        ++count;
        LogFormat(TRACE_DEBUG1, "%s: KT device <%s>", kFunctionName, description.c_str());
    }
    LogFormat(TRACE_DEBUG2, "%s: counted %d KT interface(s)", kFunctionName, count);
    return count;
}
