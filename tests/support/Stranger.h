#pragma once
// Another user, for tests of files and folders that are not the user's own:
// a user id that names nobody here, to whom a test run as root gives files.

#include <cerrno>
#include <cstring>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace testing_support {

inline constexpr uid_t kStranger = 54321;

// Why nothing can be given to that user here, found by giving the probe away;
// nothing when it can.
[[nodiscard]] inline std::optional<std::string> whyNoStranger(const std::string& probe) {
    if (getpwuid(kStranger) != nullptr)
        return "the user id " + std::to_string(kStranger) + " names a user here";
    if (lchown(probe.c_str(), kStranger, kStranger) != 0)
        return std::string("giving a file to another user needs the right to: ") + std::strerror(errno);
    return std::nullopt;
}

} // namespace testing_support
