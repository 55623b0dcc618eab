/*
 * Runs real worker threads and checks the log text that BeginThread, ThreadExitReport and
 * IsThreadFinished leave at given trace levels. Most workers run returnFirstWParam, which waits
 * until finishWith posts an exit code and joins it; the others run reportExit, which writes its
 * report and ends by itself. The trace level has to be set before the call under test, and the
 * fixture's destructor sets it to TRACE_INFO for the next test.
 */
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/text/StringFormat.h"
#include "tests/support/TestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using platform::STILL_ACTIVE;
using platform::WorkerThread;
using testing::HasSubstr;
using testing::Not;

namespace {

// Returns the wParam of the first message it gets.
UINT returnFirstWParam(void*) {
    platform::Message message;
    // Waiting here keeps the thread alive, with STILL_ACTIVE as its exit code, until finishWith
    // posts a message; the posted wParam then becomes the exit code.
    platform::GetMessage(message);
    return static_cast<UINT>(message.wParam);
}

UINT reportExit(void* name) {
    // The name is used through a bare pointer, so the caller's buffer has to outlive the thread.
    // The tests keep it in a local array and join before that goes out of scope.
    ThreadExitReport(static_cast<const char*>(name), nullptr);
    return 0;
}

void finishWith(WorkerThread& thread, UINT exitCode) {
    // A failed ASSERT leaves only this helper, so the join is skipped when no message was posted,
    // instead of waiting for a thread that nothing will end.
    ASSERT_TRUE(platform::PostThreadMessage(thread.threadId(), platform::WM_USER, exitCode, 0));
    thread.join();
}

class LoggedThreadsTest : public testing::Test {
protected:
    ~LoggedThreadsTest() override { StoreTraceLevel(TRACE_INFO); }
    [[nodiscard]] std::string log() const { return application.logText(); }

