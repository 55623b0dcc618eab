// The pages of database mode that need no server, offscreen: the advanced
// page's load, store and change rules, and the downloads and user pages,
// which no path of the program shows, loading and storing their fields.

#include "KT_SETTINGS/windows/AdvancedPage.h"
#include "KT_SETTINGS/windows/DevicePage.h"
#include "KT_SETTINGS/windows/DownloadsPage.h"
#include "KT_SETTINGS/windows/FactoryPage.h"
#include "KT_SETTINGS/windows/GeneralPage.h"
#include "KT_SETTINGS/windows/UserPage.h"
#include "resource_ids/SettingsIds.h"
#include "tests/KT_SETTINGS/windows/PageHarness.h"
#include "tests/platform/ui/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using namespace saplow::ids;

// Each test calls start with the access level, fills the record, and then builds a page and works
// on it inside show. The page loads its controls from the record, and UpdateData(TRUE) checks them
// and stores them back, returning false when a value is refused. The texts of message boxes
// collect in boxes, so a test can tell a silent refusal from one the user sees. Fields must be set
// before the page is built, or the page has to be told to load again.
class DatabaseModePages : public testing::Test, public PageHarness {
protected:
    // The id must name a widget of class W: qobject_cast gives null for another class as well as
    // for a missing control. The check is an EXPECT because ASSERT returns without a value, which
    // a function returning a pointer does not allow.
    template <class W> static W* control(CPropertyPage& page, int id) {
        auto* widget = qobject_cast<W*>(page.GetDlgItem(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    // Selecting everything first lets the first key replace the old text. The page meets the value
    // key by key, so "25" passes through "2", and a rule that acts on a single keystroke is
    // exercised too.
    static void type(CPropertyPage& page, int id, const char* text) {
        QLineEdit* edit = control<QLineEdit>(page, id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // A whole value put in at once, as a paste would.
    static void put(CPropertyPage& page, int id, const char* text) {
        QLineEdit* edit = control<QLineEdit>(page, id);
        edit->selectAll();
        edit->insert(text);
    }
    // The space bar toggles a check box that has the focus, so the change goes through the
    // widget's own input handling, as setChecked would not, and does not depend on where the box
    // is drawn.
    static void click(CPropertyPage& page, int id) {
        QCheckBox* box = control<QCheckBox>(page, id);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }
    static std::string shown(CPropertyPage& page, int id) { return page.GetDlgItemText(id); }
};

// The record counts in tens of days, so 3 is shown as 30. A typed 25 is stored as 25 / 10 = 2, and
// the lost remainder shows on the next load as 20. The largest value taken is 2550, stored as 255;
// 2551 makes UpdateData fail and brings up the prompt.
TEST_F(DatabaseModePages, TheAdvancedPageStoresTheValidTimeInTensOfDaysAndChecksIgnoreOnAnyOtherChange) {
    start(2);
    record->ForceToDownloadDataInterval = 3;
    CAdvancedPage page;
    show(page, [&] {
        EXPECT_EQ(shown(page, IDC_VALID_DAYS), "30");
        EXPECT_FALSE(control<QCheckBox>(page, IDC_IGNORE_DEVICE_SETTINGS)->isChecked());
        type(page, IDC_VALID_DAYS, "25");
        // Ignore is checked by the edit itself, before anything is stored.
        EXPECT_TRUE(control<QCheckBox>(page, IDC_IGNORE_DEVICE_SETTINGS)->isChecked());
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->ForceToDownloadDataInterval, 2);
        EXPECT_EQ(record->IgnoreDeviceSettingsUpdate, 1);
        page.LoadFromSettings();
        EXPECT_EQ(shown(page, IDC_VALID_DAYS), "20");

        type(page, IDC_VALID_DAYS, "2550");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->ForceToDownloadDataInterval, 255);
        EXPECT_TRUE(boxes.empty());
        put(page, IDC_VALID_DAYS, "2551");
        EXPECT_FALSE(page.UpdateData(TRUE));
        EXPECT_EQ(record->ForceToDownloadDataInterval, 255) << "a value out of range is not taken";
        EXPECT_FALSE(boxes.empty()) << "the range prompt shows";
    });
}

// The page checks Ignore at the moment another control changes, not when it stores. A click on
// Ignore after the last change therefore stands: Flags gets 1 << 4, yet Ignore is stored as 0.
TEST_F(DatabaseModePages, ClickingIgnoreItselfLeavesItAsTheUserSetIt) {
    start(2);
    record->IgnoreDeviceSettingsUpdate = 1;
    CAdvancedPage page;
    show(page, [&] {
        click(page, IDC_IGNORE_DEVICE_SETTINGS);
        EXPECT_FALSE(control<QCheckBox>(page, IDC_IGNORE_DEVICE_SETTINGS)->isChecked());
        click(page, IDC_FLAG_4); // Flag 4
        EXPECT_TRUE(control<QCheckBox>(page, IDC_IGNORE_DEVICE_SETTINGS)->isChecked());
        click(page, IDC_IGNORE_DEVICE_SETTINGS);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->IgnoreDeviceSettingsUpdate, 0);
        EXPECT_EQ(record->Flags, 1 << 4);
    });
}

TEST_F(DatabaseModePages, EveryFlagAndFieldComesBackAsItWasLoaded) {
    start(2);
    TorvaIISettings& s = *record;
    // 0xA5 sets bits 0, 2, 5 and 7 and leaves the others clear, so a box tied to the wrong bit
    // would show. Where char is signed the value is negative, which also exposes a sign carried
    // into the upper bits.
    s.Flags = static_cast<char>(0xA5);
    s.ShowDebugInfo = 0x15A; // bit 8 belongs to no box and stays
    s.InitFlag = 1;
    s.ForceToDeleteDatabase = 1;
    s.ForceToDownloadDataInterval = 9;
    // 2.6 has no exact binary form, and the comparison below is exact, so the stored value must be
    // the very float that was loaded.
    s.PreferredFirmware = 2.6f;
    s.ProtocolTimeout = 45;
    s.Mode = 3;
    s.BacklightColour = 0x00FF8040;
    s.AlarmBacklightColour = 0x000000FF;
    s.FreeMemory = 123456;
    const TorvaIISettings before = s;
    CAdvancedPage page;
    show(page, [&] {
        EXPECT_EQ(shown(page, IDC_PREFERRED_FIRMWARE), "2.6");
        EXPECT_EQ(shown(page, IDC_FREE_BYTES), "123456");
        click(page, IDC_INITIALIZED);
        click(page, IDC_INITIALIZED); // changed twice: the page is marked, the value is not
        ASSERT_TRUE(page.UpdateData(TRUE));
        TorvaIISettings expected = before;
        // The first of the two clicks already checked Ignore, and clicking back does not undo
        // that. It is the one field allowed to differ from the copy taken before the page was
        // built.
        expected.IgnoreDeviceSettingsUpdate = 1;
        EXPECT_EQ(s.Flags, expected.Flags);
        EXPECT_EQ(s.ShowDebugInfo, expected.ShowDebugInfo);
        EXPECT_EQ(s.Mode, expected.Mode);
        EXPECT_EQ(s.PreferredFirmware, expected.PreferredFirmware);
        EXPECT_EQ(s.BacklightColour, expected.BacklightColour);
        EXPECT_EQ(s.AlarmBacklightColour, expected.AlarmBacklightColour);
        EXPECT_EQ(s.ProtocolTimeout, expected.ProtocolTimeout);
        EXPECT_EQ(s.ForceToDownloadDataInterval, expected.ForceToDownloadDataInterval);
        EXPECT_EQ(s.InitFlag, expected.InitFlag);
        EXPECT_EQ(s.ForceToDeleteDatabase, expected.ForceToDeleteDatabase);
        EXPECT_EQ(s.IgnoreDeviceSettingsUpdate, expected.IgnoreDeviceSettingsUpdate);
        EXPECT_EQ(s.AverageSpeed, expected.AverageSpeed);
        EXPECT_EQ(s.AverageSpeedCount, expected.AverageSpeedCount);
        // The separate checks above name the field that went wrong; this one also covers fields
        // that have no check of their own.
        EXPECT_EQ(s, expected);
        testing_support::saveScreenshot(page, "quorlan-advanced-page");
    });
}

// No list entry matches 300, so the list has no selection. The click on another box makes the page
// store, and that store must leave Mode alone and not write the -1 of the empty selection over it.
TEST_F(DatabaseModePages, AModeTheListCannotShowKeepsItsField) {
    start(2);
    record->Mode = 300;
    CAdvancedPage page;
    show(page, [&] {
        EXPECT_EQ(qobject_cast<QComboBox*>(page.GetDlgItem(IDC_DEVICE_MODE))->currentIndex(), -1);
        click(page, IDC_REWRITE_DATABASE);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->Mode, 300);
        EXPECT_EQ(record->ForceToDeleteDatabase, 1);
    });
}

TEST_F(DatabaseModePages, TheStatisticsNameTheChipAndShowTheAverageSpeedInTheUnitsOfTheRecord) {
    struct Case {
        LONG chip;
        const char* chipText;
        LONG units;
        const char* speedText;
    };
    // 32, 34, 35 and 36 are the characters ' ', '"', '#' and '$' that ChipName takes. With units 0
    // the speed of 100 is shown in miles: 100 * 0.621 is about 62. The number in brackets is the
    // count of readings and is not converted.
    const Case cases[] = {
        {32, "Chip ver: 2e", 1, "Avg speed: 100 (7)"},
        {34, "Chip ver: LP", 0, "Avg speed: 62 (7)"},
        {35, "Chip ver: LP2", 1, "Avg speed: 100 (7)"},
        {36, "Chip ver: undefined", 1, "Avg speed: 100 (7)"},
    };
    start(2);
    for (const Case& c : cases) {
        record->ChipVersion = c.chip;
        record->Units = c.units;
        record->AverageSpeed = 100;
        record->AverageSpeedCount = 7;
        record->LocationsNum = 4200;
        CAdvancedPage page;
        show(page, [&] {
            EXPECT_EQ(shown(page, IDC_CHIP_VERSION), c.chipText);
            EXPECT_EQ(shown(page, IDC_AVERAGE_SPEED), c.speedText);
            EXPECT_EQ(shown(page, IDC_LOCATION_COUNT), "Locations: 4200");
        });
    }
}

// The box is a request carried out by the next store, not a state of the record. Once it has run
// the page must drop it, otherwise the second store would wipe the 50 that arrived in between.
TEST_F(DatabaseModePages, ResettingTheAverageSpeedClearsItAndItsCountOnce) {
    start(2);
    record->AverageSpeed = 88;
    record->AverageSpeedCount = 12;
    CAdvancedPage page;
    show(page, [&] {
        click(page, IDC_RESET_AVERAGE_SPEED);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->AverageSpeed, 0);
        EXPECT_EQ(record->AverageSpeedCount, 0u);
        record->AverageSpeed = 50; // the unit reports again
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->AverageSpeed, 50) << "the request ran once";
    });
}

