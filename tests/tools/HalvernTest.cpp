/*
 * Runs the built Halvern tool, and some of its functions directly, against a fake sync program,
 * and checks that the right process is asked to stop, waited for and ended while others are left
 * alone. The fake program prints its process id once it is ready and publishes it in a named
 * shared memory block, where the tool also raises a stop count. A test has to wait for that ready
 * line before it starts the tool, or there may be nothing to find yet. How the fake program ended
 * shows in its exit code: 0 when it stopped by itself, -1 when it was forced.
 */
#include "common/SharedMemory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TempFolder.h"
#include "tools/Halvern/StopSyncProgram.h"
#include "tools/Halvern/SyncProgramIdentity.h"
#include "tools/Halvern/Usage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/wait.h>

namespace {

using testing_support::ChildProcess;
using testing_support::helperProgram;

// The file name matters: the same program copied elsewhere as Zorelon is not taken for the sync
// program.
std::string fakeSyncProgram() {
    return helperProgram("fake-sync/Zorelo");
}

// A child that has not ended; it stays unreaped for ChildProcess to reap.
bool stillRunning(pid_t pid) {
    // With WNOHANG, waitid returns 0 for a running child as well as for an ended one, and si_pid
    // alone tells them apart. Zeroing the structure first keeps si_pid at 0 for a running child
    // even where the call leaves it untouched.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// A started stand-in and the process id it announced.
struct StandIn {
    // Blocks until the program prints its first line. Without a ready line the pid stays 0, which
    // the tests check before they go on.
    StandIn(const std::string& program, const std::vector<std::string>& arguments)
        : process(std::make_unique<ChildProcess>(program, arguments)) {
        const auto line = process->readLine();
        // The text before the number is six characters long, so "ready 4711" gives 4711.
        if (line && line->rfind("ready ", 0) == 0)
            pid = static_cast<pid_t>(std::stoi(line->substr(6)));
    }
    std::unique_ptr<ChildProcess> process;
    pid_t pid = 0;
};

class Halvern : public ::testing::Test {
protected:
    // Runs the tool itself, or the launcher given with its arguments and then
    // the tool; the output lines.
    [[nodiscard]] static std::vector<std::string> runHalvern(const std::string& launcher = {},
                                                             std::vector<std::string> arguments = {}) {
        // A launcher gets its own arguments first and the tool's path last, as in "refuse
        // pidfd_open ENOSYS" followed by the path of Halvern.
        if (!launcher.empty())
            arguments.push_back(helperProgram("Halvern"));
        ChildProcess halvern(launcher.empty() ? helperProgram("Halvern") : launcher, arguments);
        std::vector<std::string> lines;
        // The tool can be silent for its whole wait of up to 10 seconds, so the time allowed for a
        // line has to be well above that.
        while (auto line = halvern.readLine(std::chrono::seconds(30)))
            lines.push_back(*line);
        // The tool ends with 0 whether or not it found a program, so this holds for each caller.
        EXPECT_EQ(halvern.wait(), 0);
        return lines;
    }

    testing_support::RuntimeFolder runtime;
};

TEST_F(Halvern, ARunningSyncProgramStopsWithinTheWait) {
    StandIn zorelo(fakeSyncProgram(), {});
    ASSERT_NE(zorelo.pid, 0);
    const std::vector<std::string> expected = {"Halvern.exe", "*** found Zorelo"};
    EXPECT_EQ(runHalvern(), expected);
    // It ended by itself, on the stop request: a forced end gives no exit code.
    EXPECT_EQ(zorelo.process->wait(), 0);
}

TEST_F(Halvern, ASyncProgramThatOutlivesTheWaitIsEnded) {
    StandIn zorelo(fakeSyncProgram(), {"--ignore-stop"});
    ASSERT_NE(zorelo.pid, 0);
    testing_support::TempFolder folder;
    std::FILE* out = std::fopen(folder.file("out").c_str(), "w");
    // Calling the function directly allows a wait of 300 ms in place of the program's 10 seconds.
    EXPECT_EQ(StopSyncProgram(out, std::chrono::milliseconds(300)), "");
    // Closing the stream flushes it; the file is read back right after.
    std::fclose(out);
    EXPECT_EQ(testing_support::readFile(folder.file("out")), "*** found Zorelo\n");
    EXPECT_EQ(zorelo.process->wait(), -1);
}

// The parameter names the error with which the refused call fails.
class HalvernWithoutPidfd : public Halvern, public testing::WithParamInterface<const char*> {};

// An older kernel has no pidfd_open, a seccomp profile may forbid it: the
// tool still waits, and then ends the sync program.
TEST_P(HalvernWithoutPidfd, EndsASyncProgramThatOutlivesTheWait) {
    // Some systems do not let a process install a seccomp filter. The case cannot be set up there,
    // so it is skipped rather than failed.
    ChildProcess probe(helperProgram("call_filter"), {"probe"});
    if (const auto answer = probe.readLine(); answer != "available")
        GTEST_SKIP() << "refusing pidfd_open needs a seccomp filter: " << answer.value_or("no answer");
    StandIn zorelo(fakeSyncProgram(), {"--ignore-stop"});
    ASSERT_NE(zorelo.pid, 0);
    const std::vector<std::string> expected = {"Halvern.exe", "*** found Zorelo"};
    EXPECT_EQ(runHalvern(helperProgram("call_filter"), {"refuse", "pidfd_open", GetParam()}), expected);
    // The wait is bounded because this program ignores the stop request: if the tool failed to end
    // it, an open wait would hang the test.
    EXPECT_EQ(zorelo.process->waitFor(testing_support::kPatience), -1) << "it was not ended";
}

INSTANTIATE_TEST_SUITE_P(Refusals, HalvernWithoutPidfd, testing::Values("ENOSYS", "EPERM"));

TEST_F(Halvern, AnotherProgramOrAnotherUsersProcessIsNeverTouched) {
    // Another program that publishes itself as the sync program.
    testing_support::TempFolder folder;
    const std::string imposter = folder.file("Zorelon");
    std::filesystem::copy_file(fakeSyncProgram(), imposter);
    // It ignores the stop request, so if it were gone after the run, the tool must have ended it.
    StandIn other(imposter, {"--ignore-stop"});
    ASSERT_NE(other.pid, 0);
    EXPECT_EQ(runHalvern(), std::vector<std::string>{"Halvern.exe"});
    EXPECT_TRUE(stillRunning(other.pid));

    // The first half has been checked by now, and a failure in it still counts although the rest
    // is skipped.
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's process needs root to start";
    StandIn otherUser(fakeSyncProgram(), {"--as-user", "65534"});
    ASSERT_NE(otherUser.pid, 0);
    {
        // The test writes the other user's process id into the block itself, so that the tool is
        // sure to be pointed at that process and has to turn it down.
        CSharedMemory memory(kSyncMemoryName, kSyncMemorySize, nullptr, nullptr);
        ASSERT_TRUE(memory.SetDwordValue(kSyncProcessIdValue, static_cast<DWORD>(otherUser.pid)));
        EXPECT_EQ(runHalvern(), std::vector<std::string>{"Halvern.exe"});
    }
    EXPECT_TRUE(stillRunning(otherUser.pid));
    EXPECT_TRUE(stillRunning(other.pid));
}

TEST_F(Halvern, RaisesTheStopRequestWhetherOrNotItExists) {
    // Holding the block open here keeps the count alive between the two runs; the second run then
    // raises 1 to 2.
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize, nullptr, nullptr);
    EXPECT_EQ(runHalvern(), std::vector<std::string>{"Halvern.exe"});
    // 99 is the answer for a value that does not exist, so reading 1 shows that the tool created
    // the count itself.
    EXPECT_EQ(memory.GetDwordValue(kStopRequestValue, 99), 1u);
    EXPECT_EQ(runHalvern(), std::vector<std::string>{"Halvern.exe"});
    EXPECT_EQ(memory.GetDwordValue(kStopRequestValue, 99), 2u);
}

TEST_F(Halvern, WithoutAnyProgramItCreatesTheBlockBrieflyAndEnds) {
    EXPECT_EQ(runHalvern(), std::vector<std::string>{"Halvern.exe"});
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize, nullptr, nullptr);
    // The block counts as newly created here, so the one the tool made did not outlive it.
    EXPECT_TRUE(memory.IsCreated());
}

