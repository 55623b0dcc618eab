/*
 * Tests a worker thread's life from start to exit code. The procedure records its identity in a
 * shared Seen and then blocks on its message queue, so each test decides when it ends, and with
 * which code, by posting a wParam.
 */
#include "platform/threads/WorkerThread.h"
#include "platform/errors/Win32Errors.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;

namespace {

// Written by the worker and read by the test thread, hence atomic. It must outlive the worker.
struct Seen {
    std::atomic<bool> ran{false};
    std::atomic<DWORD> ownId{0};
    std::atomic<WorkerThread*> ownObject{nullptr};
};

// Notes who it is, then returns the wParam of the first message it gets.
UINT noteItselfAndWait(void* parameter) {
    auto& seen = *static_cast<Seen*>(parameter);
    seen.ran = true;
    seen.ownId = currentThreadId();
    seen.ownObject = WorkerThread::current();
    Message message;
    GetMessage(message);
    return static_cast<UINT>(message.wParam);
}

TEST(WorkerThreadTest, ExitCodeIsStillActiveUntilTheProcedureReturns) {
    Seen seen;
    auto worker = WorkerThread::start(noteItselfAndWait, &seen, false);
    ASSERT_NE(worker, nullptr);
    // The procedure cannot have returned yet, as nothing has been posted to it.
    EXPECT_EQ(worker->exitCode(), STILL_ACTIVE);
    ASSERT_TRUE(PostThreadMessage(worker->threadId(), WM_USER, 42, 0));
    worker->join();
    EXPECT_EQ(worker->exitCode(), 42u);
    EXPECT_EQ(seen.ownId, worker->threadId());
    EXPECT_EQ(seen.ownObject, worker.get());
}

TEST(WorkerThreadTest, ASuspendedThreadRunsOnlyOnceResumed) {
    Seen seen;
    auto worker = WorkerThread::start(noteItselfAndWait, &seen, true);
    ASSERT_NE(worker, nullptr);
    EXPECT_NE(worker->threadId(), 0u);
    // A suspended thread already takes messages: the 5 posted here waits in its queue and becomes
    // the exit code after resume.
    ASSERT_TRUE(PostThreadMessage(worker->threadId(), WM_USER, 5, 0));
    EXPECT_FALSE(seen.ran);
    EXPECT_EQ(worker->exitCode(), STILL_ACTIVE);
    worker->resume();
    worker->join();
    EXPECT_TRUE(seen.ran);
    EXPECT_EQ(worker->exitCode(), 5u);
}

TEST(WorkerThreadTest, AThreadNeverResumedEndsWithoutRunningWhenItsObjectGoes) {
    Seen seen;
    // Destroying the object must not hang on a thread that still waits to be resumed.
    WorkerThread::start(noteItselfAndWait, &seen, true).reset();
    EXPECT_FALSE(seen.ran);
}

TEST(WorkerThreadTest, AThreadNotStartedHereHasNoObject) {
    EXPECT_EQ(WorkerThread::current(), nullptr);
}

} // namespace
