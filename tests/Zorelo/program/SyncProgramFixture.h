/*
 * Gives a test a private world and drives the program inside it. The constructor builds a
 * temporary folder tree and points the XDG variables at it, so the program in this process and
 * child programs that inherit the environment share one tree. A test then sets up the device and
 * the server, or only the settings, before it starts the program. After that it posts messages and
 * judges the outcome mainly by polling the log, and those waits also run the event loop that the
 * program's own messages need.
 */
#pragma once
// The sync program run in the test's process: its configuration in a
// registry of the test's own, the simulated device on a pseudo-terminal
// named by CORVANTIS_PORTS, the simulated server on loopback. Commands come
// in as other programs send them: WM_COMMAND posted to the main window.

#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"
#include "Zorelo/program/TorvaSyncApp.h"
#include "Zorelo/shell/ConfigSyncReg.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SyncIds.h"
#include "sim/device/PtyDevice.h"
#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"
#include "tests/support/Patience.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextCount.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace sync_program_testing {

using namespace std::chrono_literals;
using testing_support::readFile;

using testing_support::kPatience;

class SyncProgramTest : public testing::Test {
protected:
    // The variables are set here and not in SetUp because derived fixtures compute log and folder
    // paths in their member initialisers, which run right after this constructor.
    SyncProgramTest() {
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(m_root.file(folder));
        // The mode is replaced, not added to, so the folder ends at 0700 whatever the umask left,
        // as a runtime folder must be.
        std::filesystem::permissions(m_root.file("run"), std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", m_root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", m_root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_root.file("run").c_str(), 1);
    }

    // The program goes first, while the server, the device and the box handler still exist. The
    // registry's connections close before m_root, a member, is destroyed after this body. The
    // ports variable is cleared so that a later test without a device does not inherit a dead
    // terminal's path.
    ~SyncProgramTest() override {
        m_program.reset();
        platform::registry::closeAllConnections();
        unsetenv("CORVANTIS_PORTS");
    }

    // A failed ASSERT in this and the other void helpers leaves only the helper; the calling test
    // runs on.
    void startDevice() {
        std::string error;
        m_device = sim::PtyDevice::start(sim::DeviceOptions{}, error);
        ASSERT_TRUE(m_device) << error;
        setenv("CORVANTIS_PORTS", (m_device->slavePath() + "=USB Serial Port").c_str(), 1);
    }

    void startServer(const char* script = nullptr, sim::UpdateEnding ending = sim::UpdateEnding::EndFrame) {
        sim::UpdateOptions update;
        update.batches = 1;
        update.ending = ending;
        m_update = std::make_unique<sim::ScriptedUpdate>(update);
        sim::ServerOptions options;
        // A script that does not parse makes std::get throw, which fails the test; a null one
        // keeps the default script of the options.
        if (script)
            options.script = std::get<sim::ServerScript>(sim::parseServerScript(script));
        options.dialogue.afterSynchronise = m_update->hook();
        std::string error;
        m_server = sim::SyncServer::start(options, error);
        ASSERT_TRUE(m_server) << error;
        // The port is known only once the server has started, so the settings are written last.
        configure(m_server->port());
    }

