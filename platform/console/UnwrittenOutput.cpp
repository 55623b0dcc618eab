/*
 * Reports output that failed to go out, taking the cause from errno where the flush left one.
 */
#include "platform/console/UnwrittenOutput.h"

#include "platform/errors/Win32Errors.h"

#include <cerrno>

namespace platform::console {

void tellUnwritten(const char* tool, const std::string& what, int error, std::FILE* err) {
    std::fprintf(err, "%s: %s cannot be written: %s\n", tool, what.c_str(), errnoLine(error).c_str());
}

bool tellUnwrittenStandardOutput(const char* tool) {
    // Cleared so that a value found after the flush is not left over from some older call.
    errno = 0;
    // ferror catches an earlier failed write even when this flush succeeds.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return false;
    // An earlier flush that failed leaves no cause behind.
    tellUnwritten(tool, "the standard output", errno != 0 ? errno : EIO);
    return true;
}

} // namespace platform::console