TEST_F(Halvern, AnIdWhoseProcessEndedFindsNothing) {
    pid_t ended = 0;
    {
        StandIn zorelo(fakeSyncProgram(), {});
        ASSERT_NE(zorelo.pid, 0);
        ended = zorelo.pid;
        EXPECT_EQ(RaiseStopRequest().publishedPid, static_cast<DWORD>(ended));
        // Waiting also reaps the child, so afterwards its id no longer names a process, though it
        // was the published one.
        EXPECT_EQ(zorelo.process->wait(), 0);
    }
    EXPECT_EQ(FindSyncProgram(static_cast<DWORD>(ended), stdout), std::nullopt);
    EXPECT_EQ(FindSyncProgram(0, stdout), std::nullopt);
}

// A typo or another tool's option is refused, named, with the usage, and the
// running sync program is neither asked to stop nor ended.
TEST_F(Halvern, AnArgumentItDoesNotTakeIsRefusedAndStopsNothing) {
    StandIn zorelo(fakeSyncProgram(), {});
    ASSERT_NE(zorelo.pid, 0);
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize, nullptr, nullptr);
    // Each case pairs the arguments with the one the message must name. In the last case --help is
    // a known option, so the word after it is refused and the call fails as a whole.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--version"}, "--version"}, {{"/t"}, "/t"}, {{"--hlep"}, "--hlep"}, {{"--help", "now"}, "now"}};
    for (const auto& [arguments, unknown] : cases) {
        SCOPED_TRACE(arguments.front());
        // The message goes to the error output and is merged with the normal output here, so that
        // one comparison covers both.
        ChildProcess halvern(helperProgram("Halvern"), arguments, testing_support::ErrorOutput::WithOutput);
        EXPECT_EQ(halvern.remainingOutput(),
                  "Halvern: unknown argument \"" + std::string(unknown) + "\"\n" + HalvernUsage());
        EXPECT_EQ(halvern.wait(), 2);
    }
    // Getting the fallback 99 back means that no stop request was ever written.
    EXPECT_EQ(memory.GetDwordValue(kStopRequestValue, 99), 99u);
    EXPECT_TRUE(stillRunning(zorelo.pid));
}

// The usage says how long the tool gives the sync program before it ends it.
TEST(HalvernUsage, SaysHowLongTheToolWaitsForTheSyncProgram) {
    testing_support::RuntimeFolder runtime;
    ChildProcess halvern(helperProgram("Halvern"), {"--help"});
    std::string text;
    // Lines come without their line ends, which are put back so that the text can be compared with
    // the usage as a whole.
    while (auto line = halvern.readLine())
        text += *line + "\n";
    EXPECT_EQ(halvern.wait(), 0);
    EXPECT_EQ(text, HalvernUsage());
    EXPECT_THAT(text, testing::HasSubstr("waits up to 10 seconds for it to end"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("one second")));
}

} // namespace
