#pragma once
// Stopping the running sync program of this user: asking it through the
// stop request "S", waiting for its orderly exit, and ending it only when it
// outlives the wait. No other process is ever touched.

#include "platform/WinTypes.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/types.h>

struct RaisedStopRequest {
    // The process id the sync program published, 0 when none is.
    DWORD publishedPid = 0;
    // What kept the request from being raised: the objects' folder and why it
    // was refused, or the system's error; empty when it was raised.
    std::string whyNot;
};

// Raises "S" (adding it first when it is missing).
[[nodiscard]] RaisedStopRequest RaiseStopRequest();

// The published process when the process walk finds it running under the
// sync program's name as this user; writes "*** found Zorelo" then.
[[nodiscard]] std::optional<pid_t> FindSyncProgram(DWORD publishedPid, std::FILE* out);

// Waits for the process to end, and forces it when it outlives the wait.
void EndSyncProgram(pid_t pid, std::chrono::milliseconds exitWait);

// What kept the stop request from being raised; empty when it was.
[[nodiscard]] std::string StopSyncProgram(std::FILE* out, std::chrono::milliseconds exitWait);
