// The sync program run in the test's process, offscreen: its configuration in
// a registry of the test's own, the simulated device on a pseudo-terminal
// named by CORVANTIS_PORTS, the simulated server on loopback. Commands come
// in as other programs send them: WM_COMMAND posted to the main window.

#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/program/DeviceChangeClassification.h"
#include "Zorelo/program/TorvaSyncApp.h"
#include "Zorelo/program/TorvaSyncDlg.h"
#include "Zorelo/shell/ConfigSyncReg.h"
#include "Zorelo/shell/StopRequest.h"
#include "Zorelo/shell/SyncInstance.h"
#include "common/SharedMemory.h"
#include "common/SharedMemorySignals.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/fs/Folders.h"
#include "platform/localdb/LocalDatabase.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/registry/Registry.h"
#include "platform/sync/NamedLock.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SyncIds.h"
#include "sim/device/PtyDevice.h"
#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"
#include "tests/Zorelo/program/SyncProgramFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PlantedLockLink.h"
#include "tests/support/SeccompFilter.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace saplow::ids;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;
using testing_support::kPatience;
using testing_support::readFile;

constexpr DWORD kSyncMemorySize = 8120;
constexpr const char* kSettingsProgramKey = "Software\\Corvantis\\Quorlan";
constexpr const char* kJourneyProgramKey = "Software\\Corvantis\\Lodrun";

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

// The installed udev rule opens the ports of exactly the devices the program
// takes for the maker's, to the seat's user, and keeps ModemManager off them.
TEST(DeviceUdevRule, CoversTheDevicesTheProgramTakesForTheMakers) {
    const std::string rule = readFile(DEVICE_UDEV_RULE);
    const std::regex ids(R"re(ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f|]+)")re");
    std::vector<std::string> covered;
    for (auto it = std::sregex_iterator(rule.begin(), rule.end(), ids); it != std::sregex_iterator(); ++it) {
        std::stringstream products((*it)[2].str());
        for (std::string product; std::getline(products, product, '|');) {
            EXPECT_TRUE(ClassifyDeviceChange((*it)[1].str(), product, "USB Serial Port").makersDevice)
                << product;
            covered.push_back((*it)[1].str() + ":" + product);
        }
    }
    EXPECT_THAT(covered, testing::IsSupersetOf({"0403:fb60", "0403:6001"}));
    EXPECT_THAT(rule, HasSubstr("TAG+=\"uaccess\""));
    EXPECT_THAT(rule, HasSubstr("ENV{ID_MM_DEVICE_IGNORE}=\"1\""));
}

using sync_program_testing::SyncProgramTest;

TEST_F(SyncProgramTest, ADownloadUpdatesTheDeviceAndRefusesASecondSession) {
    startDevice();
    startServer();
    startProgram();
    connectAndDownload();
    post(ID_DOWNLOAD);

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

// The wizard comes up before the restarted session, in a loop of its own, where
// the user's and other programs' commands still arrive: the owner sends some,
// then leaves the wizard without finishing it.
class WizardOwner {
public:
    explicit WizardOwner(std::function<void()> whileShown = {}) : m_whileShown(std::move(whileShown)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* wizard = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            // A wizard seen for the first time, also one opened inside another, counts.
            if (wizard != m_shown) {
                m_shown = wizard;
                ++m_wizards;
                if (m_whileShown)
                    m_whileShown();
                return;
            }
            m_shown = nullptr;
            wizard->done(IDCANCEL);
        });
        m_timer.start(200);
    }
    [[nodiscard]] int wizards() const { return m_wizards; }

private:
    std::function<void()> m_whileShown;
    QTimer m_timer;
    const QDialog* m_shown = nullptr;
    int m_wizards = 0;
};

TEST_F(SyncProgramTest, TheServersWizardRequestRestartsTheDownloadOnceAfterTheWizard) {
    startDevice();
    startServer("LOC\nSER\nWIZ\n");
    startProgram();
    const WizardOwner owner([this] {
        post(ID_DOWNLOAD);
        post(ID_MILEAGE_MANAGER);
        postMessage(WM_GET_MILEAGE);
    });
    connectAndDownload();

    ASSERT_TRUE(waitForLog("nSynchronised = ", 2)) << log();
    EXPECT_EQ(sessionResults(), (std::vector<int>{2, 2}));
    ASSERT_TRUE(m_server->waitForSessions(2, 10s));
    EXPECT_FALSE(waitForLog("nSynchronised = ", 3, 3s)) << "restarted only once";
    EXPECT_EQ(owner.wizards(), 1);
    EXPECT_EQ(m_server->sessions().size(), 2u);
    EXPECT_THAT(log(), HasSubstr("OnSynchronise: refused: a Download is under way"));
    EXPECT_THAT(log(), HasSubstr("OnMileageManager: refused while a transfer runs"));
    EXPECT_THAT(log(), HasSubstr("OnGetMileage: refused while a transfer runs"));
    EXPECT_THAT(m_boxes, testing::Contains(HasSubstr("The registration was not completed")));
}

// The restarted session is served by a server that no longer asks for the
// wizard: its result 1 ends the wizard's business, so the next Download asks nothing.
TEST_F(SyncProgramTest, ARestartedSessionThatEndsWellClearsTheWizardRequest) {
    startDevice();
    startServer("LOC\nSER\nWIZ\n");
    const std::uint16_t port = m_server->port();
    startProgram();
    const WizardOwner owner([&] {
        m_server.reset();
        sim::ServerOptions options;
        options.port = port;
        options.dialogue.afterSynchronise = m_update->hook();
        std::string error;
        m_server = sim::SyncServer::start(options, error);
        ASSERT_TRUE(m_server) << error;
    });
    connectAndDownload();
    ASSERT_TRUE(waitForLog("nSynchronised = ", 2)) << log();
    EXPECT_EQ(sessionResults(), (std::vector<int>{2, 1}));

    // The device comes back once the session's end is handled.
    ASSERT_TRUE(waitForLog("Connected: ", count("Connected: ") + 1)) << log();
    post(ID_DOWNLOAD);
    ASSERT_TRUE(waitForLog("nSynchronised = ", 3)) << log();
    EXPECT_EQ(sessionResults(), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(owner.wizards(), 1);
}

using CommandStates = std::map<UINT, bool>;

// Whether each command of a menu is enabled, by command id.
CommandStates commandStates(const QWidget* menu) {
    CommandStates states;
    if (menu)
        for (const QAction* action : menu->findChildren<QAction*>())
            if (const auto id = platform::ui::commandId(action))
                states[*id] = action->isEnabled();
    return states;
}

// The notification icon's menu: the one menu that belongs to no window.
const QWidget* trayMenu() {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<const QMenu*>(widget) && !widget->parentWidget())
            return widget;
    return nullptr;
}

// The device as the link leaves it: its type, the "DEVICE" value, and the
// interface enabled (or disabled when there is none).
struct MenuCase {
    const char* name;
    DWORD device;
    bool journeyProgram;
    CommandStates dialogMenu; // the commands whose state the case decides
    CommandStates iconMenu;   // the resource's items, all enabled whatever the device
};

// A device found without an arrival event ends "no device event yet" for
// the USB types of the maker's devices only, and never undoes a removal.
TEST_F(SyncProgramTest, AFoundDeviceEndsNoDeviceEventYetForTheMakersUsbTypes) {
    startProgram();
    struct Case {
        DWORD usbType;
        LONG before;
        LONG after;
    };
    const Case cases[] = {
        {USB_TYPE_HIGHSPEED, -1, 0},      {USB_TYPE_SERIALCONVERTER, -1, 0},
        {USB_TYPE_NONE, -1, -1},          {3, -1, -1},
        {USB_TYPE_SERIALCONVERTER, 1, 1}, {USB_TYPE_HIGHSPEED, 0, 0},
    };
    for (const Case& c : cases) {
        g_cRemovals = c.before;
        const int logged = count("[DLG  ] DeviceFound");
        m_program->GetMainDialog()->DeviceFound(c.usbType);
        EXPECT_EQ(g_cRemovals, c.after) << "type " << c.usbType << " from " << c.before;
        EXPECT_EQ(count("[DLG  ] DeviceFound"), logged + 1);
    }
}