    testing_support::TestApplication application;
};

TEST_F(LoggedThreadsTest, BeginThreadLogsTheIdentifierAlsoOfASuspendedThread) {
    StoreTraceLevel(TRACE_DEBUG1);
    // The last argument starts the thread suspended, so the identifier must already be in the log
    // before the worker has run at all.
    auto thread = BeginThread(returnFirstWParam, "[DLG ] BackgroundThread", nullptr, nullptr, true);
    ASSERT_NE(thread, nullptr);
    EXPECT_THAT(log(), HasSubstr(platform::formatString("BeginThread: [DLG ] BackgroundThread id: 0x%04x",
                                                        thread->threadId())));
    EXPECT_EQ(thread->exitCode(), STILL_ACTIVE);
    // The resume has to come before finishWith, because a suspended thread would not read the
    // message and the join would not return.
    thread->resume();
    finishWith(*thread, 3);
    EXPECT_EQ(thread->exitCode(), 3u);
}

// Sets no level itself: it relies on TRACE_INFO, 3, which the fixture leaves behind, being below
// the 4 at which BeginThread writes its line.
TEST_F(LoggedThreadsTest, BeginThreadLogsAtLevelFour) {
    auto thread = BeginThread(returnFirstWParam, "[BGTd] TimerThread (1)", nullptr, nullptr, false);
    ASSERT_NE(thread, nullptr);
    finishWith(*thread, 0);
    EXPECT_THAT(log(), Not(HasSubstr("TimerThread")));
}

TEST_F(LoggedThreadsTest, AWorkerReportsItsIdentifierAndTheThreadCount) {
    StoreTraceLevel(TRACE_DEBUG1);
    char name[] = "[SCP ] SerialScanThread";
    auto thread = WorkerThread::start(reportExit, name, false);
    ASSERT_NE(thread, nullptr);
    // The worker writes the report on its own thread, so the log is complete only after the join.
    thread->join();
    EXPECT_THAT(log(), HasSubstr(platform::formatString(
                           "ThreadExitReport:[SCP ] SerialScanThread: thread ID 0x%x: threadcount: 1",
                           thread->threadId())));
}

TEST_F(LoggedThreadsTest, AThreadNotStartedByBeginThreadIsReportedAtLevelOne) {
    StoreTraceLevel(TRACE_ERROR);
    // Called on the test's own thread, which is no WorkerThread, so no thread object is found.
    // That line appears even at TRACE_ERROR, the lowest named level.
    ThreadExitReport("main", nullptr);
    EXPECT_THAT(log(), HasSubstr("ThreadExitReport:main: AfxGetThread returned NULL"));
}

class FailingThreadCount final : public testing_support::TestApplication {
public:
    [[nodiscard]] UINT GetThreadCount() const override { throw std::runtime_error("no count"); }
};

TEST_F(LoggedThreadsTest, AFailingThreadCountIsReportedAtLevelOne) {
    // Made after the fixture's application, this one receives the log lines, so the test reads
    // failing.logText() and not log().
    FailingThreadCount failing;
    StoreTraceLevel(TRACE_ERROR);
    char name[] = "[ITd]";
    auto thread = WorkerThread::start(reportExit, name, false);
    ASSERT_NE(thread, nullptr);
    thread->join();
    // The text built before the count was asked for is kept, and the exception's text follows it
    // with no separator, hence "0x%xThreadExitReport".
    EXPECT_THAT(failing.logText(),
                HasSubstr(platform::formatString(
                    "ThreadExitReport:[ITd]: thread ID 0x%xThreadExitReport exception thrown - 3",
                    thread->threadId())));
}

TEST_F(LoggedThreadsTest, IsThreadFinishedDecidesAndLogsAtTheCasesLevel) {
    auto running = WorkerThread::start(returnFirstWParam, nullptr, false);
    auto ended = WorkerThread::start(returnFirstWParam, nullptr, false);
    ASSERT_TRUE(running && ended);
    // One thread still waits for its message while the other has ended with exit code 4, so the
    // cases below cover both states.
    finishWith(*ended, 4);

    struct Case {
        const WorkerThread* thread;
        DWORD expected;
        BOOL finished;
        std::string line;
        // The lowest trace level at which the line is written.
        int level;
    };
    // A null thread counts as finished, and so does any thread when STILL_ACTIVE is the expected
    // code. FALSE does not always mean running: the thread that ended with 4 gives FALSE when 0 is
    // expected, and that is logged as an error.
    const Case cases[] = {
        {nullptr, 0, TRUE,
         "IsThreadFinished: thread 0x0 finished GetExitCodeThread: *** failed *** exp: 0 NULL thread pointer "
         "supplied",
         TRACE_ERROR},
        {ended.get(), STILL_ACTIVE, TRUE,
         platform::formatString(
             "IsThreadFinished: thread 0x%x finished GetExitCodeThread: *** failed *** exp: 259 "
             "Can't wait for STILL_ACTIVE to return from a thread",
             ended->threadId()),
         TRACE_ERROR},
        {running.get(), 0, FALSE,
         platform::formatString(
             "IsThreadFinished: thread 0x%x NOT finished GetExitCodeThread: success exp: 0 STILL_ACTIVE",
             running->threadId()),
         TRACE_DEBUG4},
        {ended.get(), 4, TRUE,
         platform::formatString("IsThreadFinished: thread 0x%x finished GetExitCodeThread: success exp: 4 "
                                "received expected exit code",
                                ended->threadId()),
         TRACE_DEBUG1},
        {ended.get(), 0, FALSE,
         platform::formatString(
             "IsThreadFinished: thread 0x%x NOT finished GetExitCodeThread: success exp: 0 unexpected return",
             ended->threadId()),
         TRACE_ERROR},
    };
    // Each case runs twice, first one level below its own, where the line must be missing, then at
    // its level. For TRACE_DEBUG1 that is 3 and then 4. The order matters because the second call
    // puts the line in the log, and the result must not depend on the level.
    for (const Case& check : cases) {
        StoreTraceLevel(check.level - 1);
        EXPECT_EQ(IsThreadFinished(check.thread, check.expected), check.finished) << check.line;
        EXPECT_THAT(log(), Not(HasSubstr(check.line)));
        StoreTraceLevel(check.level);
        EXPECT_EQ(IsThreadFinished(check.thread, check.expected), check.finished) << check.line;
        EXPECT_THAT(log(), HasSubstr(check.line));
    }
    // Ended only now, because the third case needs this thread alive.
    finishWith(*running, 0);
}

} // namespace
