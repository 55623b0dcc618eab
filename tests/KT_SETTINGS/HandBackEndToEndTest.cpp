// The settings program against the real sync program and the simulated
// device: the sync program publishes the unit's settings, the sheet (in this
// process, offscreen) changes the odometer and the volume and presses OK, and
// the unit's settings block then holds exactly those changes.

#include "KT_SETTINGS/CQuorlanApp.h"
#include "KT_SETTINGS/MainWindow.h"
#include "Saplow/SaplowResources.h"
#include "Saplow/SettingsIds.h"
#include "Varlok/CRegKey.h"
#include "Zorelo/device/SettingsCodec.h"
#include "Zorelo/shell/ConfigSyncReg.h"
#include "common/SharedMemory.h"
#include "platform/registry/Registry.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/MessageBoxes.h"
#include "sim/device/PtyDevice.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using namespace saplow::ids;

using namespace std::chrono_literals;

// Tests the condition before the deadline, so it is tried at least once, then sleeps 100 ms
// between tries. It blocks the thread and runs no Qt events, so it suits only conditions that
// other processes or threads bring about.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

class HandBackEndToEnd : public testing::Test {
protected:
    // The folders and variables have to be in place before anything opens the registry or the
    // shared memory, and before the sync program starts, since a child inherits the environment as
    // it is at that moment. The runtime folder is limited to its owner, as the XDG rules demand.
    HandBackEndToEnd() {
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(root.file(folder));
        std::filesystem::permissions(root.file("run"), std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The sync program is let go first, while its device and folders still exist. The port
    // variable is removed because it names this test's pseudo-terminal, which the next test will
    // not have; the constructor sets the other variables anew.
    ~HandBackEndToEnd() override {
        syncProgram.reset();
        platform::registry::closeAllConnections();
        unsetenv("CORVANTIS_PORTS");
    }

    // The order matters: the device comes first because its path goes into the port variable, and
    // the registry values are written and the connections closed before the sync program starts
    // and reads them.
    void startDeviceAndSyncProgram() {
        sim::DeviceOptions options;
        options.settingsFile = root.file("device-settings.bin");
        std::string error;
        device = sim::PtyDevice::start(options, error);
        ASSERT_TRUE(device) << error;
        setenv("CORVANTIS_PORTS", (device->slavePath() + "=USB Serial Port").c_str(), 1);
        CRegKey key;
        ASSERT_EQ(
            key.Create(HKEY_LOCAL_MACHINE, kSyncSettingsKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
            platform::ERROR_SUCCESS);
        (void)key.SetValue(DWORD{1}, "Timeout");
        (void)key.SetValue("127.0.0.1", "sin_addr");
        (void)key.SetValue(DWORD{1}, "sin_port");
        (void)key.SetValue("eng", "Lang");
        key.Close();
        platform::registry::closeAllConnections();
        syncProgram =
            std::make_unique<testing_support::ChildProcess>(ZORELO_PROGRAM, std::vector<std::string>{});
        // Two waits follow each other: up to 60 s for the log to report the connection, then up to
        // 30 s for the settings to be marked valid. Only after the second may a test read the
        // published block. On failure the first prints the log.
        ASSERT_TRUE(waitFor(
            [&] { return testing_support::readFile(syncLog()).find("Connected: ") != std::string::npos; },
            60s))
            << testing_support::readFile(syncLog());
        memory = std::make_unique<CSharedMemory>("SyncMemory", 8120);
        ASSERT_TRUE(waitFor([&] { return memory->GetDwordValue("SettingsAreValid", 0) == 1; }, 30s));
    }
    std::string syncLog() const { return root.file("data") + "/Corvantis/Zorelo.err"; }

    testing_support::TempFolder root;
    std::unique_ptr<sim::PtyDevice> device;
    std::unique_ptr<testing_support::ChildProcess> syncProgram;
    std::unique_ptr<CSharedMemory> memory;
};

TEST_F(HandBackEndToEnd, TheUnitGetsTheEditedOdometerAndVolumeAndNothingElse) {
    startDeviceAndSyncProgram();
    // The whole block is kept, so that the final comparison also catches a change to a byte that
    // the test did not edit.
    const sim::Bytes before = device->settingsBlock();
    ASSERT_EQ(before.size(), 1024u);

    std::vector<std::string> boxes;
    // Answers every message box with OK, so none can block the test, and keeps its text; the list
    // must still be empty at the end.
    platform::ui::MessageBoxHandler answer([&](const std::string& text, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    const auto saplow = AttachSaplow();
    CQuorlanApp application;
    ASSERT_TRUE(application.LoadTranslations("eng"));
    auto config = std::make_unique<CQuorlanConfig>();
    // The default turns into -1 as a LONG, so a missing value fails the check below instead of
    // passing as type 0.
    config->DeviceType = static_cast<LONG>(memory->GetDwordValue("DEVICE", 0xFFFFFFFF));
    ASSERT_EQ(config->DeviceType, 0);
    SettingsAnswer published{};
    DWORD length = 1028;
    ASSERT_TRUE(memory->GetValue("TorvaIISettings", published.data(), length));
    ASSERT_TRUE(ConvertMessageToSettings(published, *config->pSettings));
    // Read now, because the configuration is moved into the application on the next line and the
    // pointer is null afterwards.
    const bool miles = config->pSettings->Units == 0;
    application.UseConfig(std::move(config));
    application.UseSharedMemory(std::make_unique<CSharedMemory>("SyncMemory", 8120));

    CMainWindow sheet("Device settings");
    // DoModal does not return until the sheet closes, so the edits are queued beforehand; the zero
    // timer fires inside the sheet's own event loop, once it runs.
    QTimer::singleShot(0, &sheet, [&] {
        auto* odometer = qobject_cast<QLineEdit*>(sheet.GetPage(0)->GetDlgItem(IDC_ODOMETER));
        odometer->setFocus();
        // Selecting the old text makes the typed number replace it rather than be added to it.
        odometer->selectAll();
        QTest::keyClicks(odometer, "1234.5");
        QTabBar* tabs = sheet.GetTabControl()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        qobject_cast<QSlider*>(sheet.GetPage(1)->GetDlgItem(IDC_VOLUME))->setValue(30);
        QTest::mouseClick(sheet.GetSheetButton(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{});

    // The field is in the unit's display units but the block holds kilometres: with miles set,
    // 1234.5 becomes about 1986.74.
    const float odometer = miles ? 1234.5f * 1.609344f : 1234.5f;
    sim::Bytes expected = before;
    std::memcpy(expected.data() + 403, &odometer, 4);
    // The slider was set to 30, yet 70 is expected: the scale runs the other way, 100 - 30.
    expected[12] = 70; // volume
    expected[27] = 1;  // edited by the user
    expected[8] = 20;  // protocol time-out
    // The block reaches the device some time after OK, hence the wait. If it never matches, the
    // loop below names each differing offset with its old value; if it does, the loop is skipped.
    const bool written = waitFor([&] { return device->settingsBlock() == expected; }, 20s);
    const sim::Bytes after = device->settingsBlock();
    for (std::size_t i = 0; i < expected.size() && !written; ++i)
        EXPECT_EQ(int{after[i]}, int{expected[i]}) << "offset " << i << ", before " << int{before[i]};
}

} // namespace
