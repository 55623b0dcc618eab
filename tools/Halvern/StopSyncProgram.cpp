#include "tools/Halvern/StopSyncProgram.h"

#include "common/ProcessEnumerator.h"
#include "common/SharedMemory.h"
#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/ProcessList.h"
#include "platform/process/ProcessTermination.h"
#include "platform/sync/SyncFolder.h"
#include "tools/Halvern/SyncProgramIdentity.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

bool RunsAsThisUser(pid_t pid) {
    const auto owner = platform::process::ownerOf(pid);
    return owner && owner->real == ::getuid() && owner->effective == ::getuid();
}

} // namespace

RaisedStopRequest RaiseStopRequest() {
    // Looked at first, so that a refusal names its owner and mode.
    if (std::string refusal; !platform::syncObjectFolder(&refusal))
        return {0, platform::syncObjectFolderPath() + ": " + refusal};
    // The stop tool's store writes no log lines: the tool has no log.
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize, nullptr, nullptr);
    if (!memory.IsOpen())
        return {0, platform::errorLine(memory.GetLastError())};
    const DWORD publishedPid = memory.GetDwordValue(kSyncProcessIdValue, 0);
    // Fails without effect when an earlier request added it.
    memory.AddDwordValue(kStopRequestValue, 0);
    if (!memory.InterlockedIncrement(kStopRequestValue))
        return {publishedPid, platform::errorLine(memory.GetLastError())};
    return {publishedPid, {}};
}

std::optional<pid_t> FindSyncProgram(DWORD publishedPid, std::FILE* out) {
    if (publishedPid == 0)
        return std::nullopt;
    CProcessEnumerator processes;
    CProcessEntry entry;
    for (BOOL more = processes.GetFirstProcess(&entry); more; more = processes.GetNextProcess(&entry)) {
        if (entry.id != publishedPid)
            continue;
        if (std::strcmp(entry.GetName(), kSyncProgramName) != 0 ||
            !RunsAsThisUser(static_cast<pid_t>(entry.id)))
            return std::nullopt;
        std::fputs("*** found Zorelo\n", out);
        return static_cast<pid_t>(entry.id);
    }
    return std::nullopt;
}

void EndSyncProgram(pid_t pid, std::chrono::milliseconds exitWait) {
    if (platform::process::waitForProcessEnd(pid, exitWait))
        return;
    // Its owner and executable are checked again, the process held by a pidfd or,
    // without one, told by its start time, so a recycled id is never hit.
    (void)platform::process::terminateProcess(pid, kSyncProgramName, SIGKILL);
}

std::string StopSyncProgram(std::FILE* out, std::chrono::milliseconds exitWait) {
    const RaisedStopRequest raised = RaiseStopRequest();
    if (const auto pid = FindSyncProgram(raised.publishedPid, out)) {
        std::fflush(out);
        EndSyncProgram(*pid, exitWait);
    }
    return raised.whyNot;
}
