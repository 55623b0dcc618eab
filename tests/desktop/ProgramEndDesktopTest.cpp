// SIGTERM or SIGHUP while a windowed program waits for the user in a dialog
// or a box, on the real display: the window closes as if cancelled and the
// program ends in order, with its log's last lines and what it saves at its
// end. A fault's box ends with its program at once.

#include "KT_SETTINGS/document/QuorlanConfig.h"
#include "LODRUN/document/SerialKeyName.h"
#include "Varlok/CRegKey.h"
#include "Zorelo/mileage/UserMdbPath.h"
#include "Zorelo/shell/ConfigSyncReg.h"
#include "common/SharedMemory.h"
#include "platform/registry/Registry.h"
#include "records/SettingsBlock.h"
#include "resource_ids/SyncIds.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing_support::ChildProcess;
using testing_support::readFile;

// A program that waits on for its dialog or box does not end at all; this
// only bounds how long a busy machine may take to end one that does.
constexpr auto kOrderlyEnd = 20s;
// A log-out or a script's kill, and a closed terminal or a session's end.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};
constexpr const char* kLogClosed = "Elapsed time since <Start of <";

std::string inOrder(int signal) {
    return "Signal " + std::to_string(signal) + ": the program ends in order";
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds patience = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// Some window whose title begins with the text is shown on the display.
bool windowShows(const std::string& title) {
    return std::ranges::any_of(desktop_testing::shownWindowsBottomToTop(), [&](const auto& window) {
        return window.title.startsWith(QString::fromStdString(title));
    });
}

class ProgramEnd : public testing::Test {
protected:
    ProgramEnd() {
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(m_root.file(folder));
        std::filesystem::permissions(m_root.file("run"), std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", m_root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", m_root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_root.file("run").c_str(), 1);
    }
    ~ProgramEnd() override {
        m_syncMemory.reset();
        platform::registry::closeAllConnections();
    }

    // The journey program installed under the test's folder, or a folder that is gone.
    void installJourneyProgram(const std::string& root, const std::vector<std::string>& serials) {
        ASSERT_EQ(
            CRegKey::SetValue(HKEY_LOCAL_MACHINE, kLodrunKey, (root + "/Lodrun/Lodrun").c_str(), nullptr), 0);
        if (serials.empty())
            return;
        const UserMdbPath found = GetUserMDBPath(kLodrunKey);
        ASSERT_TRUE(found.found);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(found.path.c_str(), &db), SQLITE_OK);
        for (const std::string& serial : serials)
            EXPECT_EQ(sqlite3_exec(db, ("INSERT INTO Devices(SerialNumber) VALUES('" + serial + "')").c_str(),
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        sqlite3_close(db);
        platform::registry::closeAllConnections();
    }

    // The sync program's values for a connected second-generation unit.
    void publishUnit() {
        m_syncMemory = std::make_unique<CSharedMemory>("SyncMemory", 8120);
        SettingsMessage message{};
        message[12] = 50;
        m_published = MakeSettingsAnswer(message);
        ASSERT_TRUE(m_syncMemory->AddValue("CommandData", 1024, nullptr));
        ASSERT_TRUE(m_syncMemory->AddDwordValue("SettingsAreValid", 1));
        ASSERT_TRUE(m_syncMemory->AddDwordValue("DEVICE", 0));
        ASSERT_TRUE(m_syncMemory->AddValue("TorvaIISettings", 1028, m_published.data()));
    }

    static void configureSettingsProgram() {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, kQuorlanKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
                  platform::ERROR_SUCCESS);
        (void)key.SetValue(DWORD{0}, "Mode");
        (void)key.SetValue("eng", "Lang");
        key.Close();
        platform::registry::closeAllConnections();
    }

    static void configureSyncProgram() {
        CRegKey key;
        ASSERT_EQ(
            key.Create(HKEY_LOCAL_MACHINE, kSyncSettingsKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
            platform::ERROR_SUCCESS);
        (void)key.SetValue("", "WiseLang");
        (void)key.SetValue("127.0.0.1", "sin_addr");
        (void)key.SetValue(DWORD{9}, "sin_port");
        (void)key.SetValue("eng", "Lang");
        key.Close();
        platform::registry::closeAllConnections();
    }

    // The signal once the window shows: the program's exit code, or -2 when it still ran after kOrderlyEnd.
    static int endWhenShown(ChildProcess& program, const std::string& title, int signal) {
        EXPECT_TRUE(waitFor([&] { return windowShows(title); })) << title;
        program.signal(signal);
        return program.waitFor(kOrderlyEnd).value_or(-2);
    }

    [[nodiscard]] std::string dataFile(const std::string& name) const {
        return readFile(m_root.file("data/" + name));
    }

    testing_support::TempFolder m_root;
    std::unique_ptr<CSharedMemory> m_syncMemory;
    SettingsAnswer m_published{};
};

TEST_F(ProgramEnd, TheJourneyProgramsSerialDialog) {
    installJourneyProgram(m_root.path(), {"C00100001", "C00100002"});
    for (const int signal : kEndingSignals) {
        ChildProcess program(LODRUN_PROGRAM, {});
        EXPECT_EQ(endWhenShown(program, "Select serial number", signal), 0) << signal;
        const std::string log = dataFile("lodrun_applog.txt");
        EXPECT_THAT(log, HasSubstr(inOrder(signal)));
        EXPECT_THAT(log, HasSubstr(kLogClosed)) << signal;
    }
}

// The window of the one device: its settings are saved at the end.
TEST_F(ProgramEnd, TheJourneyProgramsWindow) {
    installJourneyProgram(m_root.path(), {"C00100001"});
    for (const int signal : kEndingSignals) {
        CRegKey key;
        ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kLodrunKey, KEY_ALL_ACCESS), 0);
        (void)key.DeleteValue("S");
        key.Close();
        platform::registry::closeAllConnections();
        ChildProcess program(LODRUN_PROGRAM, {});
        EXPECT_EQ(endWhenShown(program, "Corvantis Journeys - C00100001", signal), 0) << signal;
        const std::string log = dataFile("lodrun_applog.txt");
        EXPECT_THAT(log, HasSubstr(inOrder(signal)));
        EXPECT_THAT(log, HasSubstr(kLogClosed)) << signal;
        std::string saved;
        ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kLodrunKey, KEY_READ), 0);
        EXPECT_EQ(key.QueryValue(saved, "S"), 0) << signal;
        EXPECT_EQ(saved, "C00100001");
        key.Close();
        platform::registry::closeAllConnections();
    }
}

