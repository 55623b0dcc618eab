// The sync program run in the test's process, offscreen: its configuration in
// a registry of the test's own, the simulated device on a pseudo-terminal
// named by CORVANTIS_PORTS, the simulated server on loopback. Commands come
// in as other programs send them: WM_COMMAND posted to the main window.

#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"
#include "Zorelo/ConfigSyncReg.h"
#include "Zorelo/DeviceChangeClassification.h"
#include "Zorelo/TorvaSyncApp.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "common/SharedMemory.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBoxes.h"
#include "sim/device/PtyDevice.h"
#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing_support::readFile;

constexpr DWORD kSyncMemorySize = 8120;
constexpr UINT kDownload = 33009;
constexpr auto kPatience = 60s;

struct DeviceChangeCase {
    const char* vendor;
    const char* product;
    const char* description;
    bool makers;
    DWORD usbType;
};

TEST(DeviceChangeClassification, TheMakersIdsAndTheDescriptionDecide) {
    const DeviceChangeCase cases[] = {
        {"0403", "6001", "USB Serial Port (COM5)", true, USB_TYPE_SERIALCONVERTER},
        {"0403", "fb60", "Corvantis HighSpeed USB Device", true, USB_TYPE_HIGHSPEED},
        {"0403", "fb60", "Corvantis USB Serial Port", true, USB_TYPE_HIGHSPEED},
        {"0403", "6001", "USB Serial Converter", true, USB_TYPE_SERIALCONVERTER},
        {"0403", "6001", "Some other adapter", true, USB_TYPE_NONE},
        {"067b", "2303", "USB Serial Port", false, USB_TYPE_NONE},
        {"0403", "6010", "USB Serial Port", false, USB_TYPE_NONE},
    };
    for (const DeviceChangeCase& c : cases) {
        const DeviceChangeClass found = ClassifyDeviceChange(c.vendor, c.product, c.description);
        EXPECT_EQ(found.makersDevice, c.makers) << c.vendor << ":" << c.product;
        EXPECT_EQ(found.usbType, c.usbType) << c.description;
    }
}

class SyncProgramTest : public testing::Test {
protected:
    SyncProgramTest() {
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(m_root.file(folder));
        std::filesystem::permissions(m_root.file("run"), std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", m_root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", m_root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_root.file("run").c_str(), 1);
    }

    ~SyncProgramTest() override {
        m_program.reset();
        platform::registry::closeAllConnections();
        unsetenv("CORVANTIS_PORTS");
    }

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
        if (script)
            options.script = std::get<sim::ServerScript>(sim::parseServerScript(script));
        options.dialogue.afterSynchronise = m_update->hook();
        std::string error;
        m_server = sim::SyncServer::start(options, error);
        ASSERT_TRUE(m_server) << error;
        configure(m_server->port());
    }

    // What an installer leaves in the settings key.
    static void configure(DWORD port) {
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

    void startProgram() {
        m_program = std::make_unique<CTorvaSyncApp>();
        ASSERT_EQ(m_program->InitInstance({}), StartOutcome::Run) << log();
    }

    [[nodiscard]] std::string log() const {
        return m_program && m_program->GetUtilities() ? readFile(m_program->GetUtilities()->GetLogFileName())
                                                      : "";
    }

    [[nodiscard]] bool waitForLog(const std::string& text, int occurrences = 1,
                                  std::chrono::milliseconds timeout = kPatience) {
        return QTest::qWaitFor(
            [&] {
                const std::string written = log();
                int seen = 0;
                for (auto at = written.find(text); at != std::string::npos; at = written.find(text, at + 1))
                    ++seen;
                return seen >= occurrences;
            },
            static_cast<int>(timeout.count()));
    }

    // The results the dialog took, in order.
    [[nodiscard]] std::vector<int> sessionResults() const {
        const std::string written = log();
        const std::regex result("nSynchronised = (-?[0-9]+)");
        std::vector<int> results;
        for (auto it = std::sregex_iterator(written.begin(), written.end(), result);
             it != std::sregex_iterator(); ++it)
            results.push_back(std::stoi((*it)[1]));
        return results;
    }

    void post(UINT command) {
        ASSERT_TRUE(platform::PostMessage(m_program->GetMainWindow(), platform::WM_COMMAND, command, 0));
    }

    void connectAndDownload() {
        ASSERT_TRUE(waitForLog("Connected: ")) << log();
        post(kDownload);
    }

    testing_support::TempFolder m_root;
    std::vector<std::string> m_boxes;
    platform::ui::MessageBoxHandler m_boxHandler{[this](const std::string& text, UINT) {
        m_boxes.push_back(text);
        return IDOK;
    }};
    std::unique_ptr<sim::PtyDevice> m_device;
    std::unique_ptr<sim::ScriptedUpdate> m_update;
    std::unique_ptr<sim::SyncServer> m_server;
    std::unique_ptr<CTorvaSyncApp> m_program;
};

