#include "Zorelo/shell/SyncInstance.h"
#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessEnd.h"
#include "platform/sync/SyncFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child that claims as the step does and then holds what it took until it
// is killed; its id once it claimed, -1 when it did not.
pid_t forkClaimant(const std::function<bool()>& claim) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        const char verdict = claim() ? '1' : '0';
        (void)!write(ready[1], &verdict, 1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char verdict = 0;
    const bool claimed = child > 0 && read(ready[0], &verdict, 1) == 1 && verdict == '1';
    close(ready[0]);
    if (claimed)
        return child;
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return -1;
}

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
    std::optional<SyncInstanceClaim> lock;
    const pid_t holder = forkClaimant([&] {
        lock.emplace(acquireSyncInstance());
        return static_cast<bool>(*lock);
    });
    ASSERT_GT(holder, 0);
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

// What a start between its claim and the write of its id leaves in the file.
struct ClaimantsFile {
    const char* name;
    std::string (*left)();
};

class AClaimWithoutItsId : public SyncInstanceTest, public testing::WithParamInterface<ClaimantsFile> {};

// The ask sees a start that is still claiming, never a program to wait for,
// and the program once its id is in.
TEST_P(AClaimWithoutItsId, IsAStartStillClaimingUntilItsIdIsIn) {
    ASSERT_TRUE(platform::syncObjectFolder());
    const std::string file = runtime.objectFolder() + "/instance.TorvaSync";
    testing_support::writeFile(file, GetParam().left());
    platform::UniqueFd claim;
    const pid_t claimant = forkClaimant([&] {
        claim = platform::UniqueFd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
        return platform::tryLockWholeFile(claim.get()) == platform::FileLockTry::Taken;
    });
    ASSERT_GT(claimant, 0);
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::Claiming);
    testing_support::writeFile(file, std::to_string(claimant));
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::Runs);
    ASSERT_EQ(kill(claimant, SIGKILL), 0);
    ASSERT_EQ(waitpid(claimant, nullptr, 0), claimant);
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::NoneRuns);
}

INSTANTIATE_TEST_SUITE_P(Files, AClaimWithoutItsId,
                         testing::Values(ClaimantsFile{"Empty", [] { return std::string(); }},
                                         ClaimantsFile{"NamingAnEndedProgram",
                                                       [] {
                                                           const pid_t ended = fork();
                                                           if (ended == 0)
                                                               _exit(0);
                                                           (void)waitpid(ended, nullptr, 0);
                                                           return std::to_string(ended);
                                                       }}),
                         [](const testing::TestParamInfo<ClaimantsFile>& info) { return info.param.name; });

// A claimant that has not written its id yet, while the file names a stranger
// that got the id of the program before: the stranger is not the program to
// wait for, once the file names another process or the stranger ends.
struct StrangerNamed {
    const char* name;
    void (*meanwhile)(const std::string& file, pid_t claimant, testing_support::ChildProcess& stranger);
};

class AStrangerNamedByAClaimedFile : public SyncInstanceTest,
                                     public testing::WithParamInterface<StrangerNamed> {};

TEST_P(AStrangerNamedByAClaimedFile, IsAskedForAgain) {
    ASSERT_TRUE(platform::syncObjectFolder());
    const std::string file = runtime.objectFolder() + "/instance.TorvaSync";
    testing_support::ChildProcess stranger("/bin/sleep", {"600"});
    testing_support::writeFile(file, std::to_string(stranger.pid()));
    platform::UniqueFd claim;
    const pid_t claimant = forkClaimant([&] {
        claim = platform::UniqueFd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
        return platform::tryLockWholeFile(claim.get()) == platform::FileLockTry::Taken;
    });
    ASSERT_GT(claimant, 0);
    const SyncInstanceAnswer running = askSyncInstance();
    ASSERT_EQ(running.state, SyncInstanceState::Runs);
    EXPECT_EQ(running.pid, stranger.pid());

    GetParam().meanwhile(file, claimant, stranger);
    EXPECT_EQ(waitForSyncInstanceEnd(running, std::chrono::steady_clock::now() + testing_support::kPatience),
              SyncInstanceEnd::AskAgain);
    ASSERT_EQ(kill(claimant, SIGKILL), 0);
    ASSERT_EQ(waitpid(claimant, nullptr, 0), claimant);
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, AStrangerNamedByAClaimedFile,
    testing::Values(StrangerNamed{"TheClaimantWritesItsId",
                                  [](const std::string& file, pid_t claimant,
                                     testing_support::ChildProcess&) {
                                      testing_support::writeFile(file, std::to_string(claimant));
                                  }},
                    StrangerNamed{"TheStrangerEnds",
                                  [](const std::string&, pid_t, testing_support::ChildProcess& stranger) {
                                      stranger.kill();
                                      (void)stranger.wait();
                                  }}),
    [](const testing::TestParamInfo<StrangerNamed>& info) { return info.param.name; });

TEST_F(SyncInstanceTest, AFolderThatOthersMayEnterIsRefused) {
    ASSERT_TRUE(acquireSyncInstance()); // makes the folder
    ASSERT_EQ(chmod(runtime.objectFolder().c_str(), 0755), 0);
    const SyncInstanceClaim refused = acquireSyncInstance();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, platform::ERROR_ACCESS_DENIED);
}

} // namespace