// The click takes effect at once in the program's configuration, without UpdateData and without a
// message box. A second click before the request is carried out withdraws it.
TEST_F(DatabaseModePages, ReserialisingIsAPendingRequestOfTheProgram) {
    start(2);
    CAdvancedPage page;
    show(page, [&] {
        click(page, IDC_RESERIALIZE);
        EXPECT_TRUE(control<QCheckBox>(page, IDC_RESERIALIZE)->isChecked());
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_TRUE(application.GetConfig()->SerializeUnit);
        click(page, IDC_RESERIALIZE);
        EXPECT_FALSE(application.GetConfig()->SerializeUnit);
    });
}

TEST_F(DatabaseModePages, AtAccessLevelOneTheAdvancedPageShowsItsValuesWithEveryControlDisabled) {
    start(1);
    record->ForceToDownloadDataInterval = 3;
    CAdvancedPage page;
    show(page, [&] {
        EXPECT_EQ(shown(page, IDC_VALID_DAYS), "30");
        // Direct children are enough: in Qt a disabled widget disables the widgets inside it, such
        // as the edit of a combo box.
        for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(child->isEnabled()) << child->metaObject()->className();
    });
}

// The prefix is one character in the record. An empty edit is stored as the character with value
// 0, not as the digit '0', so the two stay distinct.
TEST_F(DatabaseModePages, TheDownloadsPageRefusesAPrefixThatIsNoDigitAndStoresAnEmptyOneAsZero) {
    start(2);
    record->DialUpPrefix = '9';
    record->UseInternationalDial = 1;
    record->InternationalDialCode = "00";
    record->HomeCountryDialCode = "44";
    CDownloadsPage page;
    show(page, [&] {
        EXPECT_EQ(shown(page, IDC_DIALUP_PREFIX), "9");
        EXPECT_TRUE(control<QCheckBox>(page, IDC_USE_INTERNATIONAL_DIAL)->isChecked());
        EXPECT_EQ(shown(page, IDC_INTERNATIONAL_DIAL_CODE), "00");
        EXPECT_EQ(shown(page, IDC_HOME_DIAL_CODE), "44");
        EXPECT_EQ(shown(page, IDC_DOWNLOAD_STATISTICS), "") << "nothing sets the statistics";
        testing_support::saveScreenshot(page, "quorlan-downloads-page");

        // The letter is refused as it is typed, with one message, and the edit goes back to "9".
        // The later store therefore finds a valid prefix and can still take the new international
        // code.
        type(page, IDC_DIALUP_PREFIX, "a");
        EXPECT_EQ(boxes, std::vector<std::string>{"The dial-up prefix must be a digit."});
        EXPECT_EQ(shown(page, IDC_DIALUP_PREFIX), "9") << "the prefix before the letter";
        type(page, IDC_INTERNATIONAL_DIAL_CODE, "001");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->DialUpPrefix, '9') << "a refused prefix never reaches the record";
        control<QLineEdit>(page, IDC_DIALUP_PREFIX)->selectAll();
        QTest::keyClick(control<QLineEdit>(page, IDC_DIALUP_PREFIX), Qt::Key_Backspace);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->DialUpPrefix, 0);
        EXPECT_EQ(record->InternationalDialCode, "001");
        type(page, IDC_DIALUP_PREFIX, "7");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->DialUpPrefix, '7');
        // Five characters against a limit of four: the store fails as a whole and the record keeps
        // "44".
        put(page, IDC_HOME_DIAL_CODE, "44444");
        EXPECT_FALSE(page.UpdateData(TRUE)) << "four characters at most";
        EXPECT_EQ(record->HomeCountryDialCode, "44");
    });
}

