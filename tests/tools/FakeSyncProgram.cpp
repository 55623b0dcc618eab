// Stands in for the sync program where the stop tool looks for it: built
// as "Zorelo", it publishes itself in "SyncMemory" as the sync program does
// and ends when the stop request "S" changes.
//   (no argument)  ends at the first stop request
//   --ignore-stop  never ends by itself
//   --as-user UID  gives up its rights, publishes nothing, never ends by itself

#include "common/SharedMemory.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedEvent.h"
#include "tools/Halvern/SyncProgramIdentity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

[[noreturn]] void waitForever() {
    for (;;)
        pause();
}

void announce() {
    std::printf("ready %d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--as-user") == 0) {
        const auto uid = static_cast<uid_t>(std::atoi(argv[2]));
        if (setgid(uid) != 0 || setuid(uid) != 0)
            return 2;
        announce();
        waitForever();
    }
    const bool ignoreStop = argc == 2 && std::strcmp(argv[1], "--ignore-stop") == 0;
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize, nullptr, nullptr);
    if (!memory.IsOpen() || !memory.AddDwordValue("TorvaSyncInstance", 0) ||
        !memory.AddDwordValue(kSyncProcessIdValue, static_cast<DWORD>(getpid())))
        return 2;
    // An event lives only while someone holds it: held for good, a stop
    // request that comes between two waits is not lost.
    const auto heldStopEvent = platform::NamedEvent::open(SharedMemoryValueEventName(kStopRequestValue));
    // Looks at "S" once, so that every later change wakes the wait.
    if (!heldStopEvent ||
        memory.WaitForMultipleValuesChanges({kStopRequestValue}, FALSE, 0) == platform::WAIT_FAILED)
        return 2;
    announce();
    for (;;) {
        const DWORD result =
            memory.WaitForMultipleValuesChanges({kStopRequestValue}, FALSE, platform::INFINITE);
        if (result == platform::WAIT_FAILED)
            return 3;
        if (!ignoreStop)
            return 0;
    }
}
