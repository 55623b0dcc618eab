#include "platform/console/HelpRequest.h"
#include "tools/Halvern/StopSyncProgram.h"
#include "tools/Halvern/SyncProgramIdentity.h"

#include <cstdio>

namespace {

constexpr const char* kUsage = "usage: Halvern\n"
                               "  Asks a running sync program to stop, through the suite's shared memory,\n"
                               "  and one second later ends its process if it still runs. Takes no other\n"
                               "  arguments and always exits with 0.\n";

} // namespace

// Every failure ends silently: the tool always exits with 0.
int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    std::puts("Halvern.exe");
    StopSyncProgram(stdout, kSyncProgramExitWait);
    return 0;
}
