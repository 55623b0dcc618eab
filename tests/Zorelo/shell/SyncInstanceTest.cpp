#include "Zorelo/shell/SyncInstance.h"
#include "platform/errors/Win32Errors.h"
#include "tests/support/RuntimeFolder.h"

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

// A holder killed without a chance to clean up blocks nobody.
TEST_F(SyncInstanceTest, AKilledHoldersLockIsFreeForTheNextProgram) {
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
    EXPECT_FALSE(acquireSyncInstance()) << "held by the child";

    ASSERT_EQ(kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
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
