/*
 * Runs the Grannet tool against an emulated driver store and a temporary Windows tree, and once as
 * the built program, and checks its text, its result, its key prompts and the files it leaves. The
 * fixture puts a recording program where the tool looks for FTClean.exe; what it writes to the
 * file named in CLEANER_RECORD tells whether and how it was started. Key presses come from a
 * callback that writes into the same stream as the tool, so the text also shows where each prompt
 * falls. The current folder and the environment belong to the whole process, so the fixture
 * restores both after each test.
 */
#include "platform/driverstore/EmulatedDriverStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/Grannet/GrannetRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace ds = platform::driverstore;
using testing_support::InstallFolder;
using testing_support::MemoryOutput;
using testing_support::readFile;
using testing_support::WindowsTree;

// A console whose key presses are counted and marked in the output.
class Grannet : public ::testing::Test {
protected:
    Grannet() : m_folderBefore(std::filesystem::current_path()) {
        // The cleaner is a separate process and learns the record's path through the environment
        // it inherits, so this must be set before a run.
        setenv("CLEANER_RECORD", record.c_str(), 1);
        std::filesystem::copy_file(testing_support::helperProgram("recording_cleaner"),
                                   install.drivers() + "/FTClean.exe");
    }
    // The tool makes the drivers folder current for the cleaner.
    ~Grannet() override {
        // This body runs before the members are destroyed, so the process has left the drivers
        // folder by the time the install folder object goes.
        std::filesystem::current_path(m_folderBefore);
        unsetenv("CLEANER_RECORD");
    }

    // Text and key counts add up over several calls in one test, because the streams and the
    // counter belong to the fixture.
    [[nodiscard]] int run(const std::optional<std::string>& argument) {
        const GrannetConsole console{output, err.file(), [this] {
                                         ++keys;
                                         std::fputs("<key>", out.file());
                                     }};
        return RunGrannet(argument, store, console);
    }

    // Members are built in this order, and some need earlier ones: record asks tree for its path,
    // output wraps the stream of out, and the files of the store are looked up under tree.
    WindowsTree tree;
    InstallFolder install;
    const std::string record = tree.outside("cleaner.txt");
    ds::EmulatedDriverStore store = ds::EmulatedDriverStore::FromEnvironment();
    MemoryOutput out;
    ReportSink output{out.file(), "the output"};
    MemoryOutput err;
    int keys = 0;

private:
    std::filesystem::path m_folderBefore;
};

// The four keys are one before the uninstaller, one right before the cleaner starts, one after it
// has finished and one at the very end.
TEST_F(Grannet, ASuccessfulRunWaitsForFourKeys) {
    tree.write("system32/Drivers/ftdibus.sys", "old");
    ASSERT_EQ(run(install.argument()), 0);
    EXPECT_EQ(keys, 4);
    const std::string drivers = install.drivers();
    const std::string text = out.text();
    // Just the head and the tail of the text are compared in full; the scan report between them is
    // checked by single lines.
    const std::string start = "Grannet.exe /DXX\n"
                              "Grannet.exe installdir is <" +
                              install.folder() +
                              ">\n"
                              "About to run uninstaller...\n<key>"
                              "about to execute FTClean...<key>\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    const std::string end = "uninstaller finished; press key to proceed with pre-install...\n<key>"
                            "pre-install proceeding\n"
                            "Msg = Added <" +
                            drivers +
                            "> to source list\n"
                            "Msg = " +
                            drivers +
                            "/ftdibus.inf\n"
                            "Msg = Copied OEM Inf file\n"
                            "Msg = " +
                            drivers +
                            "/ftdiport.inf\n"
                            "Msg = Copied OEM Inf file\n"
                            "Grannet ending. Press a key to continue.\n<key>";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The scan ran in removal mode in between.
    EXPECT_NE(text.find(" manualUninstall - *** REMOVING FILES ***\n"), std::string::npos);
    EXPECT_FALSE(tree.exists("system32/Drivers/ftdibus.sys"));

    // Started by its full path in the drivers folder, without arguments.
    EXPECT_EQ(readFile(record), "cwd=" + drivers + " argv[0]=" + drivers + "/FTClean.exe\n");
    // The copies are numbered from 0 in the order they arrive, so these two names also prove that
    // ftdibus is copied before ftdiport.
    EXPECT_EQ(readFile(tree.path("inf/oem0.inf")), InstallFolder::infText("ftdibus"));
    EXPECT_EQ(readFile(tree.path("inf/oem1.inf")), InstallFolder::infText("ftdiport"));
    EXPECT_EQ(readFile(store.SourceListPath()), drivers + "\n");
}

