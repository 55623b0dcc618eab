/*
 * Runs the Maplund tool with a scripted driver store that returns chosen codes and notes its
 * calls, and twice as the built program, and checks the log, the printed text and the order of the
 * steps. A run takes the install folder from between the hashes in its argument, uninstalls two
 * packages, registers the drivers folder as a source, then installs and copies both INF files. The
 * store errors tried here end up in installLog.txt while the run still returns 0; an argument
 * without a usable folder gives 160 before the store is called. The log is appended to, so tests
 * that count its lines remove it between runs.
 */
#include "platform/text/StringFormat.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TextCount.h"
#include "tests/tools/ScriptedDriverStore.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/Maplund/MaplundRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <unistd.h>

namespace {

using testing_support::InstallFolder;
using testing_support::MemoryOutput;
using testing_support::occurrences;
using testing_support::ScriptedDriverStore;
using testing_support::WindowsTree;

// "Install result: 2 0x2 needReboot: " and the like.
std::string resultPrefix(const char* what, DWORD code) {
    // The code appears in decimal and in hex, so 0xE0000302 reads "3758097154 0xe0000302". The
    // text stops before the yes or no, which the caller adds.
    return platform::formatString("%s result: %u 0x%x needReboot: ", what, code, code);
}

class Maplund : public ::testing::Test {
protected:
    [[nodiscard]] int run(const std::optional<std::string>& argument,
                          platform::driverstore::DriverStore& store) {
        return RunMaplund(argument, store, out.file(), err.file());
    }