TEST_F(SyncProgramTest, TheMenusFollowTheDeviceAndTheJourneyProgram) {
    startProgram();
    // Start-up named the file the menus come from.
    EXPECT_THAT(log(), testing::ContainsRegex("loaded resources in <[^>]*/libSaplow\\.so>"));
    EXPECT_THAT(log(), testing::ContainsRegex("Resource file is <[^>]*/libSaplow\\.so>"));
    const MenuCase cases[] = {
        {"no device",
         0xFFFFFFFF,
         true,
         {{ID_DOWNLOAD, false},
          {ID_UPDATE_REGISTRATION, false},
          {ID_DEVICE_SETTINGS, false},
          {ID_MILEAGE_MANAGER, false},
          {ID_EXIT, true},
          {ID_SELECT_LANGUAGE, true},
          {ID_ABOUT, true},
          {ID_SHOW, true},
          {ID_HIDE, false}},
         {{ID_DOWNLOAD, true}, {ID_SHOW, true}, {ID_HIDE, true}, {ID_EXIT, true}}},
        {"type 6",
         6,
         true,
         {{ID_DOWNLOAD, true},
          {ID_UPDATE_REGISTRATION, true},
          {ID_DEVICE_SETTINGS, false},
          {ID_MILEAGE_MANAGER, false}},
         {{ID_DOWNLOAD, true}}},
        {"type 0 without the journey program",
         0,
         false,
         {{ID_DOWNLOAD, true},
          {ID_UPDATE_REGISTRATION, true},
          {ID_DEVICE_SETTINGS, true},
          {ID_MILEAGE_MANAGER, false}},
         {{ID_DOWNLOAD, true}}},
        {"type 0 with the journey program",
         0,
         true,
         {{ID_DOWNLOAD, true},
          {ID_UPDATE_REGISTRATION, true},
          {ID_DEVICE_SETTINGS, true},
          {ID_MILEAGE_MANAGER, true}},
         {{ID_DOWNLOAD, true}}},
    };
    CSharedMemory block("SyncMemory", kSyncMemorySize);
    for (const MenuCase& c : cases) {
        if (c.journeyProgram)
            registerProgram(kJourneyProgramKey, "/opt/Corvantis/Lodrun/Lodrun");
        else
            removeJourneyProgramKey();
        g_dwDevice = c.device;
        const bool connected = c.device != 0xFFFFFFFF;
        const std::string handled = connected ? "Connected: " : "Disconnecting";
        const int before = count(handled);
        if (connected) {
            if (!block.SetDwordValue("DEVICE", c.device)) {
                ASSERT_TRUE(block.AddDwordValue("DEVICE", c.device));
            }
            postMessage(WM_ENABLE_INTERFACE);
        } else {
            postMessage(WM_DISABLE_INTERFACE);
        }
        ASSERT_TRUE(waitForLog(handled, before + 1)) << c.name;
        const CommandStates dialogMenu = commandStates(m_program->GetMainDialog()->GetMenu());
        const CommandStates iconMenu = commandStates(trayMenu());
        for (const auto& [command, enabled] : c.dialogMenu)
            EXPECT_EQ(dialogMenu.at(command), enabled) << c.name << ": dialog menu, command " << command;
        for (const auto& [command, enabled] : c.iconMenu)
            EXPECT_EQ(iconMenu.at(command), enabled) << c.name << ": icon menu, command " << command;
    }
}

// The language command changes the configuration's language: the programs
// started afterwards get that one, not the one the program started with.
TEST_F(SyncProgramTest, ASettingsProgramStartedAfterALanguageChangeGetsTheNewLanguage) {
    startDevice();
    startServer();
    const std::string settingsProgram = standIn("Quorlan");
    registerProgram(kSettingsProgramKey, settingsProgram);
    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    ASSERT_TRUE(m_program->GetConfig()->SetLanguage(eLangGerman));
    post(ID_DEVICE_SETTINGS);
    EXPECT_TRUE(ran(settingsProgram)) << log();
    EXPECT_EQ(languageOf(kSettingsProgramKey), "deu");
    EXPECT_THAT(log(), HasSubstr("changing Quorlan lang from eng to deu"));
}

// The journey program holds the database while the points arrive: the store
// fails, the user is told, nothing of the earlier rows is lost, and the
// download still ends as every download ends.
TEST_F(SyncProgramTest, AMileageDownloadThatCannotBeStoredEndsInOrderAndKeepsTheEarlierRows) {
    startDevice();
    startServer();
    const std::string journeyProgram = standIn("Lodrun/Lodrun");
    registerProgram(kJourneyProgramKey, journeyProgram);
    const std::string database = m_root.file("UserData/Data.mdb");
    std::filesystem::create_directories(m_root.file("UserData"));
    ASSERT_TRUE(platform::localdb::LocalDatabase::create(database).ok());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &holder), SQLITE_OK);
    const auto rows = [holder] {
        sqlite3_stmt* query = nullptr;
        (void)sqlite3_prepare_v2(holder, "SELECT count(*) FROM Points", -1, &query, nullptr);
        const int found = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
        sqlite3_finalize(query);
        return found;
    };
    ASSERT_EQ(sqlite3_exec(holder,
                           "INSERT INTO Devices(SerialNumber) VALUES('old');"
                           "INSERT INTO Points(ID_Device, Latitude, Longitude, DateTime, StartOfJourney, "
                           "TrackFlag, JourneyType) VALUES(1, 51.5, -0.1, '2008-03-15 14:07:09', 1, 0, 0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    ASSERT_TRUE(m_program->GetConfig()->SetLanguage(eLangGerman));
    post(ID_MILEAGE_MANAGER);

    ASSERT_TRUE(waitForLog("LODRUN lang")) << log();
    EXPECT_TRUE(ran(journeyProgram));
    EXPECT_EQ(languageOf(kJourneyProgramKey), "deu") << "the configuration's language";
    EXPECT_THAT(m_boxes, testing::Contains(HasSubstr("database is locked")));
    CTorvaSyncDlg* dialog = m_program->GetMainDialog();
    EXPECT_FALSE(dialog->GetDlgItem(IDC_PROGRESS)->isVisible()) << "progress bar";
    EXPECT_TRUE(dialog->GetDlgItem(IDC_START)->isEnabled()) << "Download button";
    EXPECT_TRUE(commandStates(dialog->GetMenu()).at(ID_DOWNLOAD)) << "no mileage read pending";
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(rows(), 1);
    sqlite3_close(holder);
}

// An install whose UserData folder the user cannot make or write (a file
// stands in its place): the mileage command tells why and asks the device
// for nothing, so no transfer is left pending.
TEST_F(SyncProgramTest, AMileageDownloadWithNowhereToStoreIsToldAndAsksForNothing) {
    startDevice();
    startServer();
    const std::string journeyProgram = standIn("Lodrun/Lodrun");
    registerProgram(kJourneyProgramKey, journeyProgram);
    testing_support::writeFile(m_root.file("UserData"), "");
    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    post(ID_MILEAGE_MANAGER);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_boxes.empty(); }, 10000)) << log();
    EXPECT_THAT(m_boxes, testing::ElementsAre(testing::AllOf(
                             HasSubstr("The mileage log could not be downloaded."),
                             HasSubstr(m_root.file("UserData") +
                                       ": Cannot create a file when that file already exists."))));
    CTorvaSyncDlg* dialog = m_program->GetMainDialog();
    EXPECT_TRUE(dialog->GetDlgItem(IDC_START)->isEnabled()) << "Download button";
    EXPECT_TRUE(commandStates(dialog->GetMenu()).at(ID_DOWNLOAD)) << "no mileage read pending";
    EXPECT_FALSE(std::filesystem::exists(journeyProgram + ".ran"));
}

