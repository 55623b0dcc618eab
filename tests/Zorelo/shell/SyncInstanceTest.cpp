/*
 * Tests the claim that lets one instance of the program run at a time, and the question whether
 * one runs. The claim is a lock on an instance file, and the file's text is a record naming the
 * holder by process id and start time. The tests need holders that die without cleaning up, so
 * they fork children that claim and then sleep until killed. Others write the file by hand to show
 * that a lock without a matching record means a start still in progress, and that a record without
 * a lock means nobody.
 */
#include "Zorelo/shell/SyncInstance.h"
#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/ProcessList.h"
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
    // Carries one byte from the child to the parent: '1' when the claim succeeded, '0' when it did
    // not. Reading it also makes the parent wait until the claim has been tried.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        const char verdict = claim() ? '1' : '0';
        (void)!write(ready[1], &verdict, 1);
        // The child must not return into the test framework, which would run the remaining tests a
        // second time; sleeping here also keeps its lock held.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies before writing gives end
    // of file; otherwise the read would block forever.
    close(ready[1]);
    char verdict = 0;
    const bool claimed = child > 0 && read(ready[0], &verdict, 1) == 1 && verdict == '1';
    close(ready[0]);
    if (claimed)
        return child;
    // A child that could not claim sleeps as well, so it has to be killed before it can be reaped.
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
        // Both claims are made by this same process, so a lock that only shuts out other processes
        // would not pass.
        auto first = acquireSyncInstance(0);
        ASSERT_TRUE(first);
        const SyncInstanceClaim second = acquireSyncInstance(0);
        EXPECT_FALSE(second);
        EXPECT_EQ(second.error, 0u) << "another program runs: no error";
    }
    // The block above has ended and destroyed the first claim, which frees the lock for this one.
    EXPECT_TRUE(acquireSyncInstance(0));
}

// A holder is found by its process, and once it is killed without a chance
// to clean up it blocks nobody.
TEST_F(SyncInstanceTest, TheAskFindsTheHoldersProcessAndAKilledHolderBlocksNobody) {
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::NoneRuns) << "no instance file yet";
    // Declared outside the lambda so that the child's claim outlives the call. After the fork the
    // child fills its own copy and the parent's stays empty.
    std::optional<SyncInstanceClaim> lock;
    const pid_t holder = forkClaimant([&] {
        lock.emplace(acquireSyncInstance(7));
        return static_cast<bool>(*lock);
    });
    ASSERT_GT(holder, 0);
    const SyncInstanceAnswer running = askSyncInstance();
    ASSERT_EQ(running.state, SyncInstanceState::Runs);
    EXPECT_EQ(running.claimant.process, platform::process::identityOf(holder));
    EXPECT_EQ(running.claimant.stopRequestsCounted, 7u);
    EXPECT_FALSE(acquireSyncInstance(0)) << "held by the child; the ask took nothing of it";

    ASSERT_EQ(kill(holder, SIGKILL), 0);
    EXPECT_TRUE(platform::process::waitForProcessEnd(holder, testing_support::kPatience));
    // A killed process gives up its locks when it ends, even while it is still a zombie that keeps
    // its process id. The answer must therefore not rest on whether that id exists.
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::NoneRuns) << "the child is not reaped yet";
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(acquireSyncInstance(0));
}

// What another program does with the file's flock never keeps a start from its claim.
TEST_F(SyncInstanceTest, AFlockOfTheInstanceFileRefusesNoStart) {
    ASSERT_TRUE(acquireSyncInstance(0)); // makes the file
    testing_support::ChildProcess other(testing_support::helperProgram("file_lock_holder"),
                                        {"hold", runtime.objectFolder() + "/instance.TorvaSync"});
    // Waiting for this line makes sure that the other program has its flock before the claim is
    // tried.
    ASSERT_EQ(other.readLine(), "held");
    EXPECT_TRUE(acquireSyncInstance(0));
}

// What the file holds while a start is between its claim and the write of
// its record, or once somebody else wrote it; a stranger is a process that
// runs meanwhile, which the file may name.
struct ClaimantsFile {
    const char* name;
    // Returns the text to leave in the file. It is a plain function pointer, so the cases below
    // can use lambdas only if they capture nothing.
    std::string (*left)(const testing_support::ChildProcess& stranger);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const ClaimantsFile& file, std::ostream* out) {
    *out << file.name;
}

