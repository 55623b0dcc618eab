/*
 * Prints the refusal and returns the exit status for main to pass on; a null argument gives the
 * usage alone.
 */
#include "platform/console/ArgumentRefusal.h"

#include <cstdio>

namespace platform::console {

int refuseArgument(const char* tool, const char* argument, const char* usage) {
    if (argument)
        std::fprintf(stderr, "%s: unknown argument \"%s\"\n", tool, argument);
    std::fputs(usage, stderr);
    return kArgumentRefusedExitCode;
}

} // namespace platform::console
