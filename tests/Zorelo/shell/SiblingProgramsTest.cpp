/*
 * Tests how a sibling program is found through its registry key, given the language to use, and
 * started, and how waypoint records are passed to one through a shared block. The key's default
 * value holds the program's path and its "Lang" value the language. Most starts use a small shell
 * script that writes down its own arguments, so a test can prove that the program really ran and
 * with what. The waypoint tests add the wait for the receiver's signal and tell apart its
 * outcomes: taken, not taken, start failed and unwatched.
 */
#include "Zorelo/shell/SiblingPrograms.h"
#include "Zorelo/shell/WaypointHandOver.h"
#include "platform/errors/Win32Errors.h"
#include "tests/Zorelo/shell/ShellFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RuntimeFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

// Passed in as the caller's name, which opens the log line that the hand-over writes.
constexpr const char* kCaller = "CTorvaSyncDlg::OnDeviceSettings";

class SiblingProgramsTest : public shell_testing::ShellFixture {
protected:
    SiblingProgramsTest() {
        // Records the arguments it was started with, one a line.
        testing_support::writeFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$0.args\"\n");
        // The script is executed directly, so it needs the execute bit for its owner.
        chmod(recorder.c_str(), 0700);
    }

    // What the recorder wrote once it ran; empty when it did not within the time.
    [[nodiscard]] std::string recordedArguments() const {
        // The started program runs on its own, so its output is polled for, every 20 ms and about
        // 500 times at most, instead of being read once.
        for (auto waited = 0ms; waited < 10s; waited += 20ms) {
            const std::string text = testing_support::readFile(recorder + ".args");
            if (!text.empty())
                return text;
            std::this_thread::sleep_for(20ms);
        }
        return {};
    }

    // Must stay declared before the recorder's path, whose initialiser calls it: members are
    // initialised in the order of their declaration.
    testing_support::TempFolder folder;
    const std::string recorder = folder.file("program with spaces");
};

TEST_F(SiblingProgramsTest, ADifferentLanguageIsHandedOverAndTheProgramStartsWithItsPathAlone) {
    // A null name addresses the key's default value, which is where the program's path is looked
    // up.
    setString(kSettingsProgramKey, nullptr, recorder);
    setString(kSettingsProgramKey, "Lang", "eng");
    const auto program = HandOverSiblingLanguage(kSettingsProgramKey, "deu", kCaller, "Quorlan");
    ASSERT_TRUE(program);
    EXPECT_EQ(stringOf(kSettingsProgramKey, "Lang"), "deu");
    EXPECT_THAT(takeLog(),
                HasSubstr("CTorvaSyncDlg::OnDeviceSettings: changing Quorlan lang from eng to deu"));
    // The quotes keep a path with spaces together as one argument.
    EXPECT_EQ(program->commandLine, "\"" + recorder + "\"");

    const ProgramStart start = StartSiblingProgram(program->path);
    EXPECT_TRUE(start.started);
    // The script prints its own path first and then its arguments, so a single line means that it
    // got none.
    EXPECT_EQ(recordedArguments(), recorder + "\n");
}

TEST_F(SiblingProgramsTest, TheSameLanguageIsLeftAloneAndLoggedAsAlreadySet) {
    setString(kJourneyProgramKey, nullptr, recorder);
    // Three bytes without a terminator mark the value: writing "deu" again would store four, which
    // the size check below would show.
    setBareString(kJourneyProgramKey, "Lang", "deu");
    ASSERT_TRUE(HandOverSiblingLanguage(kJourneyProgramKey, "deu", "CTorvaSyncDlg::OnMileage", "LODRUN"));
    EXPECT_EQ(storedSize(kJourneyProgramKey, "Lang"), 3u) << "not written again";
    EXPECT_THAT(takeLog(), HasSubstr("CTorvaSyncDlg::OnMileage: LODRUN lang already set for deu"));
}

TEST_F(SiblingProgramsTest, AMissingKeyGivesNothingToStartAndWritesNothing) {
    EXPECT_FALSE(HandOverSiblingLanguage(kSettingsProgramKey, "deu", kCaller, "Quorlan"));
    EXPECT_FALSE(FindSiblingProgram(kWaypointProgramKey));
    EXPECT_FALSE(stringOf(kSettingsProgramKey, "Lang"));
}

