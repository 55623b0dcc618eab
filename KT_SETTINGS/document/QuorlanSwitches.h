#pragma once
// The settings program's command line: any whole argument "/a", "/A", "/m"
// or "/M" selects the database mode; a path that merely holds "/m" does not.

#include <span>
#include <string>

[[nodiscard]] bool IsDatabaseModeRequested(std::span<const std::string> arguments);