// Points that arrive when the database path no longer resolves are dropped:
// nothing is stored or started, and the button keeps the state it had.
TEST_F(SyncProgramTest, MileageArrivingWithoutADatabasePathLeavesTheButtonAsItWas) {
    startProgram();
    CTorvaSyncDlg* dialog = m_program->GetMainDialog();
    QWidget* button = dialog->GetDlgItem(IDC_START);
    for (const bool enabled : {false, true}) {
        m_boxes.clear();
        button->setEnabled(enabled);
        postMessage(WM_UPDATE_MILEAGE);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_boxes.empty(); }, 10000)) << log();
        EXPECT_THAT(m_boxes, testing::ElementsAre("failed open LODRUN registry"));
        EXPECT_EQ(button->isEnabled(), enabled);
    }
    EXPECT_THAT(log(), testing::Not(HasSubstr("LODRUN lang")));
}

// Stops with a guard: a program that does not stop fails the test instead of hanging it.
// Leaves the variables out of the environment while it lives, for the
// programs started meanwhile.
class EnvironmentWithout {
public:
    explicit EnvironmentWithout(std::vector<std::string> names) : m_names(std::move(names)) {
        for (const std::string& name : m_names) {
            if (const char* value = std::getenv(name.c_str()))
                m_saved.emplace(name, value);
            unsetenv(name.c_str());
        }
    }
    ~EnvironmentWithout() {
        for (const auto& [name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    EnvironmentWithout(const EnvironmentWithout&) = delete;
    EnvironmentWithout& operator=(const EnvironmentWithout&) = delete;

private:
    std::vector<std::string> m_names;
    std::map<std::string, std::string> m_saved;
};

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
    // The watcher's thread hands the exit's last step to the GUI thread.
    EXPECT_THAT(log(), HasSubstr("msg: WM_FINISH_EXIT (1124, 0x464)"));
    CSharedMemory block("SyncMemory", kSyncMemorySize);
    EXPECT_FALSE(block.ExistValue("TorvaSyncInstance"));
    EXPECT_FALSE(block.ExistValue("TorvaSyncHWND"));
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

std::string syncProgramLogFile() {
    const std::optional<std::string> folder = platform::suiteDataFolder();
    return folder ? *folder + "/Zorelo.err" : std::string();
}

[[nodiscard]] bool logShows(const std::string& logFile, const std::string& text) {
    return QTest::qWaitFor([&] { return readFile(logFile).find(text) != std::string::npos; },
                           static_cast<int>(kPatience.count()));
}

// Whether the program got past its single-instance check, where it publishes
// its process id, instead of ending as a second program.
[[nodiscard]] bool becomesTheInstance(testing_support::ChildProcess& program) {
    CSharedMemory block("SyncMemory", kSyncMemorySize);
    const auto published = [&] {
        return block.GetDwordValue("TorvaSyncProcessId", 0) == static_cast<DWORD>(program.pid());
    };
    (void)QTest::qWaitFor([&] { return published() || program.waitFor(0ms).has_value(); },
                          static_cast<int>(kPatience.count()));
    return published();
}

// A stop request from a terminal or a script where no display is, or over ssh
// with a forwarding that is gone, where DISPLAY names a display nobody
// answers: it needs none and tries none.
class StopSwitchWithoutADisplay : public SyncProgramTest, public testing::WithParamInterface<const char*> {};

TEST_P(StopSwitchWithoutADisplay, EndsTheRunningProgram) {
    configure(1);
    const std::string logFile = syncProgramLogFile();
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(logFile);
    ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X93"));
    std::optional<testing_support::ChildProcess> stopper;
    {
        const EnvironmentWithout noDisplay({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
        if (GetParam())
            setenv("DISPLAY", GetParam(), 1);
        stopper.emplace(ZORELO_PROGRAM, std::vector<std::string>{"/t"});
        unsetenv("DISPLAY");
    }
    EXPECT_EQ(stopper->waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_THAT(readFile(logFile), HasSubstr("Service stop requested"));
}

INSTANTIATE_TEST_SUITE_P(Displays, StopSwitchWithoutADisplay, testing::Values(nullptr, ":93"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param ? "NamedButNotThere" : "None");
                         });

// The running program keeps its store; a stop request that finds the store's
// lock replaced by a link cannot reach it, and says so.
TEST_F(SyncProgramTest, AStopRequestThatCannotBeSentSaysSoAndFails) {
    configure(1);
    startProgram();
    testing_support::plantLockLink(m_root.file("run/corvantis"));
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.wait(), 1);
    EXPECT_THAT(log(), HasSubstr("The stop request could not be sent: the memory that the programs of the "
                                 "suite share cannot be opened."));
    EXPECT_THAT(log(), Not(HasSubstr("Service stop requested")));
    EXPECT_THAT(log(), Not(HasSubstr("Shutting down")));
}

// The program takes the request but cannot finish its exit while its loop
// does not run: the request waits its time, then says so.
TEST_F(SyncProgramTest, AStopRequestTellsWhenTheProgramDidNotEnd) {
    configure(1);
    startProgram();
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.wait(), 1);
    EXPECT_THAT(log(), HasSubstr("Service stop requested"));
    EXPECT_THAT(log(), HasSubstr("The sync program did not end after the stop request."));
    EXPECT_EQ(runUntilStopped(5s), 0) << log();
}

// Another program is writing the log when the stop request writes: the
// request waits its turn, and none of its lines is lost.
TEST_F(SyncProgramTest, AStopRequestWaitsWhileAnotherProgramWritesTheLog) {
    configure(1);
    const std::string logFile = syncProgramLogFile();
    ASSERT_FALSE(logFile.empty());
    testing_support::ChildProcess other(testing_support::helperProgram("file_lock_holder"),
                                        {"hold-then-append", logFile, "300", "[another program's entry]"});
    ASSERT_EQ(other.readLine(), "held");
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(other.readLine(), "released");
    EXPECT_EQ(stopper.wait(), 0);
    EXPECT_THAT(readFile(logFile), HasSubstr("[another program's entry]"));
    EXPECT_THAT(readFile(logFile), HasSubstr("Service stop requested"));
}

// A program of the user that holds the log's lock and is stopped or hung
// stops nothing: the sync program starts, connects, answers a sibling's
// command and ends on a stop request, and its log has every line.
TEST_F(SyncProgramTest, ALogLockThatIsNeverLetGoStopsNothing) {
    startDevice();
    startServer();
    const std::string logFile = syncProgramLogFile();
    ASSERT_FALSE(logFile.empty());
    testing_support::ChildProcess holder(testing_support::helperProgram("file_lock_holder"),
                                         {"hold", logFile});
    ASSERT_EQ(holder.readLine(), "held");

    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(logShows(logFile, "Connected: ")) << readFile(logFile);
    testing_support::ChildProcess sibling(testing_support::helperProgram("post-window-command"),
                                          {"TorvaSyncHWND", std::to_string(ID_DOWNLOAD)});
    EXPECT_EQ(sibling.waitFor(10s), 0);
    EXPECT_TRUE(logShows(logFile, "nSynchronised = ")) << readFile(logFile);

    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.waitFor(10s), 0);
    EXPECT_EQ(program.waitFor(10s), 0) << readFile(logFile);
    EXPECT_THAT(readFile(logFile), HasSubstr("Service stop requested"));
    EXPECT_THAT(readFile(logFile), HasSubstr("Shutting down"));
}

// A stop request at any moment of the start, even before the program
// watches for one, ends it; the request returns once it has ended. A first
// start imports the settings beside the program and waits before it reads
// them again: the moments, counted from its first log line, fall in there.
// A machine too busy for the request's own wait (the request then says the
// program did not end, once that wait is over) is told apart from a program
// that does not end: the program still ends, within another such wait.
class StopRequestWhileStarting : public SyncProgramTest, public testing::WithParamInterface<int> {};

TEST_P(StopRequestWhileStarting, EndsTheProgramAndReturnsOnceItHasEnded) {
    const std::string logFile = syncProgramLogFile();
    ASSERT_FALSE(logFile.empty());
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(logShows(logFile, "Error file: ")) << readFile(logFile);
    QTest::qWait(GetParam());
    const auto asked = std::chrono::steady_clock::now();
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    const std::optional<int> answer = stopper.waitFor(kPatience);
    const auto answered = std::chrono::steady_clock::now();
    const bool tooBusy =
        answer == 1 && answered - asked >= kStopRequestExitWait &&
        readFile(logFile).find("The sync program did not end after the stop request.") != std::string::npos;
    if (!tooBusy) {
        EXPECT_EQ(answer, 0) << readFile(logFile);
    }
    EXPECT_EQ(program.waitFor(tooBusy ? kStopRequestExitWait : kPatience), 0) << readFile(logFile);
    if (tooBusy)
        RecordProperty("EndedAfterTheRequestsWaitMs",
                       static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - answered)
                                            .count()));
    EXPECT_THAT(readFile(logFile), HasSubstr("Shutting down"));
}