TEST_F(SiblingProgramsTest, AFailedStartGivesTheSystemsReason) {
    EXPECT_EQ(StartSiblingProgram(folder.file("missing")).error, platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(StartSiblingProgram("relative/program").error, platform::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(StartSiblingProgram("").error, platform::ERROR_INVALID_PARAMETER) << "no default value";
    EXPECT_FALSE(StartSiblingProgram("").started);
}

TEST_F(SiblingProgramsTest, TheSettingsProgramsPathIsTheSyncProgramsWithItsNameReplaced) {
    // Both the folder's name and the file's name are replaced; a path without the expected
    // spelling comes back unchanged.
    EXPECT_EQ(TorvaIISettPath("/opt/TorvaSync/bin/torvasync"), "/opt/TorvaIISett/bin/TorvaIISett");
    EXPECT_EQ(TorvaIISettPath("/opt/corvantis/Zorelo"), "/opt/corvantis/Zorelo");
    EXPECT_EQ(TorvaIISettPath("/x/TORVASYNC"), "/x/TORVASYNC") << "two spellings only";
}

class WaypointHandOverTest : public SiblingProgramsTest {
protected:
    testing_support::RuntimeFolder runtime;
};

TEST_F(WaypointHandOverTest, TheRecordsReachTheWaypointProgramWhichSignalsThatItTookThem) {
    const std::string out = folder.file("taken");
    // The helper inherits this variable, so it has to be set before the hand-over starts the
    // program.
    setenv("WAYPOINT_TAKER_OUT", out.c_str(), 1);
    setString(kWaypointProgramKey, nullptr, testing_support::helperProgram("waypoint_taker"));
    const std::vector<BYTE> records{'W', 'P', 0, 1, 2, 0xFF};
    EXPECT_EQ(HandOverWaypoints(records), WaypointHandOver::Taken);
    unsetenv("WAYPOINT_TAKER_OUT");
    // The block keeps one byte more than the records after its header.
    EXPECT_EQ(testing_support::readFile(out), std::string("WP\0\1\2\xFF\0", 7));
}

TEST_F(WaypointHandOverTest, NoSignalEndsTheWaitAtItsBoundAndAFailedStartSkipsIt) {
    setString(kWaypointProgramKey, nullptr, recorder);
    const std::vector<BYTE> records(280, 7);
    // The recorder runs but never signals the block, so the wait uses up its 200 ms.
    EXPECT_EQ(HandOverWaypoints(records, 200ms), WaypointHandOver::NotTaken);
    EXPECT_FALSE(recordedArguments().empty());

    setString(kWaypointProgramKey, nullptr, folder.file("missing"));
    // The bound of one hour makes a wrong wait obvious: the test would hang if a failed start did
    // not return at once.
    EXPECT_EQ(HandOverWaypoints(records, 1h), WaypointHandOver::StartFailed);
}

// Only the wait needs the block's event: the program is started without it.
TEST_F(WaypointHandOverTest, AnEventThatCannotBeOpenedStillStartsTheProgram) {
    // The folder is made ahead of the hand-over so that the event's file name can be occupied
    // first.
    ASSERT_EQ(mkdir(runtime.objectFolder().c_str(), 0700), 0);
    const std::string eventFile = runtime.objectFolder() + "/event." + kWaypointsBlockName + "_Event";
    // A symbolic link to a file that does not exist stands where the event's file belongs, which
    // makes opening the event fail while the block itself stays usable.
    ASSERT_EQ(symlink(folder.file("elsewhere").c_str(), eventFile.c_str()), 0);
    setString(kWaypointProgramKey, nullptr, recorder);
    // With no event there is nothing to wait on, so the call has to return without using its hour.
    EXPECT_EQ(HandOverWaypoints(std::vector<BYTE>(280, 7), 1h), WaypointHandOver::Unwatched);
    EXPECT_FALSE(recordedArguments().empty());
}

} // namespace
