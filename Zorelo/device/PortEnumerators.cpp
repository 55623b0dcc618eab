// The enumerator the sync program uses: every port with its description.

#include "Zorelo/device/PortEnumerators.h"

#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"

#include <functional>

using platform::udev::PortInfo;

namespace {

constexpr const char* kEnumeratorName = "EnumeratePortsWithDescriptions";

// A source that cannot list leaves the others' ports usable; only with none is the enumeration lost.
bool listWantedPorts(platform::udev::PortCatalog& catalog, const std::function<bool(const PortInfo&)>& wanted,
                     std::vector<DWORD>& numbers, std::vector<std::string>& descriptions) {
    // Emptied before anything can fail, so no caller sees ports of an earlier run. Both lists grow
    // together: entry i of one belongs to entry i of the other.
    numbers.clear();
    descriptions.clear();
    std::vector<PortInfo> ports;
    if (const DWORD error = catalog.listPorts(ports); error != platform::ERROR_SUCCESS) {
        LogFormat(TRACE_WARNING, "%s: a port source could not list its ports, error %u", kEnumeratorName,
                  error);
        // Set even when the call goes on to succeed with the other sources' ports, so the last
        // error means something only after false.
        platform::setLastError(error);
        // No ports and no error is a success with empty lists.
        if (ports.empty())
            return false;
    }
    for (const PortInfo& port : ports) {
        if (!wanted(port))
            continue;
        numbers.push_back(port.number);
        descriptions.push_back(port.description);
    }
    return true;
}

} // namespace

bool EnumeratePortsWithDescriptions(platform::udev::PortCatalog& catalog, std::vector<DWORD>& numbers,
                                    std::vector<std::string>& descriptions) {
    return listWantedPorts(
        catalog, [](const PortInfo&) { return true; }, numbers, descriptions);
}

// The path must match exactly. A path that is not found gives true and empty lists, even if a
// source failed, as long as some other port was listed; callers must look at the lists too.
bool EnumerateDevicePortsWithDescriptions(platform::udev::PortCatalog& catalog, const std::string& devicePath,
                                          std::vector<DWORD>& numbers,
                                          std::vector<std::string>& descriptions) {
    return listWantedPorts(
        catalog, [&](const PortInfo& port) { return port.path == devicePath; }, numbers, descriptions);
}
