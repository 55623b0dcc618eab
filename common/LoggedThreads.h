#pragma once
// Worker threads that log their start and their end.

#include "platform/WinTypes.h"
#include "platform/threads/WorkerThread.h"

#include <memory>

class CUtilities;

// Starts the procedure on a new thread (held until resumed when suspended is
// set) and logs the thread's identifier; null, with a level-1 line, when no
// thread can be made. The caller owns the thread object (WorkerThread.h).
// reserved is ignored, as the log ignores a logger.
std::unique_ptr<platform::WorkerThread> BeginThread(platform::WorkerThread::Procedure procedure,
                                                    const char* name, void* parameter, const void* reserved,
                                                    bool suspended);
// Logs the calling thread's end; worker threads call it as they end.
void ThreadExitReport(const char* name, const CUtilities* logger);
// Whether the thread has ended with the expected code; logs what it found.
[[nodiscard]] BOOL IsThreadFinished(const platform::WorkerThread* thread, DWORD expectedExitCode);