INSTANTIATE_TEST_SUITE_P(MillisecondsAfterTheLogBegan, StopRequestWhileStarting,
                         testing::Values(0, 100, 300, 600));

// The helper that holds or refuses a program's system calls through a seccomp
// filter, run with its arguments and then the sync program's.
testing_support::ChildProcess filteredProgram(std::vector<std::string> filter,
                                              const std::vector<std::string>& arguments,
                                              testing_support::ErrorOutput errors = {}) {
    filter.push_back(ZORELO_PROGRAM);
    filter.insert(filter.end(), arguments.begin(), arguments.end());
    return testing_support::ChildProcess(testing_support::helperProgram("call_filter"), filter, errors);
}

// A call of one kind on one file, or on any ("-"), held once as many as
// are let go have gone, counted from the open of another file where one is named.
struct HeldCall {
    std::string call;
    std::string file;
    unsigned letGo = 0;
    std::string openedFirst{};
};

void PrintTo(const HeldCall& held, std::ostream* out) {
    *out << held.call << ' ' << held.file;
}

std::vector<std::string> holding(const HeldCall& held) {
    if (!held.openedFirst.empty())
        return {"hold-after", held.openedFirst, std::to_string(held.letGo), held.call, held.file};
    if (held.letGo == 0)
        return {"hold", held.call, held.file};
    return {"hold-later", std::to_string(held.letGo), held.call, held.file};
}

// The program run with its calls of one kind on one file held at their entry
// until the test lets them go.
class HeldProgram {
public:
    HeldProgram(const HeldCall& held, const std::vector<std::string>& arguments)
        : m_filter(filteredProgram(holding(held), arguments)) {}

    // Whether it got to the call, which it is held in.
    [[nodiscard]] bool isHeld() {
        for (std::optional<std::string> line; (line = m_filter.readLine(kPatience));)
            if (*line == "held") {
                m_pid = testing_support::childWithArgument(m_filter.pid(), ZORELO_PROGRAM);
                return m_pid != 0;
            }
        return false;
    }
    void release() { m_filter.closeInput(); }
    // Once held: the program's process, a child of the filter's.
    [[nodiscard]] pid_t pid() const { return m_pid; }
    // The program's exit code, which the filter ends with.
    [[nodiscard]] std::optional<int> waitFor(std::chrono::milliseconds timeout) {
        return m_filter.waitFor(timeout);
    }

private:
    testing_support::ChildProcess m_filter;
    pid_t m_pid = 0;
};

// Whether the process's main thread waits in the kernel on a futex, as a wait
// for a named lock does.
[[nodiscard]] bool waitsOnALock(pid_t pid) {
    return QTest::qWaitFor(
        [&] {
            return readFile("/proc/" + std::to_string(pid) + "/wchan").find("futex") != std::string::npos;
        },
        static_cast<int>(kPatience.count()));
}

// Gone, or ended and not yet reaped.
[[nodiscard]] bool isGone(pid_t pid) {
    const char state = testing_support::processState(pid);
    return state == 0 || state == 'Z';
}

class FilteredProgramTest : public SyncProgramTest {
protected:
    void SetUp() override {
        testing_support::ChildProcess probe(testing_support::helperProgram("call_filter"), {"probe"});
        const std::optional<std::string> answer = probe.readLine();
        if (testing_support::hasNoFilter(answer))
            GTEST_SKIP() << "the held and refused system calls need one: " << *answer;
        ASSERT_EQ(answer, "available");
    }

    [[nodiscard]] std::string instanceFile() const { return m_root.file("run/corvantis/instance.TorvaSync"); }

    const std::string m_logFile = syncProgramLogFile();
};

struct LifeMoment {
    const char* name;
    const char* logged;
    bool connected;
};

class StopRequestAtAMoment : public FilteredProgramTest, public testing::WithParamInterface<LifeMoment> {};

