#pragma once
// Starting a program: by its full path with an argument vector, never
// through a shell, so no argument is ever read as a command.

#include "platform/WinTypes.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::process {

// arguments holds argv[0] onwards. The child inherits the environment.
// ERROR_INVALID_PARAMETER for a path that is not full or no arguments,
// otherwise the Win32 number of the system's refusal.
[[nodiscard]] DWORD spawnProgram(const std::string& path, const std::vector<std::string>& arguments,
                                 pid_t& pid);

// The same for a program that runs on by itself: it is reaped, on a thread
// of its own, when it ends.
[[nodiscard]] DWORD startProgram(const std::string& path, const std::vector<std::string>& arguments);

} // namespace platform::process