TEST_F(DatabaseModePages, TheUserPageShowsAndStoresEveryOwnerFieldInTheTemplatesEdits) {
    start(2);
    record->FirstName = "Ann";
    record->Surname = "Owner";
    record->Address = "1 High Street";
    record->Postcode = "AB1 2CD";
    record->DayPhone = "0123 456";
    record->EvePhone = "0123 789";
    record->MobPhone = "07700 900";
    record->Email = "ann@example.org";
    CUserPage page;
    show(page, [&] {
        EXPECT_EQ(shown(page, IDC_USER_FIRST_NAME), "Ann");
        EXPECT_EQ(shown(page, IDC_USER_SURNAME), "Owner");
        // The address is a multi-line edit, so it is read through its own widget class. The type
        // helper expects a QLineEdit and cannot be used for it either, which is why its keys are
        // sent by hand further down.
        EXPECT_EQ(control<QPlainTextEdit>(page, IDC_USER_ADDRESS)->toPlainText().toStdString(),
                  "1 High Street");
        EXPECT_EQ(shown(page, IDC_USER_POSTCODE), "AB1 2CD");
        EXPECT_EQ(shown(page, IDC_USER_DAY_PHONE), "0123 456");
        EXPECT_EQ(shown(page, IDC_USER_EVENING_PHONE), "0123 789");
        EXPECT_EQ(shown(page, IDC_USER_MOBILE_PHONE), "07700 900");
        EXPECT_EQ(shown(page, IDC_USER_EMAIL), "ann@example.org");
        testing_support::saveScreenshot(page, "quorlan-user-page");
        QPlainTextEdit* address = control<QPlainTextEdit>(page, IDC_USER_ADDRESS);
        address->setFocus();
        address->selectAll();
        QTest::keyClicks(address, "2 Low Road");
        // Storing before any other field is touched shows that the address edit marks the page as
        // changed by itself; a later edit of the surname would hide it if it did not.
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->Address, "2 Low Road") << "a change of the multi-line address alone is taken";
        type(page, IDC_USER_SURNAME, "Newowner");
        type(page, IDC_USER_EMAIL, "new@example.org");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->Surname, "Newowner");
        EXPECT_EQ(record->Email, "new@example.org");
        EXPECT_EQ(record->FirstName, "Ann");
        // The text is exactly 20 characters long, one more than the field takes.
        put(page, IDC_USER_FIRST_NAME, "Twenty characters ab");
        EXPECT_FALSE(page.UpdateData(TRUE)) << "nineteen characters at most";
        EXPECT_EQ(record->FirstName, "Ann");
    });
}

