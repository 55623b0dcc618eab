// The windowed programs started as processes, offscreen, where their log
// cannot be made: each ends at once, and its error output names the log and
// the system's reason.

#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

using testing::HasSubstr;
using testing_support::ChildProcess;
using testing_support::ErrorOutput;

struct Program {
    const char* path;
    const char* log; // under the data folder
};

const Program kPrograms[] = {
    {ZORELO_PROGRAM, "Corvantis/Zorelo.err"},
    {QUORLAN_PROGRAM, "Corvantis/quorlan_applog.txt"},
    {LODRUN_PROGRAM, "lodrun_applog.txt"},
};

class ProgramLog : public testing::Test {
protected:
    ProgramLog() {
        for (const char* folder : {"config", "data/Corvantis", "run"}) {
            std::filesystem::create_directories(root.file(folder));
            std::filesystem::permissions(root.file(folder), std::filesystem::perms::owner_all);
        }
        setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // Runs the program to its end; its exit code, or nothing when it did not
    // end within the patience (it is killed then), and what it said.
    static std::pair<std::optional<int>, std::string> run(ChildProcess& program) {
        std::optional<int> ended = program.waitFor(testing_support::kPatience);
        if (!ended)
            program.kill();
        return {ended, program.remainingOutput()};
    }

    std::string logOf(const Program& program) const { return root.file("data/") + program.log; }

    testing_support::TempFolder root;
};

TEST_F(ProgramLog, APipeInPlaceOfTheLogEndsEachProgramAtOnceWithItsReason) {
    for (const Program& program : kPrograms) {
        const std::string log = logOf(program);
        ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
        ChildProcess started(program.path, {}, ErrorOutput::WithOutput);
        const auto [ended, told] = run(started);
        EXPECT_EQ(ended, 1) << program.path;
        EXPECT_THAT(told, HasSubstr("<" + log + ">\nThe path is a FIFO, not a regular file."))
            << program.path;
        std::filesystem::remove(log);
    }
}

TEST_F(ProgramLog, AFullDiskIsToldByEachProgramWithTheLogAndTheCause) {
    for (const Program& program : kPrograms) {
        const std::string log = logOf(program);
        // The log's folder becomes a full file system of the program's own.
        ChildProcess started("/usr/bin/unshare",
                             {"-Urm", "sh", "-c",
                              "mount -t tmpfs -o size=4k,mode=700 tmpfs \"$1\" && "
                              "head -c 4096 /dev/zero >\"$1/filler\" 2>/dev/null; exec \"$2\"",
                              "sh", std::filesystem::path(log).parent_path(), program.path},
                             ErrorOutput::WithOutput);
        const auto [ended, told] = run(started);
        EXPECT_EQ(ended, 1) << program.path << told;
        EXPECT_THAT(told, HasSubstr("<" + log + ">\nThere is not enough space on the disk.")) << program.path;
    }
}

} // namespace
