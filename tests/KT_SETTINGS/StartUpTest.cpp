// The settings program started as a process, offscreen, as the sync program
// starts it: what it says and whether it runs, for each way it can start.

#include "KT_SETTINGS/document/QuorlanConfig.h"
#include "Varlok/CRegKey.h"
#include "common/SharedMemory.h"
#include "platform/fs/Folders.h"
#include "platform/registry/Registry.h"
#include "platform/sync/NamedEvent.h"
#include "records/SettingsBlock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PlantedLockLink.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

constexpr const char* kRunning = "TorvaIISettingsProgram";

class StartUp : public testing::Test {
protected:
    StartUp() {
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(root.file(folder));
        std::filesystem::permissions(root.file("run"), std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        configure(0);
    }
    ~StartUp() override { platform::registry::closeAllConnections(); }

    static void configure(DWORD mode) {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, kQuorlanKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
                  platform::ERROR_SUCCESS);
        (void)key.SetValue(mode, "Mode");
        (void)key.SetValue("ENG", "Lang");
        key.Close();
        platform::registry::closeAllConnections();
    }
    // What a sync program publishes for a unit of the type.
    void publish(DWORD deviceType, bool decodable = true) {
        memory = std::make_unique<CSharedMemory>("SyncMemory", 8120);
        SettingsMessage message{};
        message[12] = 50;
        SettingsAnswer answer = MakeSettingsAnswer(message);
        if (!decodable)
            answer[0] = 0;
        ASSERT_TRUE(memory->AddValue("CommandData", 1024, nullptr));
        ASSERT_TRUE(memory->AddDwordValue("SettingsAreValid", 1));
        ASSERT_TRUE(memory->AddDwordValue("DEVICE", deviceType));
        ASSERT_TRUE(memory->AddValue("TorvaIISettings", 1028, answer.data()));
    }
    // Runs the program to its end; its exit code.
    int run(const std::vector<std::string>& arguments = {}) {
        testing_support::ChildProcess program(QUORLAN_PROGRAM, arguments);
        return program.wait();
    }
    std::string logFile() const { return root.file("data") + "/Corvantis/quorlan_applog.txt"; }
    std::string log() const { return testing_support::readFile(logFile()); }
    static bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 100; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    testing_support::TempFolder root;
    std::unique_ptr<CSharedMemory> memory;
};

// The box's second line is the cause, which reinstalling would not mend.
TEST_F(StartUp, AModeOutsideTheRangeIsToldInEnglishBeforeAnyTranslationWithItsCause) {
    configure(3);
    run();
    EXPECT_THAT(log(),
                HasSubstr("Message box: The program's configuration could not be read. Please reinstall "
                          "the program.\r\n\"Mode\" is 3, not 0, 1 or 2.\r\n"));
}

// The store's folder a link another user could have planted: the box names
// the link and where it leads, not a bare code.
TEST_F(StartUp, ASettingsStoreThatIsRefusedIsNamedOnTheBoxsSecondLine) {
    const std::string store = root.file("config/Corvantis");
    std::filesystem::rename(store, root.file("kept"));
    std::filesystem::create_directory_symlink(root.file("kept"), store);
    std::filesystem::permissions(root.file("config"), std::filesystem::perms::all);
    run();
    EXPECT_THAT(log(),
                HasSubstr("Message box: The program's configuration could not be read. Please reinstall "
                          "the program.\r\nHKEY_LOCAL_MACHINE\\" +
                          std::string(kQuorlanKey) + ": " + store + ": the link " + store + " leads to " +
                          root.file("kept")));
    EXPECT_THAT(log(), HasSubstr("another user could have made it"));
}

// A start that cannot reach its settings has failed: the exit code says so.
TEST_F(StartUp, WithoutTheSyncProgramItSaysSoAndEnds) {
    EXPECT_EQ(run(), 1);
    EXPECT_THAT(log(), HasSubstr("Message box: Please start Corvantis Sync first"));
}

// A program of the user that holds the log's lock and is stopped or hung
// keeps the program neither from starting nor from ending.
TEST_F(StartUp, ALogLockThatIsNeverLetGoStopsNothing) {
    const std::optional<std::string> folder = platform::suiteDataFolder();
    ASSERT_TRUE(folder);
    testing_support::ChildProcess holder(testing_support::helperProgram("file_lock_holder"),
                                         {"hold", *folder + "/quorlan_applog.txt"});
    ASSERT_EQ(holder.readLine(), "held");
    testing_support::ChildProcess program(QUORLAN_PROGRAM, {});
    // Without a sync program the start fails, so it ends with 1.
    EXPECT_EQ(program.waitFor(20s), 1);
    EXPECT_THAT(log(), HasSubstr("Message box: Please start Corvantis Sync first"));
}