// The number uses all 32 characters, so a limit one too small on showing or storing would cut off
// the last digit. The two clicks leave the Stolen box as it was but make the page store, so the
// number passes through its edit without being typed.
TEST_F(DatabaseModePages, ADialUpNumberThatFillsItsFieldIsShownAndKeptWhole) {
    start(2);
    const std::string number = "01234567890123456789012345678901";
    ASSERT_EQ(number.size(), 32u);
    record->DialupNumber = number;
    CFactoryPage page;
    show(page, [&] {
        EXPECT_EQ(shown(page, IDC_DIALUP_NUMBER), number);
        click(page, IDC_STOLEN);
        click(page, IDC_STOLEN);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->DialupNumber, number);
    });
}

// 2.0 m is 78.74 inches, shown as 79 inches or 6' 7", which would convert back to 2.0066 m. The
// page must therefore keep the loaded height for as long as the text is the one it showed.
TEST_F(DatabaseModePages, AHeightInFeetGoesBackOnlyAsTyped) {
    start(2);
    record->Units = 0;
    record->VehicleHeight = 2.0f; // shown rounded up to 6' 7"
    CGeneralPage page;
    show(page, [&] {
        EXPECT_EQ(shown(page, IDC_VEHICLE_HEIGHT), "6' 7\"");
        click(page, IDC_STICKY_SELECTION);
        click(page, IDC_STICKY_SELECTION);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->VehicleHeight, 2.0f) << "an unedited height is not rounded to the inch";
        // A height that differs from the shown one is converted: 6 * 0.3048 + 8 * 0.0254 = 2.032
        // m.
        type(page, IDC_VEHICLE_HEIGHT, "6' 8\"");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_FLOAT_EQ(record->VehicleHeight, 6 * 0.3048f + 8 * 0.0254f);
        // The stored height is 2.032 m by now, yet the text first shown brings back exactly 2.0
        // and not a converted 2.0066.
        type(page, IDC_VEHICLE_HEIGHT, "6' 7\"");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->VehicleHeight, 2.0f) << "the height typed back as shown is the unit's";
    });
}

