#include "platform/console/HelpRequest.h"
#include "tools/Halvern/StopSyncProgram.h"
#include "tools/Halvern/SyncProgramIdentity.h"
#include "tools/Halvern/Usage.h"

#include <cstdio>

// Every failure of a stop ends silently: the tool then always exits with 0.
int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, HalvernUsage().c_str()))
        return 0;
    // A typo or an option of another tool must not end the user's sync program.
    if (argc > 1) {
        std::fputs(HalvernUsage().c_str(), stderr);
        return 2;
    }
    std::puts("Halvern.exe");
    StopSyncProgram(stdout, kSyncProgramExitWait);
    return 0;
}
