// The settings sheet offscreen, driven by keys and clicks: every page loads
// the record and stores it back unchanged, the user's edits reach the block
// handed to the sync program, and a change of units reloads every page.

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/windows/AboutDlg.h"
#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "Saplow/SaplowResources.h"
#include "common/SharedMemory.h"
#include "platform/clock/Clock.h"
#include "platform/sync/WaitTimeout.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/MessageBoxes.h"
#include "records/SettingsCodec.h"
#include "records/SyncMemoryValues.h"
#include "resource_ids/SettingsIds.h"
#include "resource_ids/SharedIds.h"
#include "tests/platform/ui/Screenshots.h"
#include "tests/support/RuntimeFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <ostream>

namespace {

using namespace saplow::ids;

// Copied in the host's byte order into the first four bytes of the block by unitBlock.
constexpr DWORD kSerial = 0x43000123;

// Offsets count from the start of the message. The answer built from it has one byte in front, so
// the tests read the same value at handedBack()[1 + offset].
void put(SettingsMessage& message, std::size_t offset, BYTE value) {
    message[offset] = value;
}

// A unit's block whose values all lie on the pages' steps.
SettingsMessage unitBlock(BYTE units) {
    // The value-initialisation zeroes the block, so an offset not set below is 0. A test that
    // needs another value there changes it through the callback of start().
    SettingsMessage m{};
    std::memcpy(m.data(), &kSerial, 4);
    put(m, 8, 30);  // protocol time-out
    put(m, 10, 32); // warning range 1.6 km
    put(m, 12, 70); // volume
    put(m, 14, units);
    put(m, 19, 50);  // contrast
    put(m, 21, 1);   // daylight saving
    // Time zones count in quarter hours: 4 * 15 minutes is one hour. Zones west of Greenwich are
    // negative and stand in the byte as two's complement.
    put(m, 22, 4);   // GMT+1
    put(m, 23, 30);  // track interval
    put(m, 28, 3);   // language
    put(m, 65, 0);   // home country
    put(m, 372, 64); // track scale
    put(m, 374, 5);  // current country
    put(m, 387, 40); // X
    put(m, 388, 60); // Ku
    put(m, 389, 70); // K
    put(m, 390, 80); // Ka
    put(m, 392, 30); // radar stealth
    put(m, 393, 80); // radar mute
    put(m, 396, 80); // backlight
    put(m, 401, 1);  // radar enable
    // The floats go in with memcpy because their offsets, 403 and 410, are not aligned for a
    // float.
    const float odometer = 1000.0f;
    std::memcpy(m.data() + 403, &odometer, 4);
    const float business = 100.0f;
    std::memcpy(m.data() + 410, &business, 4);
    put(m, 409, 1);    // mileage logging
    // 0x0B is binary 1011: bit 0 switches the laser on, bits 1 and 3 are the two flags. The whole
    // byte has to come back, not just the bit that a check box shows.
    put(m, 871, 0x0B); // laser on, flags 1 and 3
    put(m, 872, 20);   // laser stealth
    put(m, 873, 60);   // laser mute
    put(m, 874, 5);    // laser warning time
    put(m, 897, 50);   // variable speed limit warning speed
    return m;
}

// Holds both ends of the shared memory: `application` is the program under test and `peer` plays
// the sync program. A test calls start() first, then run() with a script, then reads handedBack().
// Members are destroyed in reverse order, so the sheet goes before the memory, the application and
// the resources it was built on.
class SettingsSheet : public testing::Test {
protected:
    testing_support::RuntimeFolder runtime;
    platform::ManualClock clock{1000};
    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    std::vector<std::string> boxes;
    // Answers at once, so no message box can hold up the script. The texts stay in `boxes`, where
    // a test compares them or expects none.
    platform::ui::MessageBoxHandler answer{[this](const std::string& text, UINT) {
        boxes.push_back(text);
        return IDOK;
    }};
    CQuorlanApp application;
    // The name and size must match those of the CSharedMemory that start() gives the application,
    // or the two would not look at the same values.
    CSharedMemory peer{"SyncMemory", 8120};
    SettingsAnswer original{};
    std::unique_ptr<CMainWindow> sheet;

