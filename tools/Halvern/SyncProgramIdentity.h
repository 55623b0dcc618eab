#pragma once
// How the stop tool knows the running sync program: by the process id that
// the sync program publishes in "SyncMemory" beside "TorvaSyncInstance",
// checked against the process list for its name and its user.

#include "platform/WinTypes.h"

#include <chrono>

inline constexpr const char* kSyncMemoryName = "SyncMemory";
inline constexpr DWORD kSyncMemorySize = 8120;
// The stop-request counter the sync program watches.
inline constexpr const char* kStopRequestValue = "S";
// 4 bytes: the process id of the sync program that added "TorvaSyncInstance".
inline constexpr const char* kSyncProcessIdValue = "TorvaSyncProcessId";
// The sync program's executable.
inline constexpr const char* kSyncProgramName = "Zorelo";
// Longer than the sync program's own exit, which waits up to 5 s for its
// device thread: it may still be writing the device or compacting the mileage database.
inline constexpr std::chrono::milliseconds kSyncProgramExitWait{10000};