// The sync program may well run: what the user hears is that the store cannot be opened, and why.
TEST_F(StartUp, ASharedMemoryThatCannotBeOpenedIsToldWithTheSystemsReason) {
    testing_support::plantLockLink(root.file("run") + "/corvantis");
    EXPECT_EQ(run(), 0);
    EXPECT_THAT(log(),
                HasSubstr("Message box: The memory that Corvantis Sync shares with this program cannot "
                          "be opened, so the settings cannot be read:\r\n\r\nAccess is denied.\r\n"));
    EXPECT_THAT(log(), Not(HasSubstr("Please start Corvantis Sync first")));
}

TEST_F(StartUp, AUnitOfTheOlderTypeOrAnUndecodableBlockGives109) {
    // Each start keeps the previous log aside and writes a fresh one.
    for (const bool olderType : {true, false}) {
        publish(olderType ? 5 : 0, olderType);
        EXPECT_EQ(run(), 1);
        EXPECT_THAT(log(), HasSubstr("Message box: No settings of a connected device are available."))
            << olderType;
        memory.reset();
    }
}

TEST_F(StartUp, ASwitchIsAWholeArgumentNotPartOfAPath) {
    run({"/mnt/settings"});
    EXPECT_THAT(log(), HasSubstr("Please start Corvantis Sync first"));
    EXPECT_EQ(run({"/m"}), 1);
    EXPECT_THAT(log(), Not(HasSubstr("Please start Corvantis Sync first")));
}

// No data source is configured: the database mode says so and ends.
TEST_F(StartUp, ADatabaseThatCannotBeReachedIsToldWithTheDriversText) {
    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kQuorlanKey, KEY_ALL_ACCESS), platform::ERROR_SUCCESS);
    (void)key.SetValue("NoSuchSource", "DSN");
    (void)key.SetValue("secret-word", "Psw");
    key.Close();
    platform::registry::closeAllConnections();
    EXPECT_EQ(run({"/a"}), 1);
    EXPECT_THAT(log(), HasSubstr("Message box: The database could not be used (error -1):"));
    EXPECT_THAT(log(), HasSubstr("IM002"));
    EXPECT_THAT(log(), Not(HasSubstr("secret-word")));
}

TEST_F(StartUp, ASecondInstanceEndsAtOnceAndOneAfterAKilledFirstRuns) {
    publish(0);
    testing_support::ChildProcess first(QUORLAN_PROGRAM, {});
    ASSERT_TRUE(waitFor([] { return platform::NamedEvent::exists(kRunning); }));
    EXPECT_EQ(run(), 0);
    EXPECT_THAT(log(), Not(HasSubstr("Message box")));

    first.kill();
    ASSERT_TRUE(waitFor([] { return !platform::NamedEvent::exists(kRunning); }));
    testing_support::ChildProcess third(QUORLAN_PROGRAM, {});
    EXPECT_TRUE(waitFor([] { return platform::NamedEvent::exists(kRunning); }));
}

TEST_F(StartUp, ASecondInstanceLeavesTheRunningOnesLogAsItIs) {
    publish(0);
    testing_support::ChildProcess first(QUORLAN_PROGRAM, {});
    ASSERT_TRUE(waitFor([] { return platform::NamedEvent::exists(kRunning); }));
    // The running program makes its instance event before its log, which,
    // having made it, it does not start anew: once truncated, it only appends.
    ASSERT_TRUE(waitFor([this] { return log().find(") Truncate: ") != std::string::npos; }));
    const std::string running = log();
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(log().starts_with(running)) << log();
}

// A database level in the registry does not take a user-mode start into the database's pages.
TEST_F(StartUp, UserModeRunsAsModeZeroWhateverTheRegistrySays) {
    configure(2);
    publish(0);
    testing_support::ChildProcess program(QUORLAN_PROGRAM, {});
    EXPECT_TRUE(waitFor([] { return platform::NamedEvent::exists(kRunning); }));
    EXPECT_THAT(log(), Not(HasSubstr("Message box")));
}