    WindowsTree tree;
    InstallFolder install;
    MemoryOutput out;
    MemoryOutput err;
};

TEST_F(Maplund, LogsEveryResultCodeOfItsTable) {
    // Each of these codes must have a text of its own in the tool; one without would be logged as
    // unexpected and fail the last check in the loop.
    const DWORD codes[] = {0,          2,          5,          10,         14,         32,
                           87,         123,        206,        259,        1603,       1630,
                           1920,       0x80092003, 0x800B0100, 0x800B0101, 0x800B0109, 0x800B0110,
                           0xE000020B, 0xE0000235, 0xE0000244, 0xE0000301, 0xE0000302, 0xE0000304};
    for (const DWORD code : codes) {
        ScriptedDriverStore store;
        store.installResult = code;
        store.uninstallResult = code;
        // Success alone asks for a reboot, so that both the yes and the no are seen in the log.
        store.needReboot = code == 0;
        // Without this the counts would grow with each code, from 2 to 4 and on. The folder ends
        // with a separator, so the file name is simply added.
        std::remove((install.folder() + "installLog.txt").c_str());
        ASSERT_EQ(run(install.argument(), store), 0);
        const std::string log = install.log();
        const std::string reboot = code == 0 ? "yes" : "no";
        EXPECT_EQ(occurrences(log, resultPrefix("Uninstall", code) + reboot + " "), 2u) << code;
        // The search minds upper and lower case, so "Install result" does not match inside
        // "Uninstall result" and the two counts stay apart. Each is 2 because there are two
        // packages.
        EXPECT_EQ(occurrences(log, resultPrefix("Install", code) + reboot + " "), 2u) << code;
        EXPECT_EQ(occurrences(log, "*** Unexpected return code"), 0u) << code;
    }
}

TEST_F(Maplund, ResultTextsStandAsTheyAre) {
    // The last code, 12345, is not in the tool's table and shows the line for unknown codes; the
    // others must match their texts to the letter, trailing blanks included.
    const struct {
        DWORD code;
        const char* line;
    } cases[] = {
        {0, "Install result: 0 0x0 needReboot: no ERROR_SUCCESS: SUCCESS!\n"},
        {123, "Install result: 123 0x7b needReboot: no ERROR_INVALID_NAME: The specified INF file path is "
              "not valid. \n"},
        {0xE0000302,
         "Install result: 3758097154 0xe0000302 needReboot: no ERROR_DRIVER_PACKAGE_NOT_IN_STORE: The "
         "driver package is not currently in the driver store\n"},
        {12345, "Install result: 12345 0x3039 needReboot: no *** Unexpected return code: 12345 0x3039 ***\n"},
    };
    for (const auto& c : cases) {
        ScriptedDriverStore store;
        store.installResult = c.code;
        std::remove((install.folder() + "installLog.txt").c_str());
        ASSERT_EQ(run(install.argument(), store), 0);
        EXPECT_NE(install.log().find(c.line), std::string::npos) << c.code;
    }
}

TEST_F(Maplund, RunsItsStepsInOrderOnTheFolderBetweenTheHashes) {
    ScriptedDriverStore store;
    const std::string folder = install.folder();
    const std::string drivers = install.drivers();
    // The argument already has a hash at both ends, so this reads junk#folder#more#. The text
    // between the first two hashes counts, and the rest is ignored though still echoed.
    ASSERT_EQ(run("junk" + install.argument() + "more#", store), 0);
    EXPECT_EQ(out.text(), "Install directory parameter is junk" + install.argument() +
                              "more#\nlog opened ok - please wait...\n");
    // Both uninstalls come before the source is registered, and each install is followed directly
    // by the copy of the same INF. In both rounds ftdiport goes before ftdibus.
    const std::vector<std::string> expectedCalls = {
        "uninstall " + drivers + "/ftdiport.inf 36",
        "uninstall " + drivers + "/ftdibus.inf 36",
        "source " + drivers + " 16",
        "install " + drivers + "/ftdiport.inf 20",
        "copy " + drivers + "/ftdiport.inf " + drivers + " 1 0",
        "install " + drivers + "/ftdibus.inf 20",
        "copy " + drivers + "/ftdibus.inf " + drivers + " 1 0",
    };
    EXPECT_EQ(store.calls, expectedCalls);

    const std::string log = install.log();
    EXPECT_EQ(log.rfind("Maplund: installdir is: " + folder + "\n", 0), 0u);
    // The run scans four times, and just the scan between the uninstalls and the installs removes
    // files; the other three report.
    const char* labels[] = {
        "begin Before call uninstall - Reporting only", "begin After call uninstall - Reporting only",
        "begin Before call install - *** REMOVING FILES ***", "begin After call install - Reporting only"};
    std::size_t at = 0;
    for (const char* label : labels) {
        // Each search starts at the previous hit, so the labels must appear in this order. Once
        // one is missing, the position is npos and the searches after it fail too.
        at = log.find(label, at);
        EXPECT_NE(at, std::string::npos) << label;
    }
    EXPECT_NE(log.find("testInstall: Added <" + drivers + "> to source list\n"), std::string::npos);
    EXPECT_NE(log.find("InstallOne: Copied OEM Inf file " + drivers + "/ftdibus.inf\n"), std::string::npos);
    const std::string lastLine = "FTFiles: completed After call install\nMaplund: completed OK\n";
    EXPECT_EQ(log.substr(log.size() - lastLine.size()), lastLine);
}

TEST_F(Maplund, AFailedRegistrationSkipsBothInstallsAndAFailedCopyIsLogged) {
    ScriptedDriverStore refused;
    // When the drivers folder cannot be registered, the run still ends with 0, and the log shows
    // that no install was tried.
    refused.sourceListResult = 5;
    ASSERT_EQ(run(install.argument(), refused), 0);
    EXPECT_NE(install.log().find("testInstall: 5 0x5 Couldn't add filepath to source list\n"),
              std::string::npos);
    EXPECT_EQ(occurrences(install.log(), "Installing: "), 0u);

    // Starts a new log, so that the lines counted below come from the second run alone.
    std::remove((install.folder() + "installLog.txt").c_str());
    ScriptedDriverStore copyFails;
    copyFails.copyResult = 0xE0000302;
    ASSERT_EQ(run(install.argument(), copyFails), 0);
    // Two lines mean that a failed copy of the first INF does not keep the second from being
    // tried.
    EXPECT_EQ(occurrences(install.log(), "InstallOne: 3758097154 0xe0000302 Couldn't copy OEM Inf file "),
              2u);
}

TEST_F(Maplund, WithoutAFolderItSaysSoAndChangesNothing) {
    // The cases are no argument, no hash, one hash, two hashes with nothing between them, and a
    // folder that is not a full path.
    const struct {
        std::optional<std::string> argument;
        const char* problem;
    } cases[] = {
        {std::nullopt, "Missing argument"},
        {"/opt/Corvantis/", "Missing installation folder"},
        {"#/opt/Corvantis/", "Missing installation folder"},
        {"##", "Missing installation folder"},
        {"#opt/Corvantis/#", "The installation folder must be a full path: opt/Corvantis/"},
    };
    for (const auto& c : cases) {
        ScriptedDriverStore store;
        MemoryOutput caseErr;
        EXPECT_EQ(RunMaplund(c.argument, store, out.file(), caseErr.file()), 160);
        EXPECT_EQ(caseErr.text().rfind(std::string("Error pre-installing driver\n") + c.problem, 0), 0u)
            << caseErr.text();
        // The refusal comes before the first step, so the store has not been called at all.
        EXPECT_TRUE(store.calls.empty());
    }
    // The output gathers all cases, and its start belongs to the first one, where the missing
    // argument is echoed as nothing.
    EXPECT_EQ(out.text().rfind("Install directory parameter is \n", 0), 0u);
}

TEST_F(Maplund, AFolderWithoutItsLastSeparatorGetsOne) {
    ScriptedDriverStore store;
    const std::string folder = install.folder();
    // Cuts the separator off the end of the folder; the log line must show it put back.
    ASSERT_EQ(run("#" + folder.substr(0, folder.size() - 1) + "#", store), 0);
    EXPECT_EQ(install.log().rfind("Maplund: installdir is: " + folder + "\n", 0), 0u);
}

// The run says why its log is missing.
TEST_F(Maplund, RunsEveryStepWhenItsLogCannotBeOpened) {
    ScriptedDriverStore store;
    // The folder "missing" does not exist, so no log can be created in it. The scripted store
    // answers all the same.
    ASSERT_EQ(run("#" + install.folder() + "missing/#", store), 0);
    EXPECT_NE(out.text().find("*** log open failed\n"), std::string::npos);
    EXPECT_EQ(err.text(), "Maplund: the log " + install.folder() +
                              "missing/installLog.txt cannot be opened: The system cannot find the file "
                              "specified.\n");
    // These are as many calls as in a run with a log: two uninstalls, one source, two installs and
    // two copies.
    EXPECT_EQ(store.calls.size(), 7u);
}

// A link in the log's place may point anywhere: it is not written through.
TEST_F(Maplund, ALinkInPlaceOfItsLogIsNotFollowed) {
    const std::string target = install.folder() + "elsewhere.txt";
    // The target does not exist yet. An open that followed the link would create it, so its
    // absence afterwards is the proof.
    ASSERT_EQ(symlink(target.c_str(), (install.folder() + "installLog.txt").c_str()), 0);
    ScriptedDriverStore store;
    ASSERT_EQ(run(install.argument(), store), 0);
    EXPECT_NE(out.text().find("*** log open failed\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The program itself, on the emulated store: two runs append to one log.
TEST_F(Maplund, TwoRunsOfTheProgramShareOneLog) {
    const std::string program = testing_support::helperProgram("Maplund");
    testing_support::ChildProcess first(program, {install.argument()});
    EXPECT_EQ(first.readLine(), "Install directory parameter is " + install.argument());
    EXPECT_EQ(first.wait(), 0);
    const std::string firstLog = install.log();
    // Nothing was installed yet.
    EXPECT_EQ(occurrences(firstLog, "Uninstall result: 3758097154 0xe0000302 needReboot: no "), 2u);
    EXPECT_EQ(occurrences(firstLog, "Install result: 0 0x0 needReboot: no ERROR_SUCCESS: SUCCESS!\n"), 2u);
    EXPECT_TRUE(tree.exists("inf/oem0.inf"));
    EXPECT_TRUE(tree.exists("inf/oem1.inf"));

    testing_support::ChildProcess second(program, {install.argument()});
    EXPECT_EQ(second.wait(), 0);
    const std::string log = install.log();
    // The second log must begin with the whole first one, which shows that nothing was
    // overwritten. What follows it is cut out and counted as the second run's share.
    EXPECT_EQ(log.rfind(firstLog, 0), 0u);
    const std::string secondLog = log.substr(firstLog.size());
    EXPECT_EQ(occurrences(secondLog, "Uninstall result: 0 0x0 needReboot: no ERROR_SUCCESS: SUCCESS!\n"), 2u);
    EXPECT_EQ(occurrences(secondLog, "FTFiles begin"), 4u);
    EXPECT_EQ(occurrences(log, "Maplund: completed OK\n"), 2u);
}

} // namespace