TEST_F(Grannet, AFailedCopyEndsTheRunWithItsErrorAndNoLastPrompt) {
    // ftdiport.inf is copied second, so without it the first copy still succeeds and the run fails
    // halfway, after three of its four prompts.
    std::filesystem::remove(install.drivers() + "/ftdiport.inf");
    EXPECT_EQ(run(install.argument()), 2);
    EXPECT_EQ(keys, 3);
    const std::string text = out.text();
    const std::string tail = "Msg = " + install.drivers() + "/ftdiport.inf\nError code = 2\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("Grannet ending."), std::string::npos);
    // The first INF is in the store already.
    EXPECT_EQ(readFile(tree.path("inf/oem0.inf")), InstallFolder::infText("ftdibus"));
}

TEST_F(Grannet, WithoutAFolderItSaysSoAndStillAsksForTheLastKey) {
    // Neither argument encloses a folder between two hashes: the first has none, the second just
    // the opening one.
    for (const char* argument : {"/opt/Corvantis/", "#/opt/Corvantis/"}) {
        // Fresh streams for each argument let the whole output be compared, not just a part of it.
        MemoryOutput caseErr;
        MemoryOutput caseOut;
        ReportSink caseOutput(caseOut.file(), "the output");
        int caseKeys = 0;
        const GrannetConsole console{caseOutput, caseErr.file(), [&] { ++caseKeys; }};
        EXPECT_EQ(RunGrannet(argument, store, console), 160);
        EXPECT_EQ(caseKeys, 1);
        EXPECT_EQ(caseOut.text(), "Grannet.exe /DXX\nGrannet ending. Press a key to continue.\n");
        // Searching backwards from position 0 can match at the very start alone, so this tests the
        // beginning and leaves open what follows the message.
        EXPECT_EQ(caseErr.text().rfind("Error creating or copying data.mdb\nMissing installation folder", 0),
                  0u)
            << caseErr.text();
    }
    EXPECT_EQ(run(std::nullopt), 160);
    EXPECT_EQ(err.text().rfind("Error creating or copying data.mdb\nMissing argument", 0), 0u);
    // The source list would exist if one of these runs had got as far as registering a folder.
    EXPECT_FALSE(tree.exists("system32/DriverStore/SourceList.txt"));
}

TEST_F(Grannet, WithoutADriversFolderTheCleanerIsSkippedAndTheRestRuns) {
    std::filesystem::remove_all(install.drivers());
    tree.write("system32/Drivers/ftdibus.sys", "old");
    // The INF files went with the folder, so the first copy fails and its error becomes the
    // result. That drops the last prompt, and the skipped cleaner drops one more, which leaves two
    // of four.
    EXPECT_EQ(run(install.argument()), 2);
    EXPECT_EQ(keys, 2);
    EXPECT_NE(
        out.text().find("Failed to set working directory to drivers folder\n" + install.drivers() + "\n"),
        std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_FALSE(tree.exists("system32/Drivers/ftdibus.sys"));
    EXPECT_NE(out.text().find("Msg = Added <" + install.drivers() + "> to source list\n"), std::string::npos);
}

TEST_F(Grannet, ACleanerThatCannotStartIsReportedAndTheRunGoesOn) {
    const std::string cleaner = install.drivers() + "/FTClean.exe";
    // A file without any execute bit cannot be started, not even by root, though it is still there
    // to be found.
    std::filesystem::permissions(cleaner, std::filesystem::perms::owner_read);
    // A cleaner that does not start changes neither the result nor the number of prompts.
    EXPECT_EQ(run(install.argument()), 0);
    EXPECT_NE(out.text().find("<key>\nCreateProcess failed 0, GetLastError returned 5; command was:\n" +
                              cleaner + "\n***\n\n"),
              std::string::npos)
        << out.text();
    EXPECT_EQ(keys, 4);
}

// The program itself: with its input at an end, no key holds it up.
TEST_F(Grannet, TheProgramRunsToItsEnd) {
    testing_support::ChildProcess grannet(testing_support::helperProgram("Grannet"), {install.argument()});
    grannet.closeInput();
    EXPECT_EQ(grannet.readLine(), "Grannet.exe /DXX");
    EXPECT_EQ(grannet.readLine(), "Grannet.exe installdir is <" + install.folder() + ">");
    EXPECT_EQ(grannet.wait(), 0);
    EXPECT_EQ(readFile(record),
              "cwd=" + install.drivers() + " argv[0]=" + install.drivers() + "/FTClean.exe\n");
    // The second INF is copied last, so its presence shows that the program got through both
    // copies.
    EXPECT_TRUE(tree.exists("inf/oem1.inf"));
}

} // namespace
