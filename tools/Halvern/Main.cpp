#include "platform/console/HelpRequest.h"
#include "tools/Halvern/StopSyncProgram.h"
#include "tools/Halvern/SyncProgramIdentity.h"
#include "tools/Halvern/Usage.h"

#include <cstdio>

// Every failure ends silently: the tool always exits with 0.
int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, HalvernUsage().c_str()))
        return 0;
    std::puts("Halvern.exe");
    StopSyncProgram(stdout, kSyncProgramExitWait);
    return 0;
}
