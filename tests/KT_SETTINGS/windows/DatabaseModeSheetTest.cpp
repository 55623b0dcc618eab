// The settings sheet in database mode, offscreen, against the test server:
// the start-up's mode and lists, units loaded by typed serial numbers with
// the page set rebuilt for each, the factory page, and OK writing the unit
// or carrying out its requests.

#include "KT_SETTINGS/database/DatabaseAccessLevel.h"
#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "KT_SETTINGS/windows/CQuorlanPage.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "Saplow/SaplowResources.h"
#include "Varlok/CRegKey.h"
#include "common/ui/DialogExBars.h"
#include "database/SettingsRead.h"
#include "database/SettingsWrite.h"
#include "platform/errors/Win32Errors.h"
#include "platform/registry/Registry.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SettingsIds.h"
#include "tests/database/ServerFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>

namespace {

using namespace saplow::ids;

using testing::ElementsAre;

// The lists are compared with pages() as whole vectors, so they fix the order of the pages as well
// as which ones are there. Before a unit the database page stands fourth, right after the warnings
// page.
const std::vector<std::string> kPagesBeforeAUnit{"CGeneralPage",        "CDevicePage",  "CWarningsPage",
                                                 "CDatabasePage",       "CRadarPage",   "CMileagePage",
                                                 "CTrackWaypointsPage", "CFactoryPage", "CAdvancedPage"};
// The same nine pages as before a unit, but the database page now comes after radar, mileage and
// track waypoints instead of before them.
const std::vector<std::string> kPagesOfType0{"CGeneralPage",  "CDevicePage",  "CWarningsPage",
                                             "CRadarPage",    "CMileagePage", "CTrackWaypointsPage",
                                             "CDatabasePage", "CFactoryPage", "CAdvancedPage"};
// Seven pages: mileage and track waypoints are gone, and the database page is still fourth because
// this list is expected straight after the start.
const std::vector<std::string> kPagesOfType3{"CGeneralPage", "CDevicePage",  "CWarningsPage", "CDatabasePage",
                                             "CRadarPage",   "CFactoryPage", "CAdvancedPage"};
// The same seven pages as for type 3, with the database page behind the radar page. The order
// depends on what was loaded before: coming from type 0, the pages that remain keep their places.
const std::vector<std::string> kPagesOfType6After0{"CGeneralPage", "CDevicePage",   "CWarningsPage",
                                                   "CRadarPage",   "CDatabasePage", "CFactoryPage",
                                                   "CAdvancedPage"};

// The tail of a query whose SELECT list each test puts in front. The number is the stored form of
// the serial M00712330, and t is the settings row.
constexpr const char* kUnitRow = "FROM dbo.torvaiisettings t JOIN dbo.devices d USING (id_device) "
                                 "WHERE d.serialnumber = '1292316714'";

// Shared by the sheet tests and the start-up tests, which both judge the program by the procedure
// calls the server logged.
class DatabaseModeTest : public ServerDatabaseTest {
protected:
    // The name is pasted into the SQL text as it is, so it has to be a plain procedure name
    // without quotes.
    long calls(const std::string& procedure) {
        return std::stol(Value("SELECT count(*) FROM dbo.call_log WHERE procedure = '" + procedure + "'"));
    }
};

// Each test calls start(), then run() with a script that works the open sheet, and checks the
// database and the collected boxes once run() has returned. Members are destroyed in reverse
// order, so the sheet goes before the application it was built on, and the box handler goes before
// the vector it writes to.
class DatabaseModeSheet : public DatabaseModeTest {
protected:
    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    std::vector<std::string> boxes;
    // Stands in for the user at every message box: it keeps the text for the test and answers OK,
    // so that no box waits for a click inside a script.
    platform::ui::MessageBoxHandler answer{[this](const std::string& text, UINT) {
        boxes.push_back(text);
        return IDOK;
    }};
    CQuorlanApp application;
    std::unique_ptr<CMainWindow> sheet;
    std::string caption;

    // The units are added after the base class has set up the database, and the translations are
    // loaded before any sheet is built, as the tests compare the English texts.
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        Run("SELECT dbo.add_unit_of_each_type()");
        // A display language the device page knows, so that a load shows no notice.
        Run("UPDATE dbo.torvaiisettings SET language = 3");
        ASSERT_TRUE(application.LoadTranslations("eng"));
    }

