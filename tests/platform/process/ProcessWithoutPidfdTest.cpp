// Waits and ends of processes where no pidfd can be had.

#include "platform/process/ProcessEnd.h"
#include "platform/process/ProcessList.h"
#include "platform/process/ProcessTermination.h"
#include "platform/process/ProgramRun.h"
#include "tests/platform/process/SpawnedChild.h"
#include "tests/platform/process/WithoutPidfd.h"
#include "tests/support/ChildCommands.h"
#include "tests/support/Patience.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

namespace process = platform::process;
using testing_support::kPatience;
using testing_support::SpawnedChild;

namespace {

// The parameter is the errno with which the pidfd calls are refused. Each test body runs in the
// copy and reports by exit status, 0 for success and other numbers for the step that failed.
class ProcessWithoutPidfd : public testing::TestWithParam<int> {
protected:
    // Starts the body in a copy of the test with the pidfd calls refused;
    // false, with the test skipped, where the system gives no filter.
    [[nodiscard]] bool start(const std::function<int()>& body) {
        m_copy.emplace(GetParam(), body);
        m_noFilter = m_copy->noFilter();
        // The reason stays in m_noFilter for the skip message. The caller must do the skipping,
        // since GTEST_SKIP returns only from the function it stands in.
        return !m_noFilter;
    }

    std::optional<testing_support::WithoutPidfd> m_copy;
    std::optional<std::string> m_noFilter;
};

TEST_P(ProcessWithoutPidfd, AWaitForAnotherProcessEndsWhenItEndsAndNotBefore) {
    // Started before the copy, the sleeper is a child of the test and not of the copy, which
    // therefore cannot use waitpid on it.
    SpawnedChild sleeper("/bin/sleep", {"sleep", "30"});
    ASSERT_NE(sleeper.pid(), 0);
    const pid_t pid = sleeper.pid();
    const bool started = start([pid] {
        // The sleeper is still alive, so this short wait has to run out and return false.
        if (process::waitForProcessEnd(pid, std::chrono::milliseconds(50)))
            return 1;
        // Sent only after the short wait, so that the kill cannot come early and spoil it.
        testing_support::report("waiting");
        if (!process::waitForProcessEnd(pid, kPatience))
            return 2;
        // The test has not reaped the sleeper, so it may still be listed; state Z counts as ended.
        const auto life = process::lifeOf(pid);
        return !life || life->state == 'Z' ? 0 : 3;
    });
    if (!started)
        GTEST_SKIP() << *m_noFilter;
    ASSERT_EQ(m_copy->readLine(kPatience), "waiting");
    ::kill(pid, SIGKILL); // left a zombie, which has ended
    EXPECT_EQ(m_copy->wait(), 0) << "1: ended before its end, 2: not at its end, 3: still running";
}

TEST_P(ProcessWithoutPidfd, AStartedProgramsRunReportsItsExitOrItsTimeLimit) {
    const bool started = start([] {
        // The shell reads 7 from its input and exits with it, so the code shows that both the
        // input and the exit status got through.
        const auto exited =
            process::runProgram("/bin/sh", {"sh", "-c", "read code; exit $code"}, "7\n", kPatience);
        if (exited.timedOut || exited.exitCode != 7)
            return 1;
        // The program would sleep 30 seconds, so only the limit of 50 ms can end the run early.
        const auto stopped =
            process::runProgram("/bin/sleep", {"sleep", "30"}, "", std::chrono::milliseconds(50));
        return stopped.timedOut ? 0 : 2;
    });
    if (!started)
        GTEST_SKIP() << *m_noFilter;
    EXPECT_EQ(m_copy->wait(), 0) << "1: the exit was not reported, 2: the time limit was not kept";
}

TEST_P(ProcessWithoutPidfd, ATerminationEndsOnlyTheExpectedExecutable) {
    SpawnedChild sleeper("/bin/sleep", {"sleep", "30"});
    ASSERT_NE(sleeper.pid(), 0);
    const pid_t pid = sleeper.pid();
    const bool started = start([pid] {
        // The refusal comes first and must leave the sleeper alive, or the second call would have
        // nothing to terminate.
        if (process::terminateProcess(pid, "true", SIGTERM) != process::TerminateStatus::otherExecutable)
            return 1;
        return process::terminateProcess(pid, "sleep", SIGTERM) == process::TerminateStatus::terminated ? 0
                                                                                                        : 2;
    });
    if (!started)
        GTEST_SKIP() << *m_noFilter;
    // Stops here on failure, because reap would otherwise block until the sleeper ends by itself.
    ASSERT_EQ(m_copy->wait(), 0) << "1: another executable was not refused, 2: not terminated";
    EXPECT_EQ(sleeper.reap(), SIGTERM);
}

// ENOSYS is what a kernel without the call answers, EPERM what a sandbox may answer; the fallback
// has to work for both.
INSTANTIATE_TEST_SUITE_P(Refusals, ProcessWithoutPidfd, testing::Values(ENOSYS, EPERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == ENOSYS ? "ENOSYS" : "EPERM");
                         });

} // namespace
