#pragma once
// The installation folder that the installer hands to a driver tool as its
// one argument, between two '#' characters: "#/opt/Corvantis/#".

#include <optional>
#include <string>

struct InstallFolderArgument {
    // The folder, always ending in '/', since file names are appended to it directly.
    std::optional<std::string> folder;
    // Why there is none, for the user.
    std::string problem;
};

// The text between the first two '#' of the argument; text outside them is ignored.
[[nodiscard]] InstallFolderArgument ParseInstallFolder(const std::optional<std::string>& argument);

// The first command-line argument, when there is one.
[[nodiscard]] std::optional<std::string> FirstArgument(int argc, char** argv);

// The exit code of a tool that was given no usable folder.
inline constexpr int kBadArgumentExitCode = 160; // ERROR_BAD_ARGUMENTS