    // The order matters: the sheet is made last, when the application already has its
    // configuration and an open database. The mode is set by hand here, so the registry and
    // PrepareDatabaseMode play no part in the sheet tests.
    void start(LONG mode) {
        auto config = std::make_unique<CQuorlanConfig>();
        config->Mode = mode;
        // The local pointer is empty from here on; tests reach the configuration through
        // application.GetConfig().
        application.UseConfig(std::move(config));
        application.GetDatabase().open("DSN=CorvantisTest");
        sheet = std::make_unique<CMainWindow>("Device settings");
    }
    // DoModal blocks until the sheet ends, so the script is queued first and runs from the sheet's
    // own event loop. An ASSERT that fails in a script leaves just that lambda: the sheet is still
    // closed, and the checks after run() still execute.
    void run(const std::function<void()>& script) {
        // The reference captures hold because DoModal does not return before the script has ended
        // the sheet. With the sheet as context object, the timer is dropped if the sheet is
        // destroyed first.
        QTimer::singleShot(0, sheet.get(), [&] {
            // Taken before the script changes anything, so that title() can cut this prefix off
            // and leave just the unit and the change marker, such as " - M00712330 *".
            caption = sheet->windowTitle().toStdString();
            script();
            // A script may have closed the sheet itself; otherwise it has to be ended here, or
            // DoModal would never return.
            if (sheet->isVisible())
                sheet->EndDialog(-2);
        });
        (void)sheet->DoModal();
    }

