/*
 * Opens the port catalog from the environment variable's value and logs each problem as a warning;
 * problems do not stop the catalog from being returned.
 */
#include "Zorelo/device/PortCatalogSetup.h"

#include "common/Utility.h"
#include "platform/udev/EnvironmentPorts.h"
#include "platform/udev/ProgramPortCatalog.h"

#include <cstdlib>

std::unique_ptr<platform::udev::PortCatalog> OpenPortCatalog() {
    auto opened = platform::udev::openProgramPortCatalog(std::getenv(platform::udev::kPortsVariable));
    for (const std::string& problem : opened.problems)
        LogFormat(TRACE_WARNING, "%s: %s", "OpenPortCatalog", problem.c_str());
    return std::move(opened.catalog);
}
