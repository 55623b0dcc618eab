// The settings program against the real sync program and the simulated
// device: the sync program publishes the unit's settings, the sheet (in this
// process, offscreen) is used and OK pressed, and the unit's settings block
// then holds exactly the user's changes.

#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "Saplow/SaplowResources.h"
#include "Varlok/CRegKey.h"
#include "Zorelo/shell/ConfigSyncReg.h"
#include "common/SharedMemory.h"
#include "platform/registry/Registry.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/MessageBoxes.h"
#include "records/SettingsCodec.h"
#include "resource_ids/SettingsIds.h"
#include "sim/device/PtyDevice.h"
#include "sim/device/SettingsLayouts.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

namespace {

using namespace saplow::ids;

using namespace std::chrono_literals;

// Asks before looking at the clock, so the condition is tested at least once even with no
// patience. It sleeps on the calling thread between tries, and no Qt events are handled meanwhile.
// The steady clock keeps the limit right when the system time is changed.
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
    HandBackEndToEnd() {
        // Each test gets its own configuration, data and runtime folders. The variables are set in
        // this process, and the sync program started later inherits them, so both programs work on
        // the same folders.
        for (const char* folder : {"config", "data", "run"})
            std::filesystem::create_directories(root.file(folder));
        // A runtime directory must be accessible to its owner alone, so the permissions are
        // replaced and not merely extended.
        std::filesystem::permissions(root.file("run"), std::filesystem::perms::owner_all);
        setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~HandBackEndToEnd() override {
        // The sync program goes first, while the simulated device and the temporary folder it
        // works with still exist.
        syncProgram.reset();
        platform::registry::closeAllConnections();
        // The environment outlives the fixture. The folder variables are set anew by the next
        // constructor, but this one would keep naming the port of a device that is gone.
        unsetenv("CORVANTIS_PORTS");
    }

    // The unit of the type with its factory block, or with that block changed.
    void startDeviceAndSyncProgram(int deviceType = 0, const std::function<void(sim::Bytes&)>& change = {}) {
        sim::DeviceOptions options;
        options.deviceType = deviceType;
        options.settingsFile = root.file("device-settings.bin");
        // The changed block has to be in the file before the device starts. It begins as the
        // factory block for the same serial number the device will have, so it differs only where
        // change writes.
        if (change) {
            sim::Bytes block = sim::settingsMessageLayout().factoryBlock(options.details.serialNumber);
            change(block);
            testing_support::writeFile(options.settingsFile, std::string(block.begin(), block.end()));
        }
        std::string error;
        device = sim::PtyDevice::start(options, error);
        ASSERT_TRUE(device) << error;
        // Set before the sync program is launched, because a child takes its copy of the
        // environment at that moment.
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
        // The settings are stored and the connections closed before the launch, so the sync
        // program finds the complete key from its start.
        platform::registry::closeAllConnections();
        syncProgram =
            std::make_unique<testing_support::ChildProcess>(ZORELO_PROGRAM, std::vector<std::string>{});
        // The log is the sign that the program has reached the unit. It is also printed on
        // failure, as it is the best hint to why no connection came up.
        ASSERT_TRUE(waitFor(
            [&] { return testing_support::readFile(syncLog()).find("Connected: ") != std::string::npos; },
            60s))
            << testing_support::readFile(syncLog());
        memory = std::make_unique<CSharedMemory>("SyncMemory", 8120);
        // The default 0 makes a value not yet published count as not valid, so the wait goes on
        // until the settings are there.
        ASSERT_TRUE(waitFor([&] { return memory->GetDwordValue("SettingsAreValid", 0) == 1; }, 30s));
    }
    // The settings program in this process over what the sync program published.
    void takePublishedSettings() {
        ASSERT_TRUE(application.LoadTranslations("eng"));
        auto config = std::make_unique<CQuorlanConfig>();
        // If no type was published, the default 0xFFFFFFFF becomes -1 as a LONG. That equals none
        // of the types 0, 3 and 6 the tests use, so their comparison of the type fails.
        config->DeviceType = static_cast<LONG>(memory->GetDwordValue("DEVICE", 0xFFFFFFFF));
        SettingsAnswer published{};
        DWORD length = 1028;
        ASSERT_TRUE(memory->GetValue("TorvaIISettings", published.data(), length));
        // Converted while the config is still owned here. The move on the next line leaves the
        // local pointer empty.
        ASSERT_TRUE(ConvertMessageToSettings(published, *config->pSettings));
        application.UseConfig(std::move(config));
        // The application gets its own object on the same named memory, with the same size, so the
        // fixture's memory stays usable for reading what was handed back.
        application.UseSharedMemory(std::make_unique<CSharedMemory>("SyncMemory", 8120));
    }
    // Waits for the unit to hold the expected block; names each byte that differs.
    void expectUnitBlock(const sim::Bytes& expected, const sim::Bytes& before) {
        // Polls the unit because the sync program writes the block in its own time. The bytes are
        // compared one by one only after 20 seconds without a match, to keep the failure readable.
        const bool written = waitFor([&] { return device->settingsBlock() == expected; }, 20s);
        const sim::Bytes after = device->settingsBlock();
        for (std::size_t i = 0; i < expected.size() && !written; ++i)
            EXPECT_EQ(int{after[i]}, int{expected[i]}) << "offset " << i << ", before " << int{before[i]};
    }
    std::string syncLog() const { return root.file("data") + "/Corvantis/Zorelo.err"; }

    // Declared first and therefore destroyed last, after the members that work with files in it.
    testing_support::TempFolder root;
    std::unique_ptr<sim::PtyDevice> device;
    std::unique_ptr<testing_support::ChildProcess> syncProgram;
    std::unique_ptr<CSharedMemory> memory;
    std::vector<std::string> boxes;
    // Answers each message box with OK, so none waits for a user, and keeps its text for the test
    // to compare.
    platform::ui::MessageBoxHandler answer{[this](const std::string& text, UINT) {
        boxes.push_back(text);
        return IDOK;
    }};
    // Attached before the application below is built and released after it is destroyed, as
    // members are taken down in reverse order.
    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    CQuorlanApp application;
};

TEST_F(HandBackEndToEnd, TheUnitGetsTheEditedOdometerAndVolumeAndNothingElse) {
    startDeviceAndSyncProgram();
    const sim::Bytes before = device->settingsBlock();
    ASSERT_EQ(before.size(), 1024u);
    takePublishedSettings();
    ASSERT_EQ(application.GetConfig()->DeviceType, 0);
    const bool miles = application.GetConfig()->pSettings->Units == 0;

    CMainWindow sheet("Device settings");
    // Queued before DoModal, which blocks until the sheet closes. The script runs inside its event
    // loop and must end by pressing OK, or the test would not go on.
    QTimer::singleShot(0, &sheet, [&] {
        auto* odometer = qobject_cast<QLineEdit*>(sheet.GetPage(0)->GetDlgItem(IDC_ODOMETER));
        odometer->setFocus();
        // Selecting the loaded text makes the typed digits replace it instead of being added to
        // it.
        odometer->selectAll();
        QTest::keyClicks(odometer, "1234.5");
        QTabBar* tabs = sheet.GetTabControl()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        qobject_cast<QSlider*>(sheet.GetPage(1)->GetDlgItem(IDC_VOLUME))->setValue(30);
        QTest::mouseClick(sheet.GetSheetButton(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{});

    // The block holds kilometres. For a unit in miles, 1234.5 becomes about 1986.735. The sum is
    // done in float because the comparison is byte for byte and a rounding difference would fail
    // it.
    const float odometer = miles ? 1234.5f * 1.609344f : 1234.5f;
    sim::Bytes expected = before;
    std::memcpy(expected.data() + 403, &odometer, 4);
    // Slider position 30 is stored as 70, so the byte does not simply repeat the position.
    expected[12] = 70; // volume
    expected[27] = 1;  // edited by the user
    expected[8] = 20;  // protocol time-out
    expectUnitBlock(expected, before);
}

// A unit's block: a type's factory block, or one with values off the pages' steps.
struct UnitBlock {
    const char* name;
    int deviceType;
    // Empty for the factory blocks; startDeviceAndSyncProgram then writes no settings file.
    std::function<void(sim::Bytes&)> change;
};

// GoogleTest finds this by the argument's type and prints the name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const UnitBlock& unit, std::ostream* out) {
    *out << unit.name;
}

// Values no control shows as they are, in the units the change gives.
void offTheSteps(sim::Bytes& block, BYTE units) {
    block[14] = units;
    // Read as a signed byte, 0xEC is -20, and -20 quarter hours are -5 hours.
    block[22] = 0xEC; // -5 h
    block[12] = 200;  // volume
    block[396] = 150; // backlight
    // Tenths of a metre: 110 is 11 m.
    block[408] = 110; // height 11 m
    // The 32 digits fill offsets 31 to 62, and no ending zero is copied after them.
    const std::string dialup = "01234567890123456789012345678901";
    std::copy(dialup.begin(), dialup.end(), block.begin() + 31);
    block[392] = 15;  // radar stealth
    block[393] = 20;  // radar mute
    block[872] = 45;  // laser stealth
    block[873] = 112; // laser mute
    block[897] = 10;  // variable speed limit
}

class UnitBlocks : public HandBackEndToEnd, public testing::WithParamInterface<UnitBlock> {};

// The user looks at every page, changes one box of each there and back, and
// presses OK: the unit gets its block back as it had it.
TEST_P(UnitBlocks, EveryPageSeenAndAnUnrelatedBoxToggledHandsTheBlockBackUnchanged) {
    startDeviceAndSyncProgram(GetParam().deviceType, GetParam().change);
    const sim::Bytes before = device->settingsBlock();
    ASSERT_EQ(before.size(), 1024u);
    takePublishedSettings();
    ASSERT_EQ(application.GetConfig()->DeviceType, GetParam().deviceType);

    CMainWindow sheet("Device settings");
    QTimer::singleShot(0, &sheet, [&] {
        QTabBar* tabs = sheet.GetTabControl()->tabBar();
        // Each page is shown once before anything is edited, so a page that alters values just by
        // being displayed would be noticed in the block.
        for (int page = 0; page < sheet.GetPageCount(); ++page)
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        auto* country = qobject_cast<QComboBox*>(sheet.GetPage(0)->GetDlgItem(IDC_CURRENT_COUNTRY));
        country->setFocus();
        // Down and Up cancel out as long as another entry follows the loaded one.
        QTest::keyClick(country, Qt::Key_Down);
        QTest::keyClick(country, Qt::Key_Up);
        for (int page = 1; page < sheet.GetPageCount(); ++page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            for (const int id : {IDC_DAYLIGHT_SAVING, IDC_AUTO_RANGE, IDC_WARN_WITHOUT_GPS,
                                 IDC_MILEAGE_LOGGING, IDC_USE_TRACK})
                if (auto* box = qobject_cast<QCheckBox*>(sheet.GetPage(page)->GetDlgItem(id));
                    box && box->isEnabled()) {
                    box->setFocus();
                    QTest::keyClick(box, Qt::Key_Space);
                    QTest::keyClick(box, Qt::Key_Space);
                }
        }
        QTest::mouseClick(sheet.GetSheetButton(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);

    sim::Bytes expected = before;
    expected[27] = 1; // edited by the user
    expected[8] = 20; // protocol time-out
    if (GetParam().deviceType != 6) {
        EXPECT_EQ(boxes, std::vector<std::string>{});
        expectUnitBlock(expected, before);
        return;
    }
    // The sync program writes no settings to this type: the block handed to it is checked.
    EXPECT_EQ(boxes, std::vector<std::string>{"The settings could not be written to the device."});
    SettingsAnswer handedBack{};
    DWORD length = 1028;
    ASSERT_TRUE(memory->GetValue("TorvaIISettings", handedBack.data(), length));
    // The message carries one byte ahead of the block, so offset 27 of the block is at index 28.
    // The 1024 bytes end at index 1024, within the length of 1028.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(int{handedBack[i + 1]}, int{expected[i]}) << "offset " << i;
    EXPECT_EQ(device->settingsBlock(), before);
}

INSTANTIATE_TEST_SUITE_P(
    FactoryAndOffTheSteps, UnitBlocks,
    testing::Values(UnitBlock{"factory-type-0", 0, {}}, UnitBlock{"factory-type-3", 3, {}},
                    UnitBlock{"factory-type-6", 6, {}},
                    UnitBlock{"off-the-steps-units-2", 0, [](sim::Bytes& b) { offTheSteps(b, 2); }},
                    UnitBlock{"off-the-steps-miles", 0, [](sim::Bytes& b) { offTheSteps(b, 0); }}),
    [](const testing::TestParamInfo<UnitBlock>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts letters, digits and underscores in these names, so "factory-type-0"
        // has to become "factory_type_0".
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The unit's boxes all loaded on or all loaded off, its sliders on their steps.
struct PutBackRun {
    const char* name;
    bool boxesOn;
    // Counts rounds of there and back: a box gets two key presses in each, eight for a count of 4.
    // Repeating shows up a value that drifts or is lost after the first round.
    int times;
};

void PrintTo(const PutBackRun& run, std::ostream* out) {
    *out << run.name;
}

void loadBoxes(sim::Bytes& block, bool on) {
    using namespace sim::settings_message;
    block[kDayLightSaving] = on ? 1 : 0;
    block[kAutoRange] = on ? 1 : 0;
    // Bit 0 is set in both cases, and just bit 2 differs: 0x05 is 1 + 4.
    block[kRadarGeneralFlags] = on ? 0x05 : 0x01; // warn without GPS is bit 2
    block[409] = on ? 1 : 0;                      // mileage logging
    // The box stands for an interval, so unticking and ticking it has to bring back the loaded 10
    // and not merely some value other than 0.
    block[kTrackInterval] = on ? 10 : 0;          // use track
    block[kVolume] = 40;
    block[kBandSensitivities + 3] = 50; // Ka band
}

// Changes the control and puts it back as the load showed it.
void changeAndPutBack(QWidget* control) {
    control->setFocus();
    // The kind of control decides how it is changed. One of another kind just receives the focus.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_Space);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Up);
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        const int loaded = slider->value();
        // Steps toward the middle, which keeps values from 0 to 100 in that range: 40 goes to 60
        // and back, 70 to 50 and back. The detour is needed because a slider signals nothing when
        // set to the value it already has.
        slider->setValue(loaded > 50 ? loaded - 20 : loaded + 20);
        slider->setValue(loaded);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString loaded = edit->text();
        edit->selectAll();
        QTest::keyClicks(edit, "1");
        edit->selectAll();
        // Typed key by key, so the field goes through the same editing signals as with a user.
        QTest::keyClicks(edit, loaded);
    }
}

class PutBackControls : public HandBackEndToEnd, public testing::WithParamInterface<PutBackRun> {};

// Every kind of control on several pages, changed and put back again and
// again: the unit gets its block back as it had it.
TEST_P(PutBackControls, EachControlShowingItsLoadedValueHandsBackTheLoadedBytes) {
    startDeviceAndSyncProgram(0, [](sim::Bytes& block) { loadBoxes(block, GetParam().boxesOn); });
    const sim::Bytes before = device->settingsBlock();
    ASSERT_EQ(before.size(), 1024u);
    takePublishedSettings();

    CMainWindow sheet("Device settings");
    // Ids found on no page are collected and compared after the sheet has closed. Stopping the
    // script at the first one would leave OK unpressed and DoModal waiting.
    std::vector<int> missing;
    QTimer::singleShot(0, &sheet, [&] {
        QTabBar* tabs = sheet.GetTabControl()->tabBar();
        for (int page = 0; page < sheet.GetPageCount(); ++page)
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        // In page order; several controls of a page follow each other.
        for (const int id : {IDC_CURRENT_COUNTRY, IDC_ODOMETER, IDC_DAYLIGHT_SAVING, IDC_VOLUME,
                             IDC_TIME_ZONE, IDC_AUTO_RANGE, IDC_WARN_WITHOUT_GPS, IDC_KA_BAND,
                             IDC_MILEAGE_LOGGING, IDC_BUSINESS_DISTANCE, IDC_USE_TRACK}) {
            int page = 0;
            // Searches for the first page that has the control, so the test need not know the
            // layout. Reaching the page count means that none has it.
            while (page < sheet.GetPageCount() && !sheet.GetPage(page)->GetDlgItem(id))
                ++page;
            if (page == sheet.GetPageCount()) {
                missing.push_back(id);
                continue;
            }
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            for (int time = 0; time < GetParam().times; ++time)
                changeAndPutBack(sheet.GetPage(page)->GetDlgItem(id));
        }
        QTest::mouseClick(sheet.GetSheetButton(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(missing, std::vector<int>{});
    EXPECT_EQ(boxes, std::vector<std::string>{});

    // Apart from these two bytes, the block must equal the loaded one whatever the number of
    // rounds.
    sim::Bytes expected = before;
    expected[27] = 1; // edited by the user
    expected[8] = 20; // protocol time-out
    expectUnitBlock(expected, before);
}

// Both starting states run with one to four rounds, eight runs in all, each with a fresh fixture
// and device. The names already use underscores and can be passed on as they are.
INSTANTIATE_TEST_SUITE_P(
    LoadedOnAndOff, PutBackControls,
    testing::Values(PutBackRun{"on_once", true, 1}, PutBackRun{"on_twice", true, 2},
                    PutBackRun{"on_three_times", true, 3}, PutBackRun{"on_four_times", true, 4},
                    PutBackRun{"off_once", false, 1}, PutBackRun{"off_twice", false, 2},
                    PutBackRun{"off_three_times", false, 3}, PutBackRun{"off_four_times", false, 4}),
    [](const testing::TestParamInfo<PutBackRun>& info) { return std::string(info.param.name); });

} // namespace