    // What an installer leaves in the settings key.
    static void configure(DWORD port) {
        // SetValue takes the value first and the name second. Its results are dropped, so only a
        // failed Create fails the test.
        CRegKey key;
        ASSERT_EQ(
            key.Create(HKEY_LOCAL_MACHINE, kSyncSettingsKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
            platform::ERROR_SUCCESS);
        (void)key.SetValue("", "WiseLang");
        (void)key.SetValue(DWORD{1}, "Timeout");
        (void)key.SetValue(DWORD{20}, "InternetTimeout");
        (void)key.SetValue("127.0.0.1", "sin_addr");
        (void)key.SetValue(port, "sin_port");
        (void)key.SetValue("eng", "Lang");
    }

    // No loop is left running on return: posted messages are handled only while a test waits or
    // runs the loop itself.
    void startProgram() {
        m_program = std::make_unique<CTorvaSyncApp>();
        ASSERT_EQ(m_program->InitInstance({}), StartOutcome::Run) << log();
    }

    // Empty until startProgram has made the program, so tests that run it as a child process read
    // the log file by its path.
    [[nodiscard]] std::string log() const {
        return m_program && m_program->GetUtilities() ? readFile(m_program->GetUtilities()->GetLogFileName())
                                                      : "";
    }

    // Counts over the whole log, old lines included. To await a new line, pass the present count
    // plus one: with one "Connected: " logged, 2 waits for the next.
    [[nodiscard]] bool waitForLog(const std::string& text, int occurrences = 1,
                                  std::chrono::milliseconds timeout = kPatience) {
        return QTest::qWaitFor([&] { return count(text) >= occurrences; }, static_cast<int>(timeout.count()));
    }

    // The results the dialog took, in order.
    [[nodiscard]] std::vector<int> sessionResults() const {
        const std::string written = log();
        const std::regex result("nSynchronised = (-?[0-9]+)");
        std::vector<int> results;
        // The matches point into the searched string, so it is kept in a local that outlives the
        // loop.
        for (auto it = std::sregex_iterator(written.begin(), written.end(), result);
             it != std::sregex_iterator(); ++it)
            results.push_back(std::stoi((*it)[1]));
        return results;
    }

    // Only queues the command; its effect has to be awaited, for instance through waitForLog.
    void post(UINT command) {
        ASSERT_TRUE(platform::PostMessage(m_program->GetMainWindow(), platform::WM_COMMAND, command, 0));
    }

    void postMessage(UINT message, WPARAM wParam = 0) {
        ASSERT_TRUE(platform::PostMessage(m_program->GetMainWindow(), message, wParam, 0));
    }

    [[nodiscard]] int count(const std::string& text) const {
        return static_cast<int>(testing_support::occurrences(log(), text));
    }

    // A sibling program's key: its path as the default value, English in "Lang".
    static void registerProgram(const char* key, const std::string& path) {
        CRegKey program;
        ASSERT_EQ(program.Create(HKEY_LOCAL_MACHINE, key, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
                  platform::ERROR_SUCCESS);
        (void)program.SetValue(path, nullptr);
        (void)program.SetValue("eng", "Lang");
    }

    static void removeJourneyProgramKey() {
        CRegKey suite;
        if (suite.Open(HKEY_LOCAL_MACHINE, "Software\\Corvantis", KEY_ALL_ACCESS) == platform::ERROR_SUCCESS)
            (void)suite.RecurseDeleteKey("Lodrun");
    }

    // A missing key gives an empty string, so a comparison with a language code fails instead of
    // the call.
    [[nodiscard]] static std::string languageOf(const char* key) {
        CRegKey program;
        std::string language;
        if (program.Open(HKEY_LOCAL_MACHINE, key, KEY_READ) == platform::ERROR_SUCCESS)
            (void)program.QueryValue(language, "Lang");
        return language;
    }

    // A stand-in for a sibling program: it leaves a file behind when it runs.
    [[nodiscard]] std::string standIn(const char* name) const {
        const std::string path = m_root.file(name);
        // The name may hold a folder, as "Lodrun/Lodrun" does.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The shell's $0 is the script's own path, so the mark is that path plus ".ran", the file
        // that ran() looks for.
        testing_support::writeFile(path, "#!/bin/sh\ntouch \"$0.ran\"\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    // The user's private folder of named objects, made as a program makes it.
    [[nodiscard]] std::string makeObjectFolder() const {
        const std::string folder = m_root.file("run/corvantis");
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        return folder;
    }

    [[nodiscard]] static bool ran(const std::string& standInPath) {
        return QTest::qWaitFor([&] { return std::filesystem::exists(standInPath + ".ran"); }, 10000);
    }

    void connectAndDownload() {
        ASSERT_TRUE(waitForLog("Connected: ")) << log();
        post(saplow::ids::ID_DOWNLOAD);
    }

    testing_support::TempFolder m_root;
    // Declared before the handler that appends to it, so it outlives it.
    std::vector<std::string> m_boxes;
    platform::ui::MessageBoxHandler m_boxHandler{[this](const std::string& text, UINT) {
        m_boxes.push_back(text);
        return IDOK;
    }};
    // Members die in reverse order: the server stops before the update whose hook it was given.
    std::unique_ptr<sim::PtyDevice> m_device;
    std::unique_ptr<sim::ScriptedUpdate> m_update;
    std::unique_ptr<sim::SyncServer> m_server;
    std::unique_ptr<CTorvaSyncApp> m_program;
};

} // namespace sync_program_testing