// Whenever the request comes, it returns once the program's process is gone,
// however long the process takes to go once the program has ended (held here
// as it exits), so a start right after runs.
TEST_P(StopRequestAtAMoment, ReturnsOnceTheProcessIsGoneSoAStartRightAfterRuns) {
    if (GetParam().connected) {
        startDevice();
        startServer();
    } else {
        configure(1);
    }
    HeldProgram first({"exit_group", "-"}, {});
    ASSERT_TRUE(logShows(m_logFile, GetParam().logged)) << readFile(m_logFile);
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    ASSERT_TRUE(first.isHeld()) << readFile(m_logFile);
    // The request raised and waits: the program ended for it and is held as it goes.
    ASSERT_TRUE(logShows(m_logFile, "Service stop requested")) << readFile(m_logFile);
    EXPECT_FALSE(stopper.waitFor(0ms).has_value()) << "answered while the program's process was there";
    first.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_TRUE(isGone(first.pid()));
    testing_support::ChildProcess next(ZORELO_PROGRAM, {});
    EXPECT_TRUE(becomesTheInstance(next)) << readFile(m_logFile + ".prev.txt") << readFile(m_logFile);
    EXPECT_EQ(first.waitFor(kPatience), 0);
    testing_support::ChildProcess nextStopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(nextStopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(next.waitFor(kPatience), 0) << readFile(m_logFile);
}

INSTANTIATE_TEST_SUITE_P(Moments, StopRequestAtAMoment,
                         testing::Values(LifeMoment{"Starting", "Error file: ", false},
                                         LifeMoment{"Idle", "further timer reporting disabled", false},
                                         LifeMoment{"Connected", "Connected: ", true}),
                         [](const testing::TestParamInfo<LifeMoment>& info) { return info.param.name; });

// A start held after it counted the stop requests, before it claims its
// instance, while a request waits for the turn it keeps: the request is not
// answered before the program's process is gone.
TEST_F(FilteredProgramTest, AStopRequestNeverReturnsWhileAStartHeldBeforeItsClaimRunsOn) {
    configure(1);
    HeldProgram program({"openat", instanceFile()}, {});
    ASSERT_TRUE(program.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    ASSERT_TRUE(logShows(m_logFile, "Error file: ") && waitsOnALock(stopper.pid())) << readFile(m_logFile);
    program.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_TRUE(isGone(program.pid())) << "the program was still there";
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_THAT(readFile(m_logFile), HasSubstr("Shutting down"));
}

// A start held in its turn, at a step of its claim, while a stop request's
// wait for that turn runs out: the request goes on without it, and is not
// answered while the start can still claim, nor before its process is gone.
struct ClaimStep {
    const char* name;
    // The call on the instance file that the start is held at.
    const char* call;
    // What an earlier program left in the file, if there is one; a process that
    // got the id the file names is started in the stranger's place.
    std::optional<std::string> (*leftInTheFile)(std::optional<testing_support::ChildProcess>& stranger);
};

void PrintTo(const ClaimStep& step, std::ostream* out) {
    *out << step.name;
}

class StopRequestWithoutTheTurn : public FilteredProgramTest,
                                  public testing::WithParamInterface<ClaimStep> {};

TEST_P(StopRequestWithoutTheTurn, IsNotAnsweredBeforeTheStartIsGone) {
    configure(1);
    std::optional<testing_support::ChildProcess> stranger;
    if (const std::optional<std::string> left = GetParam().leftInTheFile(stranger)) {
        (void)makeObjectFolder();
        testing_support::writeFile(instanceFile(), *left);
    }
    HeldProgram program({GetParam().call, instanceFile()}, {});
    ASSERT_TRUE(program.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    ASSERT_TRUE(logShows(m_logFile, "Service stop requested")) << readFile(m_logFile);
    program.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_TRUE(isGone(program.pid())) << "the program was still there";
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_THAT(readFile(m_logFile), HasSubstr("Shutting down"));
    if (stranger) {
        EXPECT_FALSE(isGone(stranger->pid())) << "the request waited for the stranger instead";
    }
}

using Stranger = std::optional<testing_support::ChildProcess>;

INSTANTIATE_TEST_SUITE_P(
    Steps, StopRequestWithoutTheTurn,
    testing::Values(ClaimStep{"BeforeItsClaim", "openat",
                              [](Stranger&) { return std::optional<std::string>(); }},
                    ClaimStep{"BeforeItWritesANewFile", "ftruncate",
                              [](Stranger&) { return std::optional<std::string>(); }},
                    ClaimStep{"BeforeItWritesOverAnEndedProgramsId", "ftruncate",
                              [](Stranger&) {
                                  testing_support::ChildProcess ended("/bin/true", {});
                                  (void)ended.wait();
                                  return std::optional<std::string>(std::to_string(ended.pid()));
                              }},
                    ClaimStep{"BeforeItWritesOverAnIdAStrangerGotSince", "ftruncate",
                              [](Stranger& stranger) {
                                  stranger.emplace("/bin/sleep", std::vector<std::string>{"600"});
                                  return std::optional<std::string>(std::to_string(stranger->pid()));
                              }}),
    [](const testing::TestParamInfo<ClaimStep>& info) { return info.param.name; });

// A stop request stopped in the instance's turn, as by Ctrl+Z, costs the next
// one its wait for the turn and nothing of its wait for the program's end.
TEST_F(FilteredProgramTest, AStopRequestStoppedInItsTurnLeavesTheNextOneItsWaitForTheEnd) {
    configure(1);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(m_logFile);
    HeldProgram first({"openat", instanceFile()}, {"/t"});
    ASSERT_TRUE(first.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess second(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(second.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_TRUE(isGone(program.pid())) << "the program was still there";
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    first.release();
    EXPECT_EQ(first.waitFor(kPatience), 0) << readFile(m_logFile);
}

// A request whose wait for the turn ran out still has time to wait for the
// store's lock, which the running program takes often and briefly.
TEST_F(FilteredProgramTest, AStopRequestWhoseTurnRanOutStillWaitsForTheStoresLock) {
    configure(1);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(m_logFile);
    const std::unique_ptr<platform::NamedLock> storeLock =
        platform::NamedLock::open(SharedMemoryLockName("SyncMemory"));
    ASSERT_TRUE(storeLock);
    HeldProgram first({"openat", instanceFile()}, {"/t"});
    ASSERT_TRUE(first.isHeld()) << readFile(m_logFile);
    // Held as it opens the store's lock, once its turn's wait has run out.
    HeldProgram second({"close", m_root.file("run/corvantis/lock-guard.SyncMemory_Sync")}, {"/t"});
    ASSERT_TRUE(second.isHeld()) << readFile(m_logFile);
    {
        const platform::NamedLockHold hold(*storeLock, platform::INFINITE);
        ASSERT_TRUE(hold.held());
        second.release();
        ASSERT_TRUE(waitsOnALock(second.pid())) << readFile(m_logFile);
    }
    EXPECT_EQ(second.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    first.release();
    EXPECT_EQ(first.waitFor(kPatience), 0) << readFile(m_logFile);
}

// With no program running, the next one cannot tell whether a start is under
// way: it says so, with the turn's file and why it was not had.
TEST_F(FilteredProgramTest, AStopRequestStoppedInItsTurnLeavesTheNextOneUnableToTellWhetherAStartRuns) {
    configure(1);
    HeldProgram first({"openat", instanceFile()}, {"/t"});
    ASSERT_TRUE(first.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess second(ZORELO_PROGRAM, {"/t"}, testing_support::ErrorOutput::WithOutput);
    const std::string said = second.remainingOutput();
    EXPECT_EQ(second.wait(), 1) << said;
    EXPECT_THAT(said,
                HasSubstr("The stop request cannot tell whether the sync program runs: the turn in which a "
                          "sync program starts could not be had, so a start may still be under way."));
    EXPECT_THAT(said, HasSubstr(m_root.file("run/corvantis/lock.TorvaSyncInstance_Turn")));
    EXPECT_THAT(said, HasSubstr("This operation returned because the timeout period expired."));
    first.release();
    EXPECT_EQ(first.waitFor(kPatience), 0) << readFile(m_logFile);
}

// A stop request held in its turn just after it asked keeps no start from
// its claim: the start waits for the turn and then claims.
TEST_F(FilteredProgramTest, AStartWhileAStopRequestAsksRuns) {
    configure(1);
    // Left by an earlier program: the request opens it to ask.
    (void)makeObjectFolder();
    testing_support::writeFile(instanceFile(), "");
    HeldProgram stopper({"close", instanceFile()}, {"/t"});
    ASSERT_TRUE(stopper.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(waitsOnALock(program.pid()));
    stopper.release();
    EXPECT_TRUE(becomesTheInstance(program)) << readFile(m_logFile);
    EXPECT_EQ(stopper.waitFor(kPatience), 0);
    testing_support::ChildProcess nextStopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(nextStopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
}

class StopRequestWithoutPidfd : public FilteredProgramTest,
                                public testing::WithParamInterface<const char*> {};

// An older kernel has no pidfd_open, a seccomp profile may forbid it: the
// request follows the program's process by its start time. While the process
// stays after its claim went (held here as it exits), the request does not
// answer that it ended; once it goes, it does.
TEST_P(StopRequestWithoutPidfd, AnswersOnceTheProcessIsGoneAndNotBefore) {
    configure(1);
    const std::vector<std::string> refused = {"refuse", "pidfd_open", GetParam()};
    HeldProgram program({"exit_group", "-"}, {});
    ASSERT_TRUE(logShows(m_logFile, "further timer reporting disabled")) << readFile(m_logFile);
    testing_support::ChildProcess stopper =
        filteredProgram(refused, {"/t"}, testing_support::ErrorOutput::WithOutput);
    ASSERT_TRUE(program.isHeld()) << readFile(m_logFile);
    const std::string said = stopper.remainingOutput();
    EXPECT_EQ(stopper.waitFor(kPatience), 1) << said << readFile(m_logFile);
    EXPECT_THAT(said, HasSubstr("The sync program did not end after the stop request."));
    EXPECT_THAT(readFile(m_logFile), HasSubstr("it was followed by its start time instead"));
    program.release();
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);

    testing_support::ChildProcess next(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(next)) << readFile(m_logFile);
    testing_support::ChildProcess nextStopper = filteredProgram(refused, {"/t"});
    EXPECT_EQ(nextStopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_TRUE(isGone(next.pid()));
    EXPECT_EQ(next.waitFor(kPatience), 0) << readFile(m_logFile);
}

INSTANTIATE_TEST_SUITE_P(Refusals, StopRequestWithoutPidfd, testing::Values("ENOSYS", "EPERM"));

// The program ends for the request while the request is held after its
// raise (as it lets go of the store, or as it begins to follow the program),
// and a new start claims with nobody else holding the store: that start
// counted the request, so it runs on, and the request answers that the
// program it asked has ended.
class StopRequestHeldWhileAStartTakesOver : public FilteredProgramTest,
                                            public testing::WithParamInterface<HeldCall> {};

TEST_P(StopRequestHeldWhileAStartTakesOver, AnswersThatItsProgramEnded) {
    configure(1);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(m_logFile);
    HeldCall held = GetParam();
    held.file = held.file == "-" ? held.file : m_root.file(held.file);
    HeldProgram stopper(held, {"/t"});
    ASSERT_TRUE(stopper.isHeld()) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    testing_support::ChildProcess next(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(next)) << readFile(m_logFile);
    stopper.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_FALSE(next.waitFor(0ms).has_value()) << readFile(m_logFile);
    testing_support::ChildProcess nextStopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(nextStopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(next.waitFor(kPatience), 0) << readFile(m_logFile);
}

INSTANTIATE_TEST_SUITE_P(Holds, StopRequestHeldWhileAStartTakesOver,
                         testing::Values(HeldCall{"close", "run/corvantis/block.SyncMemory"},
                                         HeldCall{"pidfd_open", "-"}),
                         [](const testing::TestParamInfo<HeldCall>& info) {
                             return info.param.call == "close" ? "AtTheStoresClose" : "AsItFollowsTheProgram";
                         });

// Held as it begins to follow the program until its time for the end is
// over, while the program ends: the request looks again before it answers.
TEST_F(FilteredProgramTest, AStopRequestHeldPastItsDeadlineAnswersThatTheProgramEnded) {
    configure(1);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(m_logFile);
    HeldProgram stopper({"pidfd_open", "-"}, {"/t"});
    ASSERT_TRUE(stopper.isHeld()) << readFile(m_logFile);
    // Its wait for the end began before it was held.
    const auto pastItsDeadline = std::chrono::steady_clock::now() + kStopRequestExitWait;
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    std::this_thread::sleep_until(pastItsDeadline);
    stopper.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
}

// The first request adds "S" before it counts it up, and the add wakes the
// program too. Held in between (as it logs its count, the add's event
// opened and its line logged), the request has woken the program, which runs
// on and answers the next change; it ends once the request counts.
TEST_F(FilteredProgramTest, AProgramWokenByTheAddOfTheFirstStopRequestEndsOnlyOnceItIsCounted) {
    configure(1);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(m_logFile);
    ASSERT_TRUE(logShows(m_logFile, "ChangesWatcher: watching")) << readFile(m_logFile);
    HeldProgram stopper({"openat", m_logFile, 1, m_root.file("run/corvantis/event.S_Event")}, {"/t"});
    ASSERT_TRUE(stopper.isHeld()) << readFile(m_logFile);
    ASSERT_TRUE(logShows(m_logFile, "ChangesWatcher: waitMult<S>")) << readFile(m_logFile);
    // The watcher takes one change after the other: once this one is handled, so is the add.
    {
        CSharedMemory block("SyncMemory", kSyncMemorySize);
        const std::vector<BYTE> noCommand(1024, 0);
        ASSERT_TRUE(block.SetValue("CommandData", noCommand.data(), 1024) ||
                    block.AddValue("CommandData", 1024, noCommand.data()));
    }
    const std::string nextChange = "ChangesWatcher: waitMult<CommandData>";
    (void)QTest::qWaitFor(
        [&] { return program.waitFor(0ms) || readFile(m_logFile).find(nextChange) != std::string::npos; },
        static_cast<int>(kPatience.count()));
    EXPECT_FALSE(program.waitFor(0ms)) << "the program ended for the add";
    EXPECT_THAT(readFile(m_logFile), HasSubstr(nextChange));
    stopper.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
}

// Asked to stop while it starts (held here as it loads its translations),
// the program ends without starting the threads and windows it would then
// have to end.
TEST_F(FilteredProgramTest, AProgramAskedToStopWhileItStartsEndsBeforeItsThreadsAndWindows) {
    configure(1);
    const std::string translations =
        (std::filesystem::path(ZORELO_PROGRAM).parent_path() / "KTRESeng.str").string();
    HeldProgram program({"openat", translations}, {});
    ASSERT_TRUE(program.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    ASSERT_TRUE(logShows(m_logFile, "Service stop requested")) << readFile(m_logFile);
    program.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_THAT(readFile(m_logFile), HasSubstr("Shutting down"));
    EXPECT_THAT(readFile(m_logFile), Not(HasSubstr("BeginThread")));
}

// Whether the process's main thread waits in the kernel for a descriptor, as
// a wait for a process's pidfd does.
[[nodiscard]] bool waitsOnADescriptor(pid_t pid) {
    return QTest::qWaitFor(
               [&] {
                   return isGone(pid) || readFile("/proc/" + std::to_string(pid) + "/wchan").find("poll") !=
                                             std::string::npos;
               },
               static_cast<int>(kPatience.count())) &&
           !isGone(pid);
}

// The request sees the claim only before the program's record is written
// (the file emptied here), and is held at its next look until the program
// has written it, ended for the request and let go of its claim; the
// program's process stays (held as it exits): the request does not answer
// before it is gone.
TEST_F(FilteredProgramTest, AStopRequestThatSawAClaimOnlyUnnamedAnswersOnceItsProcessIsGone) {
    configure(1);
    HeldProgram program({"exit_group", "-"}, {});
    ASSERT_TRUE(logShows(m_logFile, "further timer reporting disabled")) << readFile(m_logFile);
    const std::string record = readFile(instanceFile());
    testing_support::writeFile(instanceFile(), "");
    HeldProgram stopper({"openat", instanceFile(), 1}, {"/t"});
    ASSERT_TRUE(stopper.isHeld()) << readFile(m_logFile);
    testing_support::writeFile(instanceFile(), record);
    ASSERT_TRUE(program.isHeld()) << readFile(m_logFile);
    stopper.release();
    EXPECT_TRUE(waitsOnADescriptor(stopper.pid())) << "answered while the program's process was there";
    program.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_TRUE(isGone(program.pid()));
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
}

// An earlier request was counted while another program (the journey program)
// kept the store. The program that counted it then ends from its menu while
// a request is held just after its ask, and its process stays (held as it
// exits) once the store's other holder has gone: the request raises in the
// store the program counted in, and answers only once that process is gone.
TEST_F(FilteredProgramTest, AProgramThatEndsAfterTheAskIsWaitedForWhenItCountedAnEarlierRequest) {
    configure(1);
    std::optional<CSharedMemory> otherHolder;
    otherHolder.emplace("SyncMemory", kSyncMemorySize);
    (void)otherHolder->AddDwordValue("S", 0);
    ASSERT_TRUE(otherHolder->InterlockedIncrement("S"));
    HeldProgram program({"exit_group", "-"}, {});
    ASSERT_TRUE(logShows(m_logFile, "further timer reporting disabled")) << readFile(m_logFile);
    HeldProgram stopper({"close", instanceFile()}, {"/t"});
    ASSERT_TRUE(stopper.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess menuExit(testing_support::helperProgram("post-window-command"),
                                           {"TorvaSyncHWND", std::to_string(ID_EXIT)});
    EXPECT_EQ(menuExit.waitFor(kPatience), 0);
    ASSERT_TRUE(program.isHeld()) << readFile(m_logFile);
    otherHolder.reset();
    stopper.release();
    EXPECT_TRUE(waitsOnADescriptor(stopper.pid())) << "answered while the program's process was there";
    program.release();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
}

// A stranger's id written into the claimed instance file, as only the user
// can: the request goes by the claim, answers once the program has ended,
// and leaves the stranger alone.
TEST_F(SyncProgramTest, AStrangersIdInTheInstanceFileIsNeitherWaitedForNorTouched) {
    configure(1);
    const std::string logFile = syncProgramLogFile();
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(logFile);
    testing_support::ChildProcess stranger("/bin/sleep", {"600"});
    testing_support::writeFile(m_root.file("run/corvantis/instance.TorvaSync"),
                               std::to_string(stranger.pid()));
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_THAT(readFile(logFile), Not(HasSubstr("The sync program did not end")));
    EXPECT_FALSE(isGone(stranger.pid()));
}

// A request that raised without the turn (a first request held in it) while
// a start waited for that turn: the start counts the request once it has the
// turn, so it runs on, and the request raises nothing more for it.
TEST_F(FilteredProgramTest, AStartThatCountedARequestRaisedWithoutTheTurnRunsOn) {
    configure(1);
    HeldProgram first({"openat", instanceFile()}, {"/t"});
    ASSERT_TRUE(first.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess second(ZORELO_PROGRAM, {"/t"});
    ASSERT_TRUE(logShows(m_logFile, "Service stop requested")) << readFile(m_logFile);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(waitsOnALock(program.pid())) << readFile(m_logFile);
    first.release();
    EXPECT_EQ(first.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(second.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_TRUE(becomesTheInstance(program)) << readFile(m_logFile);
    EXPECT_THAT(readFile(m_logFile), Not(HasSubstr("Shutting down")));
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
}

// A first request held in the turn and in the store's guard: what waits on
// both after it, a request or a start, answers within the one deadline of
// its waits, not one per wait.
struct WaitsBehindAHeldRequest {
    const char* name;
    std::vector<std::string> arguments;
    const char* said;
};

void PrintTo(const WaitsBehindAHeldRequest& waits, std::ostream* out) {
    *out << waits.name;
}

class BehindARequestHeldInTheStoresGuard : public FilteredProgramTest,
                                           public testing::WithParamInterface<WaitsBehindAHeldRequest> {};

TEST_P(BehindARequestHeldInTheStoresGuard, AnswersWithinOneDeadline) {
    configure(1);
    HeldProgram first({"openat", m_root.file("run/corvantis/lock.SyncMemory_Sync")}, {"/t"});
    ASSERT_TRUE(first.isHeld()) << readFile(m_logFile);
    testing_support::ChildProcess next(ZORELO_PROGRAM, GetParam().arguments,
                                       testing_support::ErrorOutput::WithOutput);
    // With a time of its own for each wait, it took twice the deadline.
    const auto answer = next.waitFor(2 * kSyncInstanceStepsWait);
    EXPECT_EQ(answer, 1) << readFile(m_logFile);
    EXPECT_THAT(next.remainingOutput() + readFile(m_logFile), HasSubstr(GetParam().said));
    EXPECT_THAT(readFile(m_logFile), HasSubstr(m_root.file("run/corvantis/lock-guard.SyncMemory_Sync")));
    first.release();
    EXPECT_EQ(first.waitFor(kPatience), 0) << readFile(m_logFile);
}

INSTANTIATE_TEST_SUITE_P(
    Waiters, BehindARequestHeldInTheStoresGuard,
    testing::Values(
        WaitsBehindAHeldRequest{"ARequest", {"/t"}, "The stop request could not be sent: the memory"},
        WaitsBehindAHeldRequest{"AStart", {}, "The sync program cannot run: the memory"}),
    [](const testing::TestParamInfo<WaitsBehindAHeldRequest>& info) { return info.param.name; });

// A stop event that cannot be waited on (a FIFO in its file's place) leaves
// the program deaf to no stop request: the watcher finds it by its count.
TEST_F(SyncProgramTest, AStopEventThatCannotBeWaitedOnStillEndsTheProgram) {
    configure(1);
    ASSERT_EQ(mkfifo((makeObjectFolder() + "/event.S_Event").c_str(), 0600), 0);
    const std::string logFile = syncProgramLogFile();
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(becomesTheInstance(program)) << readFile(logFile);
    ASSERT_TRUE(logShows(logFile, "ChangesWatcher: waitMult<*** FAILED ***>")) << readFile(logFile);
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_TRUE(isGone(program.pid())) << "the program was still there";
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_THAT(readFile(logFile), HasSubstr("ChangesWatcher: stop requested while the wait failed"));
}

struct UnusableInstanceFile {
    const char* name;
    // False when this user cannot make it.
    bool (*plant)(const std::string& file);
};

class StopRequestWithAnUnusableInstanceFile : public SyncProgramTest,
                                              public testing::WithParamInterface<UnusableInstanceFile> {};

// Where no program can tell it runs, a request cannot tell either: it says so
// at once, with the file and the reason, and fails.
TEST_P(StopRequestWithAnUnusableInstanceFile, SaysItCannotTellAndFails) {
    configure(1);
    const std::string folder = makeObjectFolder();
    const std::string file = folder + "/instance.TorvaSync";
    if (!GetParam().plant(file))
        GTEST_SKIP() << "only root can give a file to another user";
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"}, testing_support::ErrorOutput::WithOutput);
    const std::string said = stopper.remainingOutput();
    EXPECT_EQ(stopper.wait(), 1);
    EXPECT_THAT(said, HasSubstr("The stop request cannot tell whether the sync program runs: the file that "
                                "marks the running program cannot be used."));
    EXPECT_THAT(said, HasSubstr(file));
    EXPECT_THAT(said, HasSubstr("Access is denied."));
    const std::string logged = readFile(syncProgramLogFile());
    EXPECT_THAT(logged, HasSubstr("Service stop requested"));
    EXPECT_THAT(logged, Not(HasSubstr("The sync program did not end after the stop request.")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StopRequestWithAnUnusableInstanceFile,
    testing::Values(UnusableInstanceFile{"Link",
                                         [](const std::string& file) {
                                             std::filesystem::create_symlink(file + ".elsewhere", file);
                                             return true;
                                         }},
                    UnusableInstanceFile{
                        "Folder",
                        [](const std::string& file) { return std::filesystem::create_directory(file); }},
                    UnusableInstanceFile{"AnotherUsers",
                                         [](const std::string& file) {
                                             testing_support::writeFile(file, "");
                                             return ::chown(file.c_str(), 65534, 65534) == 0;
                                         }}),
    [](const testing::TestParamInfo<UnusableInstanceFile>& info) { return info.param.name; });

// A program killed outright leaves its window's socket behind; the next one
// starts all the same, and a sibling's post reaches it.
TEST_F(SyncProgramTest, AWindowSocketLeftByAKilledProgramStopsNeitherTheNextStartNorAPost) {
    startDevice();
    startServer();
    const std::filesystem::path objects = m_root.file("run/corvantis");
    const auto windowSockets = [&] {
        std::vector<std::filesystem::path> sockets;
        for (const auto& entry : std::filesystem::directory_iterator(objects))
            if (entry.path().filename().string().starts_with("wnd-"))
                sockets.push_back(entry.path());
        return sockets;
    };
    {
        testing_support::ChildProcess killed(ZORELO_PROGRAM, {});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::filesystem::exists(objects) && !windowSockets().empty(); }, 20000));
        killed.kill();
        (void)killed.wait();
    }
    const std::vector<std::filesystem::path> leftBehind = windowSockets();
    ASSERT_EQ(leftBehind.size(), 1u);

    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    testing_support::ChildProcess sibling(testing_support::helperProgram("post-window-command"),
                                          {"TorvaSyncHWND", std::to_string(ID_DOWNLOAD)});
    EXPECT_EQ(sibling.wait(), 0);
    EXPECT_TRUE(waitForLog("CTorvaSyncDlg::OnSynchronise")) << log();
    EXPECT_TRUE(waitForLog("nSynchronised = ")) << log();
}

// However much the program writes, its log stays near its cap: past 16 MiB
// it starts anew, the one before kept as ".prev.txt".
TEST_F(SyncProgramTest, TheLogStartsAnewPastItsSizeLimit) {
    configure(1);
    startProgram();
    const std::string file = m_program->GetUtilities()->GetLogFileName();
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 20; ++i)
        LogMessage(megabyte, TRACE_ERROR);
    LogMessage("after the cap", TRACE_ERROR);
    EXPECT_LT(CUtilities::FileSizeBytes(file), 17l << 20);
    EXPECT_LT(CUtilities::FileSizeBytes(file + ".prev.txt"), 18l << 20);
    EXPECT_GT(CUtilities::FileSizeBytes(file + ".prev.txt"), 16l << 20);
    EXPECT_THAT(log(), HasSubstr("Truncate: size limit reached"));
    EXPECT_THAT(log(), HasSubstr("after the cap"));
}

// Neither a second program nor a stop request takes the running program's history away.
TEST_F(SyncProgramTest, ASecondProgramAndAStopRequestKeepTheRunningProgramsLog) {
    startDevice();
    startServer();
    const std::string logFile = syncProgramLogFile();
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(logShows(logFile, "Connected: ")) << readFile(logFile);
    const std::string previous = logFile + ".prev.txt";
    const std::string previousBefore = readFile(previous);
    testing_support::ChildProcess second(ZORELO_PROGRAM, {});
    EXPECT_EQ(second.wait(), 0);
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(logFile);
    EXPECT_THAT(readFile(logFile), HasSubstr("Connected: "));
    EXPECT_THAT(readFile(logFile), HasSubstr("*** EXITING ***"));
    EXPECT_THAT(readFile(logFile), HasSubstr("Service stop requested"));
    EXPECT_EQ(readFile(previous), previousBefore);
}

// A store file of the user's own that others could open: what it holds is
// kept, what it grants others goes, and the log says so.
TEST_F(SyncProgramTest, AStoreFileOpenToOthersIsNarrowedAndTheProgramRuns) {
    configure(1);
    const std::string folder = makeObjectFolder();
    const std::string block = folder + "/block.SyncMemory";
    testing_support::writeFile(block, "");
    ASSERT_EQ(chmod(block.c_str(), 0666), 0);
    startProgram();
    EXPECT_THAT(log(),
                HasSubstr("CSharedMemory ctor: the file of SyncMemory granted 0666; narrowed to 0600"));
    EXPECT_EQ(std::filesystem::status(block).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    CSharedMemory store("SyncMemory", kSyncMemorySize);
    EXPECT_TRUE(store.ExistValue("TorvaSyncInstance"));
}

// The desktop's session ends, or the loop is ended from elsewhere: the same orderly exit.
TEST_F(SyncProgramTest, TheEndOfTheLoopStopsTheProgramInOrder) {
    startDevice();
    startServer();
    startProgram();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_THAT(log(), HasSubstr("OnQueryEndSession: the session ends"));
    EXPECT_THAT(log(), HasSubstr("Shutting down"));
    CSharedMemory block("SyncMemory", kSyncMemorySize);
    EXPECT_FALSE(block.ExistValue("TorvaSyncInstance"));
}

// Another user's folder where the named objects should live: the program says
// why it cannot run and ends with an error.
TEST(SyncProgramStart, AFolderOfSharedObjectsThatIsNotPrivateIsToldAndEndsWithAnError) {
    testing_support::TempFolder root;
    for (const char* folder : {"config", "data", "run/corvantis"})
        std::filesystem::create_directories(root.file(folder));
    std::filesystem::permissions(root.file("run"), std::filesystem::perms::owner_all);
    std::filesystem::permissions(root.file("run/corvantis"), std::filesystem::perms::all);
    setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    EXPECT_EQ(program.wait(), 1);
    const std::string log = readFile(root.file("data/Corvantis/Zorelo.err"));
    EXPECT_THAT(log, HasSubstr("Message box: The sync program cannot run"));
    EXPECT_THAT(log, HasSubstr(root.file("run/corvantis")));
}

// The store's lock file replaced by a link: the program says that the store
// cannot be opened and ends, instead of running without it.
TEST(SyncProgramStart, ASharedMemoryThatCannotBeOpenedIsToldAndEndsWithAnError) {
    testing_support::TempFolder root;
    for (const char* folder : {"config", "data", "run"})
        std::filesystem::create_directories(root.file(folder));
    std::filesystem::permissions(root.file("run"), std::filesystem::perms::owner_all);
    testing_support::plantLockLink(root.file("run/corvantis"));
    setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
    testing_support::ChildProcess program(ZORELO_PROGRAM, {});
    auto ended = std::async(std::launch::async, [&] { return program.wait(); });
    if (ended.wait_for(30s) != std::future_status::ready)
        program.kill();
    EXPECT_EQ(ended.get(), 1);
    const std::string logFile = root.file("data/Corvantis/Zorelo.err");
    EXPECT_THAT(readFile(logFile), HasSubstr("Message box: The sync program cannot run: the memory that the "
                                             "programs of the suite share cannot be opened."));
    EXPECT_THAT(readFile(logFile), HasSubstr(root.file("run/corvantis")));
    // Told once: no thread went on to wait on a store it does not have.
    EXPECT_LT(std::filesystem::file_size(logFile), 64u * 1024);
    EXPECT_THAT(readFile(logFile), Not(HasSubstr("*** FAILED ***")));
}

// A stop request whose log cannot be written has only its error output to
// say that it did not get through.
TEST(SyncProgramStart, AStopRequestWithAFullLogDiskSaysSoOnItsErrorOutputAndFails) {
    testing_support::TempFolder root;
    for (const char* folder : {"config", "data/Corvantis", "run"}) {
        std::filesystem::create_directories(root.file(folder));
        std::filesystem::permissions(root.file(folder), std::filesystem::perms::owner_all);
    }
    ASSERT_EQ(symlink("/dev/full", root.file("data/Corvantis/Zorelo.err").c_str()), 0);
    setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
    testing_support::ChildProcess stopper(ZORELO_PROGRAM, {"/t"}, testing_support::ErrorOutput::WithOutput);
    EXPECT_THAT(stopper.remainingOutput(), HasSubstr("program cannot proceed"));
    EXPECT_EQ(stopper.wait(), 1);
}

} // namespace