// The fault is told in the log, as a stamped entry of its own, and in a box
// of the reporter, which the program waits for; then it ends as the fault
// ends it.
TEST_F(StartUp, AFaultIsShownInABoxWithItsCodeAndAddressBeforeTheProgramEnds) {
    const std::string log = root.file("fault_log.txt");
    const std::string text = "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00000010.";
    testing_support::ChildProcess probe(QUORLAN_FAULT_PROBE, {log});
    EXPECT_EQ(probe.wait(), -1);
    EXPECT_EQ(probe.endSignal(), SIGSEGV);
    EXPECT_EQ(probe.readLine(200ms), "box 0x10: " + text);
    const std::string written = testing_support::readFile(log);
    const std::string lastLine = written.substr(written.rfind("\r\n") + 2);
    EXPECT_THAT(lastLine,
                MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \\( *[0-9]+\\) .*"));
    EXPECT_THAT(lastLine, EndsWith(") " + text));
}

// A log-out while the fault's box is up, its reporter stopped even: the
// program ends at once, and the box with it.
TEST_F(StartUp, ATerminationSignalEndsAFaultingProgramAndItsStoppedReporter) {
    const std::string pidFile = root.file("reporter.pid");
    const std::string reporter = root.file("reporter");
    testing_support::writeFile(reporter, "#!/bin/sh\necho $$ >'" + pidFile + ".part'\nmv '" + pidFile +
                                             ".part' '" + pidFile + "'\nkill -STOP $$\n");
    std::filesystem::permissions(reporter, std::filesystem::perms::owner_all);
    testing_support::ChildProcess probe(QUORLAN_FAULT_PROBE, {root.file("fault_log.txt"), reporter});
    pid_t reporterPid = 0;
    ASSERT_TRUE(waitFor([&] {
        reporterPid = std::atoi(testing_support::readFile(pidFile).c_str());
        return reporterPid > 0 && testing_support::processState(reporterPid) == 'T';
    }));
    EXPECT_TRUE(testing_support::endsWithItsChild(probe, reporterPid, SIGTERM, 20s));
}

// Under ulimit -s unlimited the program's main thread is given the default
// limit as it starts: a runaway recursion is told as an overflow, long before
// it would use up the memory there is (the probe ends itself 64 MiB deep).
// What the program starts, the fault's reporter among them, has that limit.
TEST_F(StartUp, UnderAnUnlimitedStackLimitARunawayRecursionIsToldAsAnOverflow) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY)
        GTEST_SKIP() << "the stack limit cannot be lifted here: its hard limit is " << limit.rlim_max;
    const std::string log = root.file("fault_log.txt");
    const std::string report = root.file("report");
    const std::string reporter = root.file("reporter");
    testing_support::writeFile(reporter, "#!/bin/sh\necho \"$@ under $(ulimit -s)\" >'" + report + "'\n");
    std::filesystem::permissions(reporter, std::filesystem::perms::owner_all);
    testing_support::ChildProcess probe("/bin/sh", {"-c", "ulimit -s unlimited && exec \"$0\" \"$@\"",
                                                    QUORLAN_FAULT_PROBE, log, reporter, "overflow"});
    EXPECT_EQ(probe.wait(), -1);
    EXPECT_EQ(probe.endSignal(), SIGSEGV);
    EXPECT_THAT(testing_support::readFile(report),
                MatchesRegex("--report-fault 0xc00000fd 0x[0-9a-f]+ under 8192\n"));
    EXPECT_THAT(testing_support::readFile(log),
                HasSubstr(") Exception STACK_OVERFLOW (0xc00000fd) at address 0x"));
}

TEST_F(StartUp, AReporterStartedWithoutAFaultSaysWhatItExpects) {
    const std::vector<std::vector<std::string>> cases = {
        {"--report-fault"},
        {"--report-fault", "0xc0000005"},
        {"--report-fault", "c0000005", "0x10"},
        {"--report-fault", "0xc0000005", "0x10z"},
        {"--report-fault", "0x1c0000005", "0x10"},
        {"--report-fault", "0xc0000005", "0x10", "0x1"},
    };
    for (const auto& arguments : cases)
        EXPECT_EQ(run(arguments), 2) << arguments.size() << " " << arguments.back();
    EXPECT_EQ(log(), "");
}

TEST(QuorlanConfig, ALanguageIsNormalisedAndWrittenBack) {
    testing_support::TempFolder root;
    setenv("XDG_CONFIG_HOME", root.path().c_str(), 1);
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, kQuorlanKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
              platform::ERROR_SUCCESS);
    (void)key.SetValue("ENG", "Lang");
    CQuorlanConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.Lang, "eng");
    std::string stored;
    ASSERT_EQ(key.QueryValue(stored, "Lang"), platform::ERROR_SUCCESS);
    EXPECT_EQ(stored, "eng");
    (void)key.SetValue(DWORD{3}, "Mode");
    EXPECT_FALSE(config.Load());
    key.Close();
    platform::registry::closeAllConnections();
}

} // namespace