    // Gives the class names in the order of the sheet's pages, read afresh on each call because
    // loading a unit can rebuild the set.
    std::vector<std::string> pages() const {
        std::vector<std::string> names;
        for (int index = 0; index < sheet->GetPageCount(); ++index)
            names.emplace_back(sheet->GetPage(index)->GetRuntimeClassName());
        return names;
    }
    // A name that is not there gives the number of pages, one past the last index. The round-trip
    // test compares with GetPageCount() to find out whether a unit has the page.
    int indexOf(const std::string& name) const {
        const std::vector<std::string> names = pages();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    // Do not keep the pointer over a newly typed serial number: a rebuild deletes pages, even ones
    // whose class is in the new set as well. Look the page up again, or hold it in a QPointer.
    CPropertyPage* page(const std::string& name) const { return sheet->GetPage(indexOf(name)); }
    // Activates the pages one after the other and goes back to the first. A page that refuses to
    // become active ends the loop there, with its index in the message.
    void visitEveryPage() {
        for (int index = 0; index < sheet->GetPageCount(); ++index)
            ASSERT_TRUE(sheet->SetActivePage(index)) << index;
        (void)sheet->SetActivePage(0);
    }
    // The result is null when the control is not of class W, which is why click() and the note
    // test check it before use.
    template <class W> W* control(const std::string& pageName, int id) const {
        return qobject_cast<W*>(page(pageName)->GetDlgItem(id));
    }
    // Sends real key events, so the sheet reacts to each character as it does for a user. There is
    // no Enter or button: the ninth character completes the number and the unit is loaded during
    // the typing.
    void typeSerialNumber(const std::string& text) {
        (void)sheet->SetActivePage(0);
        // This pointer serves for the whole typing, so the general page has to survive the rebuild
        // which that typing sets off.
        auto* edit = control<QLineEdit>("CGeneralPage", IDC_SERIAL_NUMBER);
        edit->setFocus();
        edit->selectAll();
        // With everything selected, one Backspace empties the field, so the old number is not
        // mixed into the new one.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    // Toggles the box with the space bar, which needs the focus and an enabled box on the active
    // page. If a check fails the helper returns early, but the calling script goes on.
    void click(const std::string& pageName, int id) {
        ASSERT_TRUE(sheet->SetActivePage(indexOf(pageName)));
        auto* box = control<QCheckBox>(pageName, id);
        ASSERT_TRUE(box && box->isEnabled()) << id;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }
    // Nothing is selected or cleared first, so the text joins what the field already holds: " 9"
    // typed into "0845 1234567" gives "0845 1234567 9".
    void typeInto(const std::string& pageName, int id, const std::string& text) {
        ASSERT_TRUE(sheet->SetActivePage(indexOf(pageName)));
        QWidget* edit = page(pageName)->GetDlgItem(id);
        ASSERT_TRUE(edit && edit->isEnabled()) << id;
        edit->setFocus();
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    // Needs a change to be pending, since OK is disabled without one. The sheet stays open after
    // the write, so scripts carry on with the same unit.
    void pressOk() {
        QAbstractButton* ok = sheet->GetSheetButton(IDOK);
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        // The general page reads the unit back once the apply has returned.
        QTest::qWait(10);
    }
    bool okEnabled() const { return sheet->GetSheetButton(IDOK)->isEnabled(); }
    // The title after the caption the sheet started with.
    std::string title() const { return sheet->windowTitle().toStdString().substr(caption.size()); }
    std::string status() const { return sheet->GetStatusBar()->GetPaneText(0); }
    std::string text(const std::string& pageName, int id) const { return page(pageName)->GetDlgItemText(id); }
    bool enabled(const std::string& pageName, int id) const {
        return page(pageName)->GetDlgItem(id)->isEnabled();
    }
};

TEST_F(DatabaseModeSheet, BeforeAnyUnitEveryPageIsThereAndNothingCanBeChanged) {
    start(2);
    EXPECT_EQ(pages(), kPagesBeforeAUnit);
    run([&] {
        visitEveryPage();
        EXPECT_FALSE(okEnabled());
        EXPECT_EQ(sheet->GetSheetButton(IDCANCEL)->text().toStdString(), "Close");
        EXPECT_TRUE(control<QLineEdit>("CGeneralPage", IDC_SERIAL_NUMBER)->isEnabled());
        EXPECT_FALSE(enabled("CGeneralPage", IDC_CURRENT_COUNTRY));
        EXPECT_FALSE(enabled("CFactoryPage", IDC_STOLEN));
        (void)testing_support::saveScreenshot(*sheet, "quorlan-database-no-unit");
    });
    // Changes the live configuration and builds a second sheet that is never shown, which is
    // enough because the constructor already adds the pages.
    application.GetConfig()->Mode = 1;
    EXPECT_EQ(CMainWindow("Device settings").GetPageCount(), 9) << "level 1 has the same pages";
}

// The pages a rebuild removes are deleted once, by the sheet that owns them
// (the sequence runs under the address sanitizer too).
TEST_F(DatabaseModeSheet, EachUnitGetsThePagesOfItsTypeAndAUnitThatDoesNotLoadLeavesNothingToWrite) {
    start(2);
    run([&] {
        // A QPointer turns null when its object is destroyed, so it can tell a deleted page from
        // one that was merely taken out of the sheet.
        QPointer<CPropertyPage> mileage = page("CMileagePage");
        // Typed in lower case on purpose: the field and the title are expected to show the letter
        // as a capital.
        typeSerialNumber("m00712330");
        EXPECT_EQ(text("CGeneralPage", IDC_SERIAL_NUMBER), "M00712330");
        EXPECT_EQ(pages(), kPagesOfType3);
        EXPECT_TRUE(mileage.isNull()) << "a removed page is deleted";
        EXPECT_EQ(title(), " - M00712330");
        EXPECT_TRUE(application.m_bDeviceLoaded);
        EXPECT_EQ(application.GetConfig()->DeviceType, 3);
        visitEveryPage();
        EXPECT_TRUE(enabled("CGeneralPage", IDC_CURRENT_COUNTRY));
        EXPECT_TRUE(enabled("CFactoryPage", IDC_STOLEN));

        // Type 3 and type 0 both have a factory page, yet the old object must be gone: the rebuild
        // makes a new page instead of keeping this one.
        QPointer<CPropertyPage> factory = page("CFactoryPage");
        typeSerialNumber("R00100002");
        EXPECT_EQ(pages(), kPagesOfType0);
        EXPECT_TRUE(factory.isNull());
        EXPECT_EQ(title(), " - R00100002");
        visitEveryPage();
        (void)testing_support::saveScreenshot(*sheet, "quorlan-database-type-0");

        typeSerialNumber("C00200003");
        EXPECT_EQ(pages(), kPagesOfType6After0);
        EXPECT_EQ(application.GetConfig()->DeviceType, 6);
        visitEveryPage();

        struct Unloaded {
            const char* typed;
            const char* status;
        };
        // Three ways not to get a unit: a number the database does not have, a unit without a
        // settings row, and a number one character short, with eight instead of nine.
        for (const Unloaded& unit : {Unloaded{"M00799999", "The database does not know this serial number."},
                                     Unloaded{"C00100001", "The database holds no settings for this unit."},
                                     Unloaded{"C0020000", ""}}) {
            // Loads a good unit before each case, so that the checks below show it being unloaded
            // and not merely absent.
            typeSerialNumber("M00712330");
            ASSERT_TRUE(application.m_bDeviceLoaded);
            typeSerialNumber(unit.typed);
            EXPECT_EQ(status(), unit.status) << unit.typed;
            EXPECT_FALSE(application.m_bDeviceLoaded) << unit.typed;
            EXPECT_EQ(application.GetConfig()->DeviceType, -1) << unit.typed;
            EXPECT_EQ(title(), "") << unit.typed;
            // The unit loaded just before is of type 3, but the order is not that of
            // kPagesOfType3. Types 3 and 6 have the same seven pages, so the database page stays
            // where the type 6 unit left it.
            EXPECT_EQ(pages(), kPagesOfType6After0) << "the last unit's pages stay, disabled";
            EXPECT_FALSE(okEnabled()) << unit.typed;
            EXPECT_FALSE(enabled("CGeneralPage", IDC_CURRENT_COUNTRY)) << unit.typed;
            EXPECT_FALSE(enabled("CFactoryPage", IDC_STOLEN)) << unit.typed;
            // Even a forced OK writes nothing without a unit.
            (void)sheet->OnCommand(IDOK);
        }
        (void)testing_support::saveScreenshot(*sheet, "quorlan-database-unloaded");
    });
    EXPECT_EQ(calls("writetorvaiisettings2"), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

// Both leave the record reset, so the unit they replace must not stay loaded.
TEST_F(DatabaseModeSheet, AFailedCheckOrReadLeavesNoUnitLoaded) {
    start(2);
    run([&] {
        typeSerialNumber("M00712330");
        // The check of the number comes before the read. Its failure is told in a message box,
        // while the failed read further down shows in the status bar and adds no box, so the count
        // is still one at the end.
        InjectFailure("isvalidserialnumber", 1, 1);
        typeSerialNumber("R00100002");
        EXPECT_FALSE(application.m_bDeviceLoaded);
        EXPECT_FALSE(enabled("CGeneralPage", IDC_CURRENT_COUNTRY));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0], testing::HasSubstr("injected failure in isvalidserialnumber"));

        // Loading works again after the failure, and this gives the second case a loaded unit to
        // lose.
        typeSerialNumber("M00712330");
        ASSERT_TRUE(application.m_bDeviceLoaded);
        // Covers two calls, so that a second attempt at reading does not succeed either.
        InjectFailure("readtorvaiisettings2", 1, 2);
        typeSerialNumber("R00100002");
        EXPECT_FALSE(application.m_bDeviceLoaded);
        EXPECT_EQ(status(), "The unit's settings could not be read from the database.");
        EXPECT_EQ(title(), "");
        EXPECT_FALSE(okEnabled());
    });
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DatabaseModeSheet, TheFactoryPageShowsTheUnitsServiceDataAndItsNote) {
    start(2);
    run([&] {
        typeSerialNumber("M00712330");
        ASSERT_TRUE(sheet->SetActivePage(indexOf("CFactoryPage")));
        EXPECT_EQ(text("CFactoryPage", IDC_FIRMWARE), "2.5");
        EXPECT_EQ(text("CFactoryPage", IDC_LAST_UPDATE), "2022-02-03 04:05:06");
        // The three numbers are the row's ttff, averagettff and ttffcount, in that order.
        EXPECT_EQ(text("CFactoryPage", IDC_TTFF), "Last TTFF: 152 \tAverageTTFF: 153 (154)");
        EXPECT_EQ(text("CFactoryPage", IDC_DIALUP_NUMBER), "0845 1234567");
        EXPECT_EQ(text("CFactoryPage", IDC_NOTES), "Returned once for a new aerial");
        // The row's value is 122, not 1, and the box is still shown checked.
        EXPECT_TRUE(control<QCheckBox>("CFactoryPage", IDC_STOLEN)->isChecked());
        EXPECT_FALSE(control<QCheckBox>("CFactoryPage", IDC_RESET_TO_DEFAULTS)->isChecked());
        (void)testing_support::saveScreenshot(*sheet, "quorlan-database-factory");

        // Moving to another unit must replace the note and the box of the first one, not leave
        // them standing.
        typeSerialNumber("R00100002");
        ASSERT_TRUE(sheet->SetActivePage(indexOf("CFactoryPage")));
        EXPECT_EQ(text("CFactoryPage", IDC_NOTES), "") << "a unit without a row in SN_CU";
        EXPECT_FALSE(control<QCheckBox>("CFactoryPage", IDC_STOLEN)->isChecked());
    });
}

TEST_F(DatabaseModeSheet, OkWritesTheChangedUnitAndReadsItBack) {
    start(2);
    run([&] {
        typeSerialNumber("M00712330");
        typeInto("CFactoryPage", IDC_DIALUP_NUMBER, " 9");
        click("CFactoryPage", IDC_RESET_TTFF); // the fix-time statistics reset
        // The asterisk marks changes that are not yet written; it goes once the write has
        // succeeded.
        EXPECT_EQ(title(), " - M00712330 *");
        pressOk();
        EXPECT_EQ(title(), " - M00712330");
        EXPECT_FALSE(okEnabled());
        // The reset clears the average and the count, 153 and 154 before, and leaves the last time
        // of 152 alone.
        EXPECT_EQ(text("CFactoryPage", IDC_TTFF), "Last TTFF: 152 \tAverageTTFF: 0 (0)") << "read back";
        EXPECT_FALSE(control<QCheckBox>("CFactoryPage", IDC_RESET_TTFF)->isChecked());
    });
    EXPECT_EQ(boxes, std::vector<std::string>{});
    // The row held "0845 1234567" with three trailing blanks. They were dropped on reading, so the
    // typed " 9" follows the last digit directly.
    EXPECT_EQ(Value(std::string("SELECT dialupnumber ") + kUnitRow), "0845 1234567 9");
    EXPECT_EQ(Value(std::string("SELECT ttff || ',' || averagettff || ',' || ttffcount ") + kUnitRow),
              "152,0,0");
    EXPECT_EQ(Value(std::string("SELECT ignoredevicesettingsupdate ") + kUnitRow), "1");
    // One read loaded the unit and the other followed the write.
    EXPECT_EQ(calls("readtorvaiisettings2"), 2);
    EXPECT_EQ(calls("updatenoteinsncu"), 0);
}

// A unit of the server: its serial text and the changes its row gets first.
struct ServerUnit {
    const char* name;
    const char* serialText;
    // The stored form of serialText: the letter's character code fills the top byte, the next
    // three digits the byte below, and the last five the low 16 bits. M00712330 is 77 * 16777216 +
    // 7 * 65536 + 12330 = 1292316714. A new entry must keep the two in step, as the sheet is given
    // one and the queries use the other.
    const char* serialNumber;
    // The SET list of an UPDATE on the unit's row; an empty text leaves the row as the fixture
    // made it.
    const char* rowChange;
};

// Found by googletest through the parameter's namespace, so a failure names the unit instead of
// dumping the struct's bytes.
void PrintTo(const ServerUnit& unit, std::ostream* out) {
    *out << unit.name;
}

// Column name to its value as text; "NULL" for a null.
using SettingsColumns = std::map<std::string, std::string>;

// A column's value after the row was read into the record and written back,
// for a value that was not NULL: reading drops the dial-up texts' trailing
// blanks, the record keeps one byte of the sound and travel-manager flags,
// and every write of the sheet marks the row.
std::string afterRoundTrip(const std::string& column, const std::string& was) {
    static const std::set<std::string> dialTexts{"dialupnumber", "dialupprefix", "internationaldialcode",
                                                 "homecountrydialcode"};
    static const std::set<std::string> oneByte{"soundflags", "travelmanagerflags"};
    // Comes first because the value before does not matter: any write by the sheet leaves 1 here.
    if (column == "ignoredevicesettingsupdate")
        return "1";
    // Leading blanks stay: ' 0123 ' becomes ' 0123'. For a text of blanks alone, find_last_not_of
    // gives npos, and npos + 1 wraps to 0, so the result is empty.
    if (dialTexts.contains(column))
        return was.substr(0, was.find_last_not_of(' ') + 1);
    // Keeps the low byte, so 300 would come back as 44. std::stoi throws on "NULL", which is one
    // reason the caller handles nulls itself.
    if (oneByte.contains(column))
        return std::to_string(std::stoi(was) & 0xFF);
    // Other texts are expected back with their blanks, leading and trailing, as are numbers that
    // lie between a control's steps.
    return was;
}

class ServerUnits : public DatabaseModeSheet, public testing::WithParamInterface<ServerUnit> {
protected:
    // Turns the row into JSON and the JSON into name and value pairs, so every column is compared
    // without being listed here, including columns added later. The coalesce is needed because
    // joining a null to a text would make the whole line null.
    SettingsColumns settingsRow() {
        SettingsColumns row;
        for (const std::string& line :
             Rows(std::string("SELECT c.key || '=' || coalesce(c.value, 'NULL') FROM dbo.torvaiisettings t "
                              "JOIN dbo.devices d USING (id_device), jsonb_each_text(to_jsonb(t)) c "
                              "WHERE d.serialnumber = '") +
                  GetParam().serialNumber + "' ORDER BY 1")) {
            // Splits at the first equals sign, so a value may contain more of them.
            const auto equals = line.find('=');
            row.emplace(line.substr(0, equals), line.substr(equals + 1));
        }
        return row;
    }
};

// Every page seen and one box of each toggled twice: OK writes the row back
// as it was, but for what reading it and the sheet's write change.
TEST_P(ServerUnits, EveryPageSeenAndAnUnrelatedBoxToggledWritesTheRowBackUnchanged) {
    if (*GetParam().rowChange)
        Run(std::string("UPDATE dbo.torvaiisettings SET ") + GetParam().rowChange +
            " WHERE id_device = (SELECT id_device FROM dbo.devices WHERE serialnumber = '" +
            GetParam().serialNumber + "')");
    // Taken after the row change, so the altered values are the ones that have to survive.
    const SettingsColumns before = settingsRow();
    start(2);
    run([&] {
        typeSerialNumber(GetParam().serialText);
        ASSERT_TRUE(application.m_bDeviceLoaded);
        visitEveryPage();
        // Hides the fixture's vector of the same name inside this lambda; the check after run()
        // looks at the message boxes again.
        const std::pair<const char*, int> boxes[] = {
            {"CGeneralPage", IDC_STICKY_SELECTION}, {"CDevicePage", IDC_DAYLIGHT_SAVING},
            {"CWarningsPage", IDC_AUTO_RANGE},      {"CRadarPage", IDC_WARN_WITHOUT_GPS},
            {"CMileagePage", IDC_MILEAGE_LOGGING},  {"CTrackWaypointsPage", IDC_USE_TRACK},
            {"CFactoryPage", IDC_STOLEN},           {"CAdvancedPage", IDC_INITIALIZED}};
        // The index test has to come first, because enabled() would look up a page that is not
        // there. Type 3 has no mileage page: indexOf gives 7, the page count is 7, and the entry
        // is skipped.
        for (const auto& [name, id] : boxes)
            if (indexOf(name) < sheet->GetPageCount() && enabled(name, id)) {
                // The first click marks the unit as changed, which enables OK; the second puts the
                // value back. For the type 3 unit this means that a stolen value of 122 has to
                // return as 122, not as 1.
                click(name, id);
                click(name, id);
            }
        pressOk();
        EXPECT_FALSE(okEnabled()) << "written";
    });
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(calls("writetorvaiisettings2"), 1);
    const SettingsColumns after = settingsRow();
    // Stops before the loop if the columns differ in number, as after.at() throws for a name it
    // does not find.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [column, was] : before) {
        const std::string& now = after.at(column);
        // A null may come back as a null or as its type's zero: 0, zero bytes, the epoch, or an
        // empty text through the closing question mark. The marker column is kept out of this
        // branch because it becomes 1 even from a null.
        if (was == "NULL" && column != "ignoredevicesettingsupdate")
            // The record's member starts at zero or empty; its zero time is the epoch.
            EXPECT_THAT(now, testing::MatchesRegex(R"((NULL|0|\\x(00)*|1970-01-01T00:00:00)?)")) << column;
        else
            EXPECT_EQ(now, afterRoundTrip(column, was)) << column;
    }
}

// The entries called off-the-steps hold values such as a volume of 200 or a stealth speed of 15,
// once with units 2 and once with units 0. Merely showing the pages must not round them. The entry
// with blanks tells the trimmed dial-up texts from the name, address and mail texts, which keep
// theirs.
INSTANTIATE_TEST_SUITE_P(
    EachTypeAndOffTheSteps, ServerUnits,
    testing::Values(
        ServerUnit{"type-3", "M00712330", "1292316714", ""},
        ServerUnit{"type-0", "R00100002", "1375797250", ""},
        ServerUnit{"type-6", "C00200003", "1124204547", ""},
        ServerUnit{"off-the-steps-units-2", "R00100002", "1375797250",
                   "timeoffsetfromgmt = -20, units = 2, volume = 200, backlightbrightness = 150, "
                   "dialupnumber = '01234567890123456789012345678901', vehicleheight = 1100, "
                   "stealthspeed = 15, radarmutespeed = 20, laserstealthspeed = 45, lasermutespeed = 112, "
                   "variablespeedlimitwarningspeed = 10"},
        ServerUnit{"texts-with-blanks", "R00100002", "1375797250",
                   "dialupnumber = ' 0123 ', dialupprefix = '9  ', internationaldialcode = ' 00 ', "
                   "homecountrydialcode = '44 ', firstname = ' Ann  ', surname = 'Owner ', "
                   "address = ' 1 High Street ', email = 'ann@example.org  '"},
        ServerUnit{"off-the-steps-miles", "R00100002", "1375797250",
                   "timeoffsetfromgmt = -20, units = 0, volume = 200, vehicleheight = 200, "
                   "stealthspeed = 15, radarmutespeed = 20, laserstealthspeed = 45, lasermutespeed = 112, "
                   "variablespeedlimitwarningspeed = 130"}),
    [](const testing::TestParamInfo<ServerUnit>& info) {
        std::string name = info.param.name;
        // Googletest allows just letters, digits and underscores in a test name, so "type-3"
        // becomes "type_3".
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(DatabaseModeSheet, AWriteThatFailsTwiceIsToldAndKeepsTheMarker) {
    start(2);
    run([&] {
        typeSerialNumber("M00712330");
        typeInto("CFactoryPage", IDC_DIALUP_NUMBER, "9");
        // Set after the unit is loaded, and for both attempts, because the sheet tries a failed
        // write once more.
        InjectFailure("writetorvaiisettings2", 1, 2);
        pressOk();
        EXPECT_EQ(title(), " - M00712330 *");
        EXPECT_TRUE(okEnabled());
    });
    ASSERT_EQ(boxes.size(), 2u);
    // The first box collects the errors of both attempts in one text; the second gives the
    // outcome.
    EXPECT_EQ(boxes[0], "Write settings failed: \nCouldn't write settings - " +
                            InjectedError("writetorvaiisettings2", 1) +
                            "... Retrying\nCouldn't write settings - " +
                            InjectedError("writetorvaiisettings2", 2));
    EXPECT_EQ(boxes[1], "The settings could not be written to the device.");
    // The trailing blanks are still there, which shows that neither attempt touched the row.
    EXPECT_EQ(Value(std::string("SELECT dialupnumber ") + kUnitRow), "0845 1234567   ");
    EXPECT_EQ(calls("readtorvaiisettings2"), 1) << "no read back after a failure";
}

TEST_F(DatabaseModeSheet, ANoteIsWrittenOnceAndAResetTakesThePlaceOfTheRecordWrite) {
    start(2);
    run([&] {
        typeSerialNumber("M00712330");
        ASSERT_TRUE(sheet->SetActivePage(indexOf("CFactoryPage")));
        auto* notes = control<QPlainTextEdit>("CFactoryPage", IDC_NOTES);
        ASSERT_TRUE(notes);
        notes->setFocus();
        // Puts the cursor behind the existing note, so that the typed words are added at its end.
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, ", then its display");
        pressOk();
        EXPECT_EQ(text("CFactoryPage", IDC_NOTES), "Returned once for a new aerial, then its display");

        // Makes an ordinary change along with the reset request, to show that the reset wins and
        // the change is dropped.
        click("CFactoryPage", IDC_STOLEN);
        click("CFactoryPage", IDC_RESET_TO_DEFAULTS);
        ASSERT_TRUE(application.GetConfig()->ResetToDefaults);
        pressOk();
        // The reset brings the sheet back to the first page, so the factory page is activated
        // again before its box is checked.
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(title(), " - M00712330");
        EXPECT_FALSE(okEnabled());
        EXPECT_FALSE(application.GetConfig()->ResetToDefaults) << "cleared once it ran";
        EXPECT_EQ(application.GetConfig()->pSettings->Volume, 50) << "the defaults read back";
        ASSERT_TRUE(sheet->SetActivePage(indexOf("CFactoryPage")));
        EXPECT_FALSE(control<QCheckBox>("CFactoryPage", IDC_RESET_TO_DEFAULTS)->isChecked());
    });
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT note FROM dbo.sn_cu"), "Returned once for a new aerial, then its display");
    EXPECT_EQ(calls("updatenoteinsncu"), 1);
    EXPECT_EQ(calls("writetorvaiisettings2"), 1) << "the note's OK only";
    EXPECT_THAT(Rows("SELECT arguments FROM dbo.call_log WHERE procedure = 'resetsettingstodefault'"),
                ElementsAre("1292316714,3,3"));
    EXPECT_EQ(Value(std::string("SELECT stolen ") + kUnitRow), "122")
        << "the unit's own value: the note's OK left the box alone, and its change was not written";
}

TEST_F(DatabaseModeSheet, NoRequestCarriesOverToTheNextUnit) {
    start(2);
    run([&] {
        typeSerialNumber("M00712330");
        typeInto("CFactoryPage", IDC_NOTES, "x");
        click("CFactoryPage", IDC_RESET_TO_DEFAULTS);
        (void)sheet->SetActivePage(0); // the page's values are taken back
        // Makes sure that both requests are really pending; without that, the checks after the
        // next unit would pass for nothing.
        ASSERT_TRUE(application.GetConfig()->NoteChanged);
        ASSERT_TRUE(application.GetConfig()->ResetToDefaults);
        typeSerialNumber("R00100002");
        EXPECT_FALSE(application.GetConfig()->NoteChanged);
        EXPECT_FALSE(application.GetConfig()->ResetToDefaults);
        EXPECT_EQ(application.GetConfig()->Note, "");
        // OK needs a change of the new unit to be enabled. The write that follows must carry this
        // unit's number and none of the first unit's requests.
        click("CFactoryPage", IDC_STOLEN);
        pressOk();
    });
    EXPECT_EQ(calls("updatenoteinsncu"), 0);
    EXPECT_EQ(calls("resetsettingstodefault"), 0);
    EXPECT_THAT(CallLog(), testing::Contains("writetorvaiisettings2: 1375797250"));
}

// Tests the start-up without a sheet: the configuration comes from the registry, and
// PrepareDatabaseMode opens the database and settles the mode.
class DatabaseModeStart : public DatabaseModeTest {
protected:
    void SetUp() override {
        DatabaseModeTest::SetUp();
        // The values have to be in the registry before Load() reads them. The mode is set to 2 so
        // that a result of 1 cannot have come from here.
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, kQuorlanKey, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
                  platform::ERROR_SUCCESS);
        (void)key.SetValue(DWORD{2}, "Mode");
        (void)key.SetValue("CorvantisTest", "DSN");
        (void)key.SetValue("corvantis", "Usr");
        key.Close();
        auto config = std::make_unique<CQuorlanConfig>();
        ASSERT_TRUE(config->Load());
        application.UseConfig(std::move(config));
    }
    void TearDown() override { platform::registry::closeAllConnections(); }

    CQuorlanApp application;
};

// The test runs as a login that the database does not know.
TEST_F(DatabaseModeStart, TheListsAreReadAndTheAccessLevelAloneGivesTheMode) {
    application.PrepareDatabaseMode();
    EXPECT_EQ(application.GetConfig()->Mode, 1) << "the registry's 2 does not carry over";
    EXPECT_EQ(application.GetConfig()->DeviceType, -1);
    EXPECT_TRUE(application.GetDatabase().isOpen());
    ASSERT_EQ(application.GetCountries().size(), 5u);
    EXPECT_EQ(application.GetCountries()[4].name, "Far");
    EXPECT_EQ(application.GetCountries()[4].code, 40);
    ASSERT_EQ(application.GetLocationTypes().size(), 252u);
    EXPECT_EQ(application.GetLocationTypes()[2].name, "Reserved");
    // The code is not the position in the list: entry 2 has code 0, while entry 3 has code 2.
    EXPECT_EQ(application.GetLocationTypes()[2].code, 0);
    EXPECT_EQ(application.GetLocationTypes()[3].code, 2);
    // The level is asked for last, after both lists have been read; the next test relies on that
    // order.
    EXPECT_EQ(CallLog().back(), "getaccesslevel: " + LoginName());
}

TEST_F(DatabaseModeStart, AListThatCannotBeReadGivesMode1WithoutAskingTheLevel) {
    // Makes the reading of a list fail, so the start-up settles for mode 1 before it gets to the
    // access level.
    MakeQueriesFail("types", 1, 1);
    application.PrepareDatabaseMode();
    EXPECT_EQ(application.GetConfig()->Mode, 1);
    EXPECT_EQ(calls("getaccesslevel"), 0);
}

} // namespace
