#pragma once
// A console tool's answer to an argument it does not take.

namespace platform::console {

// The exit status of a tool that was given an argument it does not take.
inline constexpr int kArgumentRefusedExitCode = 2;

// Names the argument, when there is one to name, then the usage, on the
// error output; the exit status for it.
int refuseArgument(const char* tool, const char* argument, const char* usage);

} // namespace platform::console
