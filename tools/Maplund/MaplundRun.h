#pragma once
// One run of the driver install tool: it reports the leftover driver files,
// uninstalls both driver packages, removes the leftovers and installs the
// packages again, logging every step to installLog.txt in the installation folder.

#include "platform/driverstore/DriverStore.h"

#include <cstdio>
#include <optional>
#include <string>

// The tool's exit code: 0, kBadArgumentExitCode for an argument without a
// usable folder, kWriteFailedExitCode when its log or its output could not be
// written whole (told on the error output with the cause). A log that cannot
// be opened is told with its cause, and the steps run all the same.
[[nodiscard]] int RunMaplund(const std::optional<std::string>& argument,
                             platform::driverstore::DriverStore& store, std::FILE* out, std::FILE* err);
