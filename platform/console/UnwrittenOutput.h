#pragma once
// A tool's output that could not go in whole (a file-size limit, a full
// disk, a closed pipe), told with its cause rather than taken for done.

#include <cstdio>
#include <string>

namespace platform::console {

// "<tool>: <what> cannot be written: <cause>" on the error output.
void tellUnwritten(const char* tool, const std::string& what, int error, std::FILE* err = stderr);

// Flushes standard output, where a buffered write meets its failure, and
// tells a failure of that or of an earlier write; whether there was one.
[[nodiscard]] bool tellUnwrittenStandardOutput(const char* tool);

} // namespace platform::console
