#include "tools/Halvern/StopSyncProgram.h"
#include "tools/Halvern/SyncProgramIdentity.h"

#include <cstdio>

// Every failure ends silently: the tool always exits with 0.
int main() {
    std::puts("Halvern.exe");
    StopSyncProgram(stdout, kSyncProgramExitWait);
    return 0;
}
