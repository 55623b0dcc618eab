#pragma once
// One run of the driver pre-install tool: it runs the vendor's driver
// cleaner, removes leftover driver files, registers the installation's
// drivers folder as a source of driver files and copies both INF files into
// the INF store, asking for a key between the steps.

#include "platform/driverstore/DriverStore.h"
#include "tools/Grannet/GrannetConsole.h"

#include <optional>
#include <string>

// The tool's exit code: the Windows error of a failed registration or copy
// (255 for one that does not fit an exit code), told with its cause on the
// error output; kBadArgumentExitCode for an argument without a usable
// folder; kWriteFailedExitCode when the output could not be written whole;
// 0 otherwise.
[[nodiscard]] int RunGrannet(const std::optional<std::string>& argument,
                             platform::driverstore::DriverStore& store, const GrannetConsole& console);