// A tree moved away leaves the key naming a folder that is gone: the
// program says so in a box and its log, and the box ends in order too.
TEST_F(ProgramEnd, TheJourneyProgramsBoxOfAMissingInstallation) {
    installJourneyProgram(m_root.file("moved"), {});
    for (const int signal : kEndingSignals) {
        ChildProcess program(LODRUN_PROGRAM, {});
        EXPECT_EQ(endWhenShown(program, "Corvantis Journeys", signal), 1) << signal;
        const std::string log = dataFile("lodrun_applog.txt");
        EXPECT_THAT(log, HasSubstr("The journey program's installation folder was not found:\r\n\r\n" +
                                   m_root.file("moved")));
        EXPECT_THAT(log, HasSubstr(inOrder(signal)));
        EXPECT_THAT(log, HasSubstr(kLogClosed)) << signal;
    }
}

// The sync program's orderly end: the device thread is ended and its instance values are gone.
TEST_F(ProgramEnd, TheSyncProgramsBox) {
    configureSyncProgram();
    const std::string poster = testing_support::helperProgram("post-window-command");
    for (const int signal : kEndingSignals) {
        ChildProcess program(ZORELO_PROGRAM, {});
        ASSERT_TRUE(waitFor([&] {
            return ChildProcess(poster, {"TorvaSyncHWND", std::to_string(saplow::ids::ID_MILEAGE_MANAGER)})
                       .wait() == 0;
        }));
        EXPECT_EQ(endWhenShown(program, "Corvantis Sync", signal), 0) << signal;
        const std::string log = dataFile("Corvantis/Zorelo.err");
        EXPECT_THAT(log, HasSubstr(inOrder(signal)));
        EXPECT_THAT(log, HasSubstr("Shutting down")) << signal;
        CSharedMemory block("SyncMemory", 8120);
        EXPECT_FALSE(block.ExistValue("TorvaSyncInstance")) << signal;
    }
}

TEST_F(ProgramEnd, TheSettingsProgramsSheetAndBox) {
    configureSettingsProgram();
    struct Case {
        bool syncProgramRuns;
        const char* title;
        int exitCode; // the box tells a start that failed
    };
    for (const int signal : kEndingSignals)
        for (const Case& c : {Case{true, "Device settings", 0}, Case{false, "Quorlan", 1}}) {
            if (c.syncProgramRuns)
                publishUnit();
            ChildProcess program(QUORLAN_PROGRAM, {});
            EXPECT_EQ(endWhenShown(program, c.title, signal), c.exitCode) << c.title << " " << signal;
            const std::string log = dataFile("Corvantis/quorlan_applog.txt");
            EXPECT_THAT(log, HasSubstr(inOrder(signal))) << c.title;
            EXPECT_THAT(log, HasSubstr(kLogClosed)) << c.title << " " << signal;
            // Closed as cancelled: nothing is handed back to the sync program.
            if (c.syncProgramRuns) {
                SettingsAnswer stored{};
                DWORD length = static_cast<DWORD>(stored.size());
                ASSERT_TRUE(m_syncMemory->GetValue("TorvaIISettings", stored.data(), length));
                EXPECT_EQ(stored, m_published);
            }
            m_syncMemory.reset();
        }
}

// A fault before the log exists is told all the same, in the reporter's
// box; at a log-out the program ends at once, and its box with it.
TEST_F(ProgramEnd, TheSettingsProgramsFaultBeforeItsLog) {
    configureSettingsProgram();
    // A file where the data folder should be: no log can be made.
    testing_support::writeFile(m_root.file("not-a-folder"), "");
    setenv("XDG_DATA_HOME", m_root.file("not-a-folder").c_str(), 1);
    ChildProcess program(QUORLAN_PROGRAM, {});
    ASSERT_TRUE(waitFor([] { return windowShows("Quorlan"); }));
    program.signal(SIGSEGV);
    pid_t reporter = 0;
    ASSERT_TRUE(waitFor([&] {
        reporter = testing_support::childWithArgument(program.pid(), "--report-fault");
        return reporter != 0;
    }));
    EXPECT_TRUE(testing_support::endsWithItsChild(program, reporter, SIGTERM, 20s));
}

} // namespace
