/*
 * Assembles the catalog from the environment's ports and the system's, and gathers as text what
 * went wrong on the way. No udev problem stops it: without udev the catalog has the environment's
 * ports alone.
 */
#include "platform/udev/ProgramPortCatalog.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"
#include "platform/udev/EnvironmentPorts.h"
#include "platform/udev/UdevPortSource.h"

namespace platform::udev {

ProgramPortCatalog openProgramPortCatalog(const char* environmentValue) {
    ProgramPortCatalog opened;
    std::vector<std::unique_ptr<PortSource>> sources;
    EnvironmentPorts named = parseEnvironmentPorts(environmentValue ? environmentValue : "");
    opened.problems = std::move(named.refusals);
    // Added first because the catalog prefers earlier sources when two list the same path.
    sources.push_back(std::make_unique<EnvironmentPortSource>(std::move(named.ports)));

    DWORD error = ERROR_SUCCESS;
    if (auto system = UdevPortSource::open(error)) {
        // A source without a monitor can still list ports, so it is reported and kept.
        if (system->monitorError() != ERROR_SUCCESS)
            opened.problems.push_back(formatString(
                "arrivals and removals of serial ports are not reported: no udev monitor (error %u)",
                system->monitorError()));
        sources.push_back(std::move(system));
    } else {
        opened.problems.push_back(
            formatString("the system's serial ports are not listed: no udev (error %u)", error));
    }
    opened.catalog = std::make_unique<PortCatalog>(std::move(sources));
    return opened;
}

} // namespace platform::udev
