// A program that the suite starts gets the file-size limit's signal at its
// default, although the suite's own programs ignore it: a limit then ends
// the started program as it would anywhere else.

#include "platform/fs/FileSizeLimit.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/ProcessSpawn.h"
#include "platform/process/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace process = platform::process;

// A shell that ends with 1 where it was started with SIGXFSZ ignored, else with 0.
const std::vector<std::string> kDispositionProbe = {
    "sh", "-c", "mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status); exit $(( (0x$mask >> $1) & 1 ))",
    "sh", std::to_string(SIGXFSZ - 1)};

int spawned() {
    pid_t pid = 0;
    if (process::spawnProgram("/bin/sh", kDispositionProbe, pid) != 0)
        return -1;
    return process::waitForChild(pid);
}

int run() {
    const process::ProgramOutcome outcome =
        process::runProgram("/bin/sh", kDispositionProbe, "", std::chrono::seconds(60));
    return outcome.exitCode;
}

// Started as posix_spawn does by itself: the ignored signal is passed on,
// which shows that the probe sees it.
int spawnedPlainly() {
    std::vector<char*> argv;
    for (const std::string& argument : kDispositionProbe)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return process::waitForChild(pid);
}

class IgnoredFileSizeLimitSignal : public testing::Test {
protected:
    IgnoredFileSizeLimitSignal() {
        (void)::sigaction(SIGXFSZ, nullptr, &m_before);
        platform::failWritesPastFileSizeLimit();
    }
    ~IgnoredFileSizeLimitSignal() override { (void)::sigaction(SIGXFSZ, &m_before, nullptr); }

private:
    struct sigaction m_before {};
};

TEST_F(IgnoredFileSizeLimitSignal, IsNotPassedOnToAStartedProgram) {
    const struct {
        const char* start;
        int (*started)();
        int ignoredInTheProgram;
    } starts[] = {
        {"spawnProgram", spawned, 0},
        {"runProgram", run, 0},
        {"posix_spawn without attributes", spawnedPlainly, 1},
    };
    for (const auto& start : starts)
        EXPECT_EQ(start.started(), start.ignoredInTheProgram) << start.start;
}

} // namespace