    // Builds the unit's state and then the sheet. `change` edits the block before it is encoded,
    // so the record in the config and the bytes in shared memory come from the same answer. The
    // sheet comes last because its set of pages depends on the device type in the config.
    void start(BYTE units, LONG deviceType = 0, const std::function<void(SettingsMessage&)>& change = {}) {
        SettingsMessage block = unitBlock(units);
        if (change)
            change(block);
        // Kept as the reference for the round trip: a byte that no edit touches must come back
        // equal to this one.
        original = MakeSettingsAnswer(block);
        ASSERT_TRUE(application.LoadTranslations("eng"));
        auto config = std::make_unique<CQuorlanConfig>();
        config->DeviceType = deviceType;
        ASSERT_TRUE(ConvertMessageToSettings(original, *config->pSettings));
        application.UseConfig(std::move(config));
        // The peer adds the values before the application gets its own view of the memory, so the
        // command slot, the valid flag, the device type and the settings are there from the start.
        ASSERT_TRUE(peer.AddValue("CommandData", 1024, nullptr));
        ASSERT_TRUE(peer.AddDwordValue("SettingsAreValid", 1));
        ASSERT_TRUE(peer.AddDwordValue("DEVICE", static_cast<DWORD>(deviceType)));
        ASSERT_TRUE(peer.AddValue("TorvaIISettings", 1028, original.data()));
        application.UseSharedMemory(std::make_unique<CSharedMemory>("SyncMemory", 8120));
        // The sync program writes each change to the unit within the pause.
        platform::setClock(&clock);
        // When the program sleeps on this clock while it waits for the sync program, the callback
        // puts a successful reply into the command slot. The wait thus ends with an answer and
        // without real time going by.
        clock.onSleep([this](std::chrono::milliseconds) {
            const CommandDataBlock done = CommandDataReply(true);
            peer.SetValue("CommandData", done.data(), 1024);
        });
        sheet = std::make_unique<CMainWindow>("Device settings");
    }
    // The clock is a member of the fixture, so the global pointer to it has to go before the
    // fixture is destroyed.
    void TearDown() override { platform::setClock(nullptr); }

    // The timer is set before DoModal, which blocks, and fires once the modal loop runs, so the
    // script works on a sheet that is showing. The result is IDOK when the script pressed OK and
    // -2 when it left the sheet open. A failed ASSERT inside the script only returns from the
    // script; the sheet is still ended here.
    INT_PTR run(const std::function<void()>& script) {
        QTimer::singleShot(0, sheet.get(), [&] {
            script();
            if (sheet->isVisible())
                sheet->EndDialog(-2);
        });
        return sheet->DoModal();
    }
    // Clicks the tab as a user would instead of setting the index, so the sheet's own page change
    // takes place. Indexes follow the pages this unit has, and type 3 has fewer than type 0.
    void clickTab(int index) {
        QTabBar* bar = sheet->GetTabControl()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(sheet->GetActiveIndex(), index);
    }
    // qobject_cast gives null when the control is of another widget class than W, so a wrong id or
    // class shows up as a null pointer.
    template <class W> W* control(int page, int id) {
        return qobject_cast<W*>(sheet->GetPage(page)->GetDlgItem(id));
    }
    // A check box clicked twice: the page is changed, its value is not.
    void toggleTwice(int page, int id) {
        // The box is enabled first because a disabled widget takes no keys. Two presses of Space
        // bring the check mark back to where it was but leave the page marked as changed, so OK
        // has something to store.
        auto* box = control<QCheckBox>(page, id);
        ASSERT_TRUE(box) << id;
        box->setEnabled(true);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_Space);
    }
    void pressOk() { QTest::mouseClick(sheet->GetSheetButton(IDOK), Qt::LeftButton); }
    // `length` goes in as the size of the buffer. The block includes the leading byte, so offset
    // 12 of the message is index 13 here.
    SettingsAnswer handedBack() {
        SettingsAnswer block{};
        DWORD length = 1028;
        EXPECT_TRUE(peer.GetValue("TorvaIISettings", block.data(), length));
        return block;
    }
    std::string text(int page, int id) { return sheet->GetPage(page)->GetDlgItemText(id); }
};

