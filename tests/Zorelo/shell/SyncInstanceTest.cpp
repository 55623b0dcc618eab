#include "Zorelo/shell/SyncInstance.h"
#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessEnd.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SyncInstanceTest : public testing::Test {
protected:
    testing_support::RuntimeFolder runtime;
};

TEST_F(SyncInstanceTest, OnlyOneHolderAtATimeAndTheLockGoesWithItsHolder) {
    {
        auto first = acquireSyncInstance();
        ASSERT_TRUE(first);
        const SyncInstanceClaim second = acquireSyncInstance();
        EXPECT_FALSE(second);
        EXPECT_EQ(second.error, 0u) << "another program runs: no error";
    }
    EXPECT_TRUE(acquireSyncInstance());
}

// A holder is found by its process, and once it is killed without a chance
// to clean up it blocks nobody.
TEST_F(SyncInstanceTest, TheAskFindsTheHoldersProcessAndAKilledHolderBlocksNobody) {
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::NoneRuns) << "no instance file yet";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const auto lock = acquireSyncInstance();
        const char verdict = lock ? '1' : '0';
        (void)!write(ready[1], &verdict, 1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char verdict = 0;
    ASSERT_EQ(read(ready[0], &verdict, 1), 1);
    close(ready[0]);
    EXPECT_EQ(verdict, '1');
    EXPECT_EQ(testing_support::readFile(runtime.objectFolder() + "/instance.TorvaSync"),
              std::to_string(holder));
    SyncInstanceAnswer running = askSyncInstance();
    ASSERT_EQ(running.state, SyncInstanceState::Runs);
    EXPECT_FALSE(acquireSyncInstance()) << "held by the child; the ask took nothing of it";

    ASSERT_EQ(kill(holder, SIGKILL), 0);
    EXPECT_TRUE(platform::process::waitForProcessEnd(running.process, testing_support::kPatience));
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::NoneRuns) << "the child is not reaped yet";
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(acquireSyncInstance());
}

// What another program does with the file's flock never keeps a start from its claim.
TEST_F(SyncInstanceTest, AFlockOfTheInstanceFileRefusesNoStart) {
    ASSERT_TRUE(acquireSyncInstance()); // makes the file
    testing_support::ChildProcess other(testing_support::helperProgram("file_lock_holder"),
                                        {"hold", runtime.objectFolder() + "/instance.TorvaSync"});
    ASSERT_EQ(other.readLine(), "held");
    EXPECT_TRUE(acquireSyncInstance());
}

TEST_F(SyncInstanceTest, AFolderThatOthersMayEnterIsRefused) {
    ASSERT_TRUE(acquireSyncInstance()); // makes the folder
    ASSERT_EQ(chmod(runtime.objectFolder().c_str(), 0755), 0);
    const SyncInstanceClaim refused = acquireSyncInstance();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, platform::ERROR_ACCESS_DENIED);
}

} // namespace