// Process 4711 with start time 98765 gives "4711 98765 0" and a newline. The newline belongs to
// the record: without it the text counts as cut short.
std::string recordOf(pid_t pid, unsigned long long startTime) {
    return std::to_string(pid) + ' ' + std::to_string(startTime) + " 0\n";
}

class AClaimWithoutItsRecord : public SyncInstanceTest, public testing::WithParamInterface<ClaimantsFile> {};

// The ask sees a start that is still claiming, never a program to wait for,
// and the program once its record is in.
TEST_P(AClaimWithoutItsRecord, IsAStartStillClaimingUntilItsRecordIsIn) {
    // The file is written straight into the object folder below, so this has to succeed first.
    ASSERT_TRUE(platform::syncObjectFolder());
    const std::string file = runtime.objectFolder() + "/instance.TorvaSync";
    const testing_support::ChildProcess stranger("/bin/sleep", {"600"});
    testing_support::writeFile(file, GetParam().left(stranger));
    platform::UniqueFd claim;
    // Takes the lock on the file but writes no record, which freezes the moment between the two
    // steps of a start.
    const pid_t claimant = forkClaimant([&] {
        claim = platform::UniqueFd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
        return platform::tryLockWholeFile(claim.get()) == platform::FileLockTry::Taken;
    });
    ASSERT_GT(claimant, 0);
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::Claiming);
    // The record must carry the claimant's own id and start time; that alone turns the answer from
    // claiming to running.
    testing_support::writeFile(file, recordOf(claimant, platform::process::identityOf(claimant)->startTime));
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::Runs);
    ASSERT_EQ(kill(claimant, SIGKILL), 0);
    ASSERT_EQ(waitpid(claimant, nullptr, 0), claimant);
    // The complete record is still in the file, but the lock ended with its holder, and the lock
    // decides.
    EXPECT_EQ(askSyncInstance().state, SyncInstanceState::NoneRuns);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AClaimWithoutItsRecord,
    testing::Values(ClaimantsFile{"Empty", [](const auto&) { return std::string(); }},
                    ClaimantsFile{"NamingAnEndedProgram",
                                  [](const auto&) {
                                      const pid_t ended = fork();
                                      if (ended == 0)
                                          _exit(0);
                                      // Read before the child is reaped: until then its id cannot
                                      // be reused and its start time can still be asked for.
                                      const auto startTime = platform::process::lifeOf(ended)->startTime;
                                      (void)waitpid(ended, nullptr, 0);
                                      return recordOf(ended, startTime);
                                  }},
                    ClaimantsFile{"CutShort",
                                  [](const testing_support::ChildProcess& stranger) {
                                      const std::string whole =
                                          recordOf(stranger.pid(),
                                                   platform::process::identityOf(stranger.pid())->startTime);
                                      // Drops just the final newline, so id and start time are
                                      // right and only the end of the record is missing.
                                      return whole.substr(0, whole.size() - 1);
                                  }},
                    ClaimantsFile{"ALiveStrangersIdAlone",
                                  [](const testing_support::ChildProcess& stranger) {
                                      return std::to_string(stranger.pid());
                                  }},
                    ClaimantsFile{"ALiveStrangersIdWithAnotherStartTime",
                                  [](const testing_support::ChildProcess& stranger) {
                                      // An id can be reused by a later process, so a live process
                                      // with that id but another start time must not pass for the
                                      // holder.
                                      return recordOf(
                                          stranger.pid(),
                                          platform::process::identityOf(stranger.pid())->startTime + 1);
                                  }}),
    [](const testing::TestParamInfo<ClaimantsFile>& info) { return info.param.name; });

TEST_F(SyncInstanceTest, AFolderThatOthersMayEnterIsRefused) {
    ASSERT_TRUE(acquireSyncInstance(0)); // makes the folder
    // The mode 0755 lets group and others enter the folder, which is enough for a refusal even
    // though the owner is unchanged.
    ASSERT_EQ(chmod(runtime.objectFolder().c_str(), 0755), 0);
    const SyncInstanceClaim refused = acquireSyncInstance(0);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, platform::ERROR_ACCESS_DENIED);
}

} // namespace