// Both counts come from a sheet built after the device type was set, which is why the change to
// type 0 is followed by a new window.
TEST_F(SettingsSheet, ModeZeroHasFivePagesForTypeThreeAndSevenForTypeZero) {
    start(1, 3);
    EXPECT_EQ(sheet->GetPageCount(), 5);
    sheet.reset();
    sheet = std::make_unique<CMainWindow>("Device settings");
    application.GetConfig()->DeviceType = 0;
    // The new window is built before the assignment destroys the old one, so two sheets exist for
    // a moment.
    sheet = std::make_unique<CMainWindow>("Device settings");
    EXPECT_EQ(sheet->GetPageCount(), 7);
}

// A unit's block and the way it differs from the pages' steps and ranges.
struct UnitCase {
    // Used twice: as part of the screenshots' file names and, with its hyphens replaced, as the
    // name of the test case. It must therefore be unique among the cases.
    const char* name;
    BYTE units;
    LONG deviceType;
    // Left empty when the block of unitBlock is used as it is; start() checks for that before it
    // calls.
    std::function<void(SettingsMessage&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const UnitCase& unit, std::ostream* out) {
    *out << unit.name;
}

// Adds to the fixture a way to find a page by class, because the index of a page depends on the
// device type while its class name does not.
class RoundTrip : public SettingsSheet, public testing::WithParamInterface<UnitCase> {
protected:
    // One check box of each page that has one, the page's class first.
    static constexpr std::pair<const char*, int> kUnrelatedBoxes[] = {
        {"CDevicePage", IDC_DAYLIGHT_SAVING},   {"CWarningsPage", IDC_AUTO_RANGE},
        {"CRadarPage", IDC_WARN_WITHOUT_GPS},   {"CMileagePage", IDC_MILEAGE_LOGGING},
        {"CTrackWaypointsPage", IDC_USE_TRACK},
    };
    // Returns -1 when this unit's sheet has no such page; the test then passes over that page's
    // box.
    int indexOf(const std::string& name) {
        for (int index = 0; index < sheet->GetPageCount(); ++index)
            if (name == sheet->GetPage(index)->GetRuntimeClassName())
                return index;
        return -1;
    }
};

// Every page changed and changed back hands back exactly what the unit had.
TEST_P(RoundTrip, EveryPageStoresWhatItLoaded) {
    // Each page is shown once so that it loads, then changed without a net effect, then stored by
    // OK. A page that rounds or clamps a value on the way in and writes the rounded one back fails
    // the comparison at the end.
    start(GetParam().units, GetParam().deviceType, GetParam().change);
    EXPECT_EQ(run([&] {
                  for (int page = 0; page < sheet->GetPageCount(); ++page) {
                      clickTab(page);
                      testing_support::saveScreenshot(*sheet, std::string("quorlan-page-") +
                                                                  std::to_string(page) + "-" +
                                                                  GetParam().name);
                  }
                  auto* country = control<QComboBox>(0, IDC_CURRENT_COUNTRY);
                  clickTab(0);
                  country->setFocus();
                  // Down and then Up ends on the entry it started from, as long as that entry is
                  // not the last one. The page counts as changed all the same.
                  QTest::keyClick(country, Qt::Key_Down);
                  QTest::keyClick(country, Qt::Key_Up);
                  for (const auto& [name, id] : kUnrelatedBoxes) {
                      if (const int page = indexOf(name); page >= 0) {
                          clickTab(page);
                          toggleTwice(page, id);
                      }
                  }
                  // The star in the title shows that the sheet took the key presses as edits.
                  // Without it the comparison below could pass merely because nothing was stored.
                  EXPECT_TRUE(sheet->windowTitle().endsWith(" *"));
                  pressOk();
              }),
              IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    // The expectation is the unit's own answer with two bytes replaced: the time-out goes from 30
    // to 20, and offset 27 is set to 1.
    SettingsAnswer expected = original;
    expected[1 + 8] = 20; // the protocol time-out of a hand-back
    expected[1 + 27] = 1; // edited by the user
    const SettingsAnswer got = handedBack();
    // Goes over the whole answer, so a change at an offset that no page shows is noticed too. The
    // message gives the offset in the message, one less than the index: index 23 is reported as
    // offset 22.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "offset " << i - 1;
}

INSTANTIATE_TEST_SUITE_P(
    Units, RoundTrip,
    testing::Values(UnitCase{"miles", 0, 0, {}}, UnitCase{"kilometres", 1, 0, {}},
                    // -5 h, read as the signed byte the unit keeps.
                    UnitCase{"western-zone", 1, 0, [](SettingsMessage& m) { m[22] = 0xEC; }},
                    // Speeds between the steps of miles: only a chosen speed is converted.
                    UnitCase{"speeds-off-the-mph-steps", 0, 0,
                             [](SettingsMessage& m) {
                                 // The unit keeps km/h while the page shows mph: 15 km/h is 9.3
                                 // mph and 112 km/h is 69.6 mph. Storing the nearest step again
                                 // would give other bytes, so an untouched speed must keep its
                                 // original value.
                                 m[392] = 15;  // radar stealth
                                 m[393] = 20;  // radar mute
                                 m[872] = 45;  // laser stealth
                                 m[873] = 112; // laser mute
                                 m[897] = 10;  // variable speed limit
                             }},
                    UnitCase{"speed-limit-130", 0, 0, [](SettingsMessage& m) { m[897] = 130; }},
                    // Percentages no slider can show, on the unit with a backlight.
                    UnitCase{"percentages-above-100", 1, 3,
                             [](SettingsMessage& m) {
                                 m[12] = 200;  // volume
                                 m[396] = 150; // backlight
                                 m[389] = 120; // K band
                             }},
                    UnitCase{"units-2", 2, 0, {}},
                    // Above the 10 m the hidden height edit accepts.
                    UnitCase{"height-11-m", 1, 0, [](SettingsMessage& m) { m[408] = 110; }}),
    [](const testing::TestParamInfo<UnitCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so
        // "western-zone" becomes "western_zone".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The slider runs opposite to the stored value: 25 snaps to 30, and 100 - 30 gives the 70 % that
// is shown and stored.
TEST_F(SettingsSheet, APercentageSliderSnapsToTensAndShowsTheStoredPercentage) {
    start(1);
    run([&] {
        clickTab(1);
        control<QSlider>(1, IDC_VOLUME)->setValue(25);
        EXPECT_EQ(control<QSlider>(1, IDC_VOLUME)->value(), 30);
        EXPECT_EQ(text(1, IDC_VOLUME_PERCENT), "70 %");
        pressOk();
    });
    EXPECT_EQ(handedBack()[1 + 12], 70);
}

// Position 189 settles on 190, which stands for 1.6 km. That is 32 steps of 50 m in the block and
// 1.6 / 1.609 = 0.99 in miles, the unit of this record.
TEST_F(SettingsSheet, TheWarningRangeSettlesOnATenthOfAKilometre) {
    start(0);
    run([&] {
        clickTab(2);
        control<QSlider>(2, IDC_RANGE_DISTANCE)->setValue(189);
        EXPECT_EQ(control<QSlider>(2, IDC_RANGE_DISTANCE)->value(), 190);
        EXPECT_EQ(text(2, IDC_RANGE_DISTANCE_TEXT), "0.99 miles");
        pressOk();
    });
    EXPECT_EQ(handedBack()[1 + 10], 32);
}

// The conversion is for display only. The edit goes from 1000.0 to 621.0, but the block still
// holds 1000.0 km, because nobody typed a new odometer.
TEST_F(SettingsSheet, AUnitsChangeReloadsEveryPageInTheNewUnits) {
    start(1);
    run([&] {
        // Visiting each page first makes them all load in kilometres, so the later checks show a
        // reload and not a first load.
        for (int page = 0; page < sheet->GetPageCount(); ++page)
            clickTab(page);
        EXPECT_EQ(text(0, IDC_ODOMETER), "1000.0");
        EXPECT_EQ(text(2, IDC_LIMIT_WARNING_SPEED_UNIT), "km/h");
        clickTab(1);
        auto* units = control<QComboBox>(1, IDC_UNITS);
        units->setFocus();
        QTest::keyClick(units, Qt::Key_Up);
        // Lets the event loop run after the key press, before the other pages are read.
        QTest::qWait(10);
        EXPECT_EQ(text(0, IDC_ODOMETER_LABEL), "&Odometer (miles):");
        EXPECT_EQ(text(0, IDC_ODOMETER), "621.0");
        EXPECT_EQ(text(2, IDC_LIMIT_WARNING_SPEED_UNIT), "mph");
        EXPECT_EQ(text(4, IDC_RADAR_STEALTH_SPEED_UNIT), "mph");
        EXPECT_EQ(text(5, IDC_BUSINESS_DISTANCE_UNIT), "miles");
        pressOk();
    });
    const SettingsAnswer block = handedBack();
    EXPECT_EQ(block[1 + 14], 0);
    float odometer = 0;
    std::memcpy(&odometer, block.data() + 1 + 403, 4);
    EXPECT_EQ(odometer, 1000.0f);
}

// An interval of 0 means that the track is off, and the slider is disabled. Ticking the box stores
// the slider's position, here 240, although the slider itself was not moved.
TEST_F(SettingsSheet, SwitchingTheTrackOnTakesTheSlidersInterval) {
    start(1, 0, [](SettingsMessage& m) { m[23] = 0; });
    run([&] {
        clickTab(6);
        EXPECT_FALSE(control<QSlider>(6, IDC_TRACK_INTERVAL)->isEnabled());
        auto* box = control<QCheckBox>(6, IDC_USE_TRACK);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_TRUE(control<QSlider>(6, IDC_TRACK_INTERVAL)->isEnabled());
        pressOk();
    });
    EXPECT_EQ(handedBack()[1 + 23], 240);
}

TEST_F(SettingsSheet, ATypedOdometerGoesFirstAsItsOwnCommand) {
    start(1);
    // The sync program takes the command and answers it.
    ASSERT_EQ(peer.WaitForValueChange("CommandData", 0), platform::WAIT_TIMEOUT);
    // std::launch::async puts this on a thread of its own. Run lazily, it would start only at
    // get(), after the sheet had closed, and nobody would answer the command. If no command comes
    // within ten seconds, the returned block stays zero and the check of its first byte fails.
    auto syncProgram = std::async(std::launch::async, [this] {
        CommandDataBlock command{};
        DWORD length = 1024;
        if (peer.WaitForValueChange("CommandData", 10000) == 0)
            (void)peer.GetValue("CommandData", command.data(), length);
        const CommandDataBlock done = CommandDataReply(true);
        peer.SetValue("CommandData", done.data(), 1024);
        return command;
    });
    run([&] {
        auto* edit = control<QLineEdit>(0, IDC_ODOMETER);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "1234.5");
        pressOk();
    });
    // get() joins the thread, so the command is complete before it is read. Byte 0 is the command
    // code and the odometer is a float at offset 5.
    const CommandDataBlock command = syncProgram.get();
    EXPECT_EQ(command[0], 29);
    float odometer = 0;
    std::memcpy(&odometer, command.data() + 5, 4);
    EXPECT_EQ(odometer, 1234.5f);
    // The typed value must be in the settings as well as in the command, or the block would carry
    // the old 1000.0 back to the unit.
    const SettingsAnswer block = handedBack();
    std::memcpy(&odometer, block.data() + 1 + 403, 4);
    EXPECT_EQ(odometer, 1234.5f);
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

// The box has to be placed from a fixed position. Moving it relative to where it stands would
// shift it again at each UpdateControls, which is what the repeated calls would show.
TEST_F(SettingsSheet, TheOffHeadingBoxHasTwoPlacesHoweverOftenThePageIsUpdated) {
    start(1, 3);
    run([&] {
        clickTab(2);
        auto* page = dynamic_cast<CQuorlanPage*>(sheet->GetPage(2));
        const int lower = control<QCheckBox>(2, IDC_WARN_OFF_HEADING)->y();
        for (int i = 0; i < 3; ++i)
            page->UpdateControls();
        EXPECT_EQ(control<QCheckBox>(2, IDC_WARN_OFF_HEADING)->y(), lower);
        // The page looks at the config's device type at each update, so changing it here is enough
        // to move the box up by 12 without building a new sheet.
        application.GetConfig()->DeviceType = 0;
        page->UpdateControls();
        const int upper = control<QCheckBox>(2, IDC_WARN_OFF_HEADING)->y();
        page->UpdateControls();
        EXPECT_EQ(control<QCheckBox>(2, IDC_WARN_OFF_HEADING)->y(), upper);
        EXPECT_EQ(lower - upper, 12);
        EXPECT_EQ(text(2, IDC_WARN_OFF_HEADING), "Warn about off &heading locations");
    });
}

// A language without an entry leaves the combo box at -1. Storing the page must then keep the
// unit's code 2 and not write something derived from -1.
TEST_F(SettingsSheet, TheDevicePageTellsOfALanguageItCannotShowAndKeepsIt) {
    start(1, 0, [](SettingsMessage& m) {
        m[28] = 2;  // a language code without an entry
        m[22] = 0;  // GMT
        m[862] = 0; // no second sound type
    });
    run([&] {
        clickTab(1);
        EXPECT_EQ(boxes,
                  std::vector<std::string>{"The device's display language is not one this program knows; the "
                                           "language is left as it is."});
        EXPECT_EQ(control<QComboBox>(1, IDC_TIME_ZONE)->currentIndex(), 26);
        EXPECT_EQ(control<QComboBox>(1, IDC_SOUND_TYPE)->count(), 1);
        EXPECT_EQ(control<QComboBox>(1, IDC_LANGUAGE)->currentIndex(), -1);
        boxes.clear();
        // An edit elsewhere on the page makes OK store it, so the language goes through the store
        // path and not just past it.
        toggleTwice(1, IDC_DAYLIGHT_SAVING);
        pressOk();
    });
    EXPECT_EQ(handedBack()[1 + 28], 2);
    EXPECT_EQ(handedBack()[1 + 22], 0);
}

// Not every flagged entry gets a row: four country codes give two names, and of the location slots
// 0, 2 and 3 the middle one is left out.
TEST_F(SettingsSheet, TheDatabasePageListsWhatTheUnitDownloads) {
    start(1, 0, [](SettingsMessage& m) {
        for (const std::size_t code : {0, 5, 29, 30})
            m[116 + code] = 0x80;
        for (const std::size_t slot : {0, 2, 3})
            m[84 + slot] = 0x01;
        m[24] = 1; // new locations on the unit
    });
    run([&] {
        clickTab(3);
        // Collects the first column from top to bottom, so the comparisons check the order of the
        // rows as well as their texts.
        const auto rows = [&](int id) {
            std::vector<std::string> texts;
            auto* list = control<QTreeWidget>(3, id);
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                texts.push_back(list->topLevelItem(i)->text(0).toStdString());
            return texts;
        };
        EXPECT_EQ(rows(IDC_COUNTRIES), (std::vector<std::string>{"United Kingdom", "France"}));
        EXPECT_EQ(rows(IDC_LOCATION_TYPES), (std::vector<std::string>{"Location type 0", "Location type 3"}));
        EXPECT_EQ(text(3, IDC_NEW_LOCATIONS_NOTICE), "The device has information about new locations.\n");
    });
}

// A disabled box still has to show the unit's state, and storing the page because of another box
// must leave the enable bytes of radar and laser alone.
TEST_F(SettingsSheet, TheEnableBoxesOfTheDetectorsCannotChangeInUserMode) {
    start(1);
    run([&] {
        clickTab(4);
        EXPECT_FALSE(control<QCheckBox>(4, IDC_RADAR_ENABLE)->isEnabled());
        EXPECT_TRUE(control<QCheckBox>(4, IDC_RADAR_ENABLE)->isChecked());
        toggleTwice(4, IDC_WARN_WITHOUT_GPS);
        pressOk();
    });
    EXPECT_EQ(handedBack()[1 + 401], 1);
    EXPECT_EQ(handedBack()[1 + 871], 0x0B);
}

// 0xEC is 236, or 236 - 256 = -20 as a signed byte: twenty quarter hours, five hours west. Read as
// unsigned, it would match no zone of that kind.
TEST_F(SettingsSheet, ATimeZoneWestOfGreenwichIsShownAndChosenAsItsSignedOffset) {
    start(1, 0, [](SettingsMessage& m) { m[22] = 0xEC; }); // -5 h
    run([&] {
        clickTab(1);
        auto* zones = control<QComboBox>(1, IDC_TIME_ZONE);
        EXPECT_EQ(zones->currentIndex(), quorlan::TimeZoneIndex(-20));
        zones->setFocus();
        // Three entries lead from -20 to -16, four quarter hours, so positions in the list are not
        // evenly spaced and have to go through TimeZoneOffset. -16 is stored as 256 - 16 = 0xF0.
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(zones, Qt::Key_Down);
        ASSERT_EQ(quorlan::TimeZoneOffset(zones->currentIndex()), -16);
        pressOk();
    });
    EXPECT_EQ(handedBack()[1 + 22], 0xF0); // -4 h
}

// The box is inverted on this type, so ticking it clears bit 0: 0x05 becomes 0x04. Bit 2 has no
// part in this and must survive.
TEST_F(SettingsSheet, TheHeadingBoxOfTypeThreeSetsAndClearsOnlyItsOwnBit) {
    start(1, 3, [](SettingsMessage& m) { m[11] = 0x05; }); // off-heading warning and a bit of its own
    run([&] {
        clickTab(2);
        auto* box = control<QCheckBox>(2, IDC_WARN_OFF_HEADING);
        EXPECT_FALSE(box->isChecked()) << "checked means bit 0 clear on this type";
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        pressOk();
    });
    EXPECT_EQ(handedBack()[1 + 11], 0x04);
}

// The change of units loads the database page a second time. Text appended to the notice instead
// of replacing it would then stand there twice, which the exact comparison would catch.
TEST_F(SettingsSheet, AChangeOfUnitsLeavesTheNoticeOfNewLocationsSaidOnce) {
    start(1, 0, [](SettingsMessage& m) { m[24] = 1; });
    run([&] {
        for (int page = 0; page < sheet->GetPageCount(); ++page)
            clickTab(page);
        clickTab(1);
        auto* units = control<QComboBox>(1, IDC_UNITS);
        units->setFocus();
        QTest::keyClick(units, Qt::Key_Up);
        QTest::qWait(10);
        EXPECT_EQ(text(2, IDC_LIMIT_WARNING_SPEED_UNIT), "mph") << "the other pages did reload";
        EXPECT_EQ(text(3, IDC_NEW_LOCATIONS_NOTICE), "The device has information about new locations.\n");
    });
}

TEST_F(SettingsSheet, TheAboutBoxNamesTheVersionAndNoSystemCommandOpensIt) {
    start(1);
    run([&] {
        for (const UINT command : {0x80EBu, 0x80E0u, 0x80EFu})
            sheet->OnSysCommand(command, 0);
        EXPECT_EQ(QApplication::activeModalWidget(), sheet.get()) << "no About box over the sheet";
        CAboutDlg about(sheet.get());
        // Set before DoModal, since that call blocks. The timer then fires inside the nested loop
        // of the box and ends it.
        QTimer::singleShot(0, &about, [&] {
            EXPECT_EQ(about.GetDlgItemText(IDC_QUORLAN_VERSION),
                      "Quorlan Version " + application.GetVersion());
            testing_support::saveScreenshot(about, "quorlan-about");
            about.EndDialog(IDOK);
        });
        EXPECT_EQ(about.DoModal(), IDOK);
    });
}

} // namespace