// Language 3 selects index 2. Code 2 has no index, so the reload must clear the selection; if
// index 2 stayed from the unit before, the next store would write 3 over the new unit's 2.
TEST_F(DatabaseModePages, ALanguageWithoutAnEntryIsNotTakenFromTheUnitBefore) {
    start(2);
    record->Language = 3;
    CDevicePage page;
    show(page, [&] {
        EXPECT_EQ(control<QComboBox>(page, IDC_LANGUAGE)->currentIndex(), 2);
        // The next unit's settings, as the general page loads them.
        record->Language = 2;
        (void)page.OnSettingsReload();
        EXPECT_EQ(boxes.size(), 1u) << "the language is left as it is";
        EXPECT_EQ(control<QComboBox>(page, IDC_LANGUAGE)->currentIndex(), -1);
        // Two clicks mark the page as changed and leave the box as it was, so the store runs with
        // the language list still empty.
        click(page, IDC_DAYLIGHT_SAVING);
        click(page, IDC_DAYLIGHT_SAVING);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->Language, 2);
    });
}

// Each keystroke and click stores; a control put back hands back the unit's
// value, and a bit another page changed stays as that page left it.
TEST_F(DatabaseModePages, AdvancedControlsPutBackHandBackTheUnitsValues) {
    start(2);
    record->Flags = 0x10;
    record->ForceToDownloadDataInterval = 3;
    CAdvancedPage page;
    show(page, [&] {
        // An even number of clicks leaves bit 0 as it was loaded. The loop variable hides the
        // click helper, so the call has to name the class.
        for (int click = 0; click < 4; ++click)
            DatabaseModePages::click(page, IDC_FLAG_0);
        // This bit is set after the page loaded. Writing back the whole byte from the load would
        // lose it; merging just the page's own changes gives 0x10 | 0x04 = 0x14.
        record->Flags |= 0x04; // the warnings page's box, stored there
        type(page, IDC_VALID_DAYS, "40");
        type(page, IDC_VALID_DAYS, "30");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->Flags, 0x14);
        EXPECT_EQ(record->ForceToDownloadDataInterval, 3);
        // Putting the values back does not clear Ignore: the page checked it on the first change,
        // and it stays checked until the user clicks it.
        EXPECT_EQ(record->IgnoreDeviceSettingsUpdate, 1) << "the box the page checked itself";
    });
}

// Retyping the number and deleting the added letter must end with the texts as they were loaded.
// The number belongs to the unit's record, while the notes belong to the program's configuration,
// so one store has to get both places right.
TEST_F(DatabaseModePages, FactoryEditsPutBackHandBackTheUnitsTexts) {
    start(2);
    record->DialupNumber = "0845";
    CFactoryPage page;
    show(page, [&] {
        type(page, IDC_DIALUP_NUMBER, "0900");
        type(page, IDC_DIALUP_NUMBER, "0845");
        auto* notes = control<QPlainTextEdit>(page, IDC_NOTES);
        notes->setFocus();
        QTest::keyClicks(notes, "x");
        QTest::keyClick(notes, Qt::Key_Backspace);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(record->DialupNumber, "0845");
        EXPECT_EQ(application.GetConfig()->Note, "");
    });
}

} // namespace
