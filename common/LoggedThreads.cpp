/*
 * Starts worker threads, reports their end and tests whether they ended as expected, with a log
 * line for each. BeginThread hands the new thread object to its caller, who can later pass it to
 * IsThreadFinished. ThreadExitReport takes no thread object: it finds the calling thread itself,
 * so it has to run on the thread that is ending.
 */
#include "common/LoggedThreads.h"

#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <optional>

using platform::WorkerThread;

namespace {

// The application's thread count; nothing when there is no application or asking it failed.
std::optional<UINT> applicationThreadCount() {
    const SuiteApplication* application = GetSuiteApplication();
    if (application == nullptr)
        return std::nullopt;
    // An exception let through here would leave ThreadExitReport before its line is written.
    try {
        return application->GetThreadCount();
    } catch (...) {
        return std::nullopt;
    }
}

// What IsThreadFinished found, and how it says so.
struct FinishedCase {
    // The value IsThreadFinished returns; the other fields only shape its log line.
    BOOL finished;
    bool exitCodeRead;
    const char* detail;
    int level;
};

constexpr FinishedCase kNullThread{TRUE, false, "NULL thread pointer supplied", TRACE_ERROR};
constexpr FinishedCase kExpectsStillActive{TRUE, false, "Can't wait for STILL_ACTIVE to return from a thread",
                                           TRACE_ERROR};
constexpr FinishedCase kStillActive{FALSE, true, "STILL_ACTIVE", TRACE_DEBUG4};
constexpr FinishedCase kExpectedCode{TRUE, true, "received expected exit code", TRACE_DEBUG1};
// A thread that ended with another code also yields FALSE, so the result alone doesn't tell it
// from a running one; the logged detail does. Expecting 0, an exit code of 1 lands here.
constexpr FinishedCase kUnexpectedCode{FALSE, true, "unexpected return", TRACE_ERROR};

const FinishedCase& finishedCase(const WorkerThread* thread, DWORD expectedExitCode) {
    if (thread == nullptr)
        return kNullThread;
    // A running thread reads as STILL_ACTIVE too, so expecting that value could not tell running
    // from ended. This and the null test come before the exit code is read.
    if (expectedExitCode == platform::STILL_ACTIVE)
        return kExpectsStillActive;
    const DWORD exitCode = thread->exitCode();
    if (exitCode == platform::STILL_ACTIVE)
        return kStillActive;
    return exitCode == expectedExitCode ? kExpectedCode : kUnexpectedCode;
}

} // namespace

std::unique_ptr<WorkerThread> BeginThread(WorkerThread::Procedure procedure, const char* name,
                                          void* parameter, const void* /*reserved*/, bool suspended) {
    auto thread = WorkerThread::start(procedure, parameter, suspended);
    if (!thread) {
        LogFormat(TRACE_ERROR, "begin thread %s *** FAILED ***", name);
        return nullptr;
    }
    // Unless suspended, the new thread may already be running, and its own lines can come before
    // this one.
    LogFormat(TRACE_DEBUG1, "%s: %s id: 0x%04x", "BeginThread", name, thread->threadId());
    return thread;
}

void ThreadExitReport(const char* name, const CUtilities* logger) {
    std::string line = platform::formatString("%s:%s", "ThreadExitReport", name);
    const WorkerThread* thread = WorkerThread::current();
    if (thread == nullptr) {
        LogMessage(line + ": AfxGetThread returned NULL", TRACE_ERROR, logger);
        return;
    }
    int level = TRACE_DEBUG1;
    platform::appendFormat(line, ": thread ID 0x%x", thread->threadId());
    // Tests whether a count was obtained, not its value: a count of 0 is still printed. No
    // application and a failed query both take the other branch, which raises the line to error
    // level.
    if (const auto count = applicationThreadCount()) {
        platform::appendFormat(line, ": threadcount: %u", *count);
    } else {
        line += "ThreadExitReport exception thrown - 3";
        level = TRACE_ERROR;
    }
    LogMessage(line, level, logger);
}

BOOL IsThreadFinished(const WorkerThread* thread, DWORD expectedExitCode) {
    const FinishedCase& found = finishedCase(thread, expectedExitCode);
    LogFormat(found.level, "%s: thread 0x%x %sfinished GetExitCodeThread: %s exp: %u %s", "IsThreadFinished",
              thread ? thread->threadId() : 0, found.finished ? "" : "NOT ",
              found.exitCodeRead ? "success" : "*** failed ***", expectedExitCode, found.detail);
    return found.finished;
}