TEST_F(SyncProgramTest, ADownloadUpdatesTheDeviceAndRefusesASecondSession) {
    startDevice();
    startServer();
    startProgram();
    connectAndDownload();
    post(kDownload);

    ASSERT_TRUE(waitForLog("nSynchronised = ")) << log();
    EXPECT_EQ(sessionResults(), std::vector<int>{1});
    EXPECT_THAT(log(), HasSubstr("OnSynchronise: refused: a Download is under way"));
    ASSERT_TRUE(m_server->waitForSessions(1, 10s));
    EXPECT_TRUE(m_server->sessions().front().completed);
    EXPECT_EQ(m_server->sessions().size(), 1u);
    EXPECT_EQ(m_device->content().locations.size(), m_update->locations().size());
    EXPECT_THAT(m_boxes, testing::Contains(HasSubstr("Download complete")));
}

TEST_F(SyncProgramTest, AServerThatIsNotThereEndsTheSessionAsNoConnection) {
    startDevice();
    configure(1); // nobody listens there
    startProgram();
    connectAndDownload();
    ASSERT_TRUE(waitForLog("nSynchronised = ")) << log();
    EXPECT_EQ(sessionResults(), std::vector<int>{3});
}

TEST_F(SyncProgramTest, AnUpdateCutShortIsAnErrorShownToTheUser) {
    startDevice();
    startServer(nullptr, sim::UpdateEnding::Close);
    startProgram();
    connectAndDownload();
    ASSERT_TRUE(waitForLog("nSynchronised = ")) << log();
    EXPECT_EQ(sessionResults(), std::vector<int>{-1});
    EXPECT_FALSE(m_boxes.empty());
}

TEST_F(SyncProgramTest, TheServersWizardRequestRestartsTheDownloadOnceAfterTheWizard) {
    startDevice();
    startServer("LOC\nSER\nWIZ\n");
    startProgram();
    // The wizard comes up before the second session, in a loop of its own; the owner leaves it.
    int wizards = 0;
    QTimer owner;
    QObject::connect(&owner, &QTimer::timeout, [&] {
        if (auto* wizard = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++wizards;
            wizard->done(IDCANCEL);
        }
    });
    owner.start(100);
    connectAndDownload();

    ASSERT_TRUE(waitForLog("nSynchronised = ", 2)) << log();
    EXPECT_EQ(sessionResults(), (std::vector<int>{2, 2}));
    ASSERT_TRUE(m_server->waitForSessions(2, 10s));
    EXPECT_FALSE(waitForLog("nSynchronised = ", 3, 3s)) << "restarted only once";
    EXPECT_EQ(wizards, 1);
}

// Stops with a guard: a program that does not stop fails the test instead of hanging it.
int runUntilStopped(std::chrono::milliseconds bound) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(bound);
    return QApplication::exec();
}

TEST_F(SyncProgramTest, AStopRequestThroughSharedMemoryEndsTheProgramWithinFiveSeconds) {
    startDevice();
    startServer();
    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    {
        CSharedMemory block("SyncMemory", kSyncMemorySize);
        (void)block.AddDwordValue("S", 0);
        ASSERT_TRUE(block.InterlockedIncrement("S"));
    }
    EXPECT_EQ(runUntilStopped(5s), 0) << log();
    EXPECT_THAT(log(), HasSubstr("Shutting down"));
    CSharedMemory block("SyncMemory", kSyncMemorySize);
    EXPECT_FALSE(block.ExistValue("TorvaSyncInstance"));
    EXPECT_FALSE(block.ExistValue("TorvaSyncHWND"));
}

TEST_F(SyncProgramTest, TheStopSwitchOfASecondProgramEndsTheFirst) {
    startDevice();
    startServer();
    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/T"});
    EXPECT_EQ(runUntilStopped(5s), 0) << log();
    EXPECT_EQ(stopper.wait(), 0);
}

TEST_F(SyncProgramTest, ASecondProgramEndsAtOnceAndLeavesTheFirstRunning) {
    startDevice();
    startServer();
    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    testing_support::ChildProcess second(ZORELO_PROGRAM, {});
    EXPECT_EQ(second.wait(), 0);
    CSharedMemory block("SyncMemory", kSyncMemorySize);
    EXPECT_EQ(platform::windowHandle(block.GetDwordValue("TorvaSyncHWND", 0)), m_program->GetMainWindow());
}

} // namespace
