/*
 * Cuts the installation folder out of the tool's argument and gives either the folder or a message
 * naming the problem, never both.
 */
#include "tools/DriverTools/InstallFolderArgument.h"

#include "platform/fs/PathPolicy.h"

InstallFolderArgument ParseInstallFolder(const std::optional<std::string>& argument) {
    constexpr const char* kForm =
        "the installation folder between two '#' characters, as in #/opt/Corvantis/#";
    if (!argument)
        return {std::nullopt, std::string("Missing argument: ") + kForm};
    const auto first = argument->find('#');
    const auto second = first == std::string::npos ? std::string::npos : argument->find('#', first + 1);
    // Nothing between the marks, as in "##", is refused too, so the folder below has at least one
    // character and back() is valid.
    if (second == std::string::npos || second == first + 1)
        return {std::nullopt, std::string("Missing installation folder: the argument must hold ") + kForm};
    // For "#/opt/Corvantis/#" the marks are at 0 and 16, so 15 characters from 1 are taken.
    std::string folder = argument->substr(first + 1, second - first - 1);
    if (!platform::isFullPath(folder))
        return {std::nullopt, "The installation folder must be a full path: " + folder};
    if (folder.back() != platform::kPathSeparator)
        folder += platform::kPathSeparator;
    return {folder, {}};
}

std::optional<std::string> FirstArgument(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr)
        return std::nullopt;
    return std::string(argv[1]);
}
