/*
 * Builds the help text with the wait taken from kSyncProgramExitWait, so the printed number
 * follows the constant: 10000 ms is shown as 10 seconds.
 */
#include "tools/Halvern/Usage.h"

#include "platform/text/StringFormat.h"
#include "tools/Halvern/SyncProgramIdentity.h"

#include <chrono>

std::string HalvernUsage() {
    // The cast drops any part of a second, so 10500 ms would also print as 10.
    const auto wait = std::chrono::duration_cast<std::chrono::seconds>(kSyncProgramExitWait);
    return platform::formatString(
        "usage: Halvern\n"
        "  Asks a running sync program to stop, through the suite's shared memory,\n"
        "  waits up to %lld seconds for it to end, and ends its process if it still\n"
        "  runs then, and exits with 0. Any other argument is refused with this\n"
        "  usage on the error output and status 2, and nothing is stopped.\n",
        static_cast<long long>(wait.count()));
}
