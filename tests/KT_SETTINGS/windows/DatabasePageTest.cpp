// The database page in database mode against the test server, offscreen:
// the lists name each choice by its code, the context menus offer what the
// row and the access level allow, and adding, editing and removing a
// country or a location type change the server and the record together,
// also for codes the record's arrays cannot hold.

#include "KT_SETTINGS/windows/DatabasePage.h"
#include "KT_SETTINGS/database/SerialNumberLoad.h"
#include "resource_ids/SettingsIds.h"
#include "tests/KT_SETTINGS/windows/PageHarness.h"
#include "tests/database/ServerFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace saplow::ids;

// Condition that countryMaps and typeWarn append after WHERE, so that both read the rows of this
// one unit and not those of another device with the same country or type chosen.
constexpr const char* kUnit =
    "id_device = (SELECT id_device FROM dbo.devices WHERE serialnumber = '1292316714')";

// The dialog of that template once it runs.
CDialog* runningDialog(UINT templateId) {
    // The cast gives null both when no modal widget is active and when the active one is not a
    // CDialog, so a message box or a dialog of another template counts as not running yet.
    auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->GetTemplateId() == templateId ? dialog : nullptr;
}

// Tests arm the answer to a dialog first and right-click afterwards, because the click is what
// brings the dialog up. They then compare three places: the rows the page shows, the arrays of the
// record and the tables of the server.
class DatabasePageOnServer : public ServerDatabaseTest, public PageHarness {
protected:
    // Positions differ from codes, as in no list the server gives.
    const quorlan::CodeNames countries{{"Ireland", 1}, {"France", 3}, {"Far", 40}};
    // Reserved stands at position 1 with code 0, and Red light at position 3 with code 5. A page
    // that took positions for codes would put wrong names on its rows.
    const quorlan::CodeNames types{{"Speed camera", 1}, {"Reserved", 0}, {"Mobile", 3}, {"Red light", 5}};

    // The harness is started first because the load writes through the record pointer. Rows that
    // the record should contain have to be in the server before this call.
    void loadUnit(LONG mode) {
        start(mode);
        std::string serial = "M00712330";
        ASSERT_EQ(LoadUnitBySerialNumber(m_db, serial, *record), SerialNumberLoad::Loaded);
    }
    // The page gets the connection and both name lists before the harness shows it and runs the
    // script. This overload hides the harness's own show, hence the qualified call.
    void show(CDatabasePage& page, const std::function<void()>& script) {
        page.UseServerDatabase(m_db, countries, types);
        PageHarness::show(page, script);
    }
    static QTreeWidget* list(CDatabasePage& page, int id) {
        return qobject_cast<QTreeWidget*>(page.GetDlgItem(id));
    }
    // Joins the columns of each top-level row with " | ", so a whole list is compared at once. An
    // empty list gives an empty vector.
    static std::vector<std::string> rows(CDatabasePage& page, int id) {
        std::vector<std::string> texts;
        QTreeWidget* shown = list(page, id);
        for (int i = 0; i < shown->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = shown->topLevelItem(i);
            std::string text = row->text(0).toStdString();
            for (int column = 1; column < shown->columnCount(); ++column)
                text += " | " + row->text(column).toStdString();
            texts.push_back(text);
        }
        return texts;
    }

    // Right-clicks the row (below the rows for -1) and picks the menu item
    // of that text, or closes the menu; the items it offered, none when no
    // menu showed.
    static std::vector<std::string> rightClick(CDatabasePage& page, int listId, int row,
                                               const std::string& pick = {}) {
        QTreeWidget* shown = list(page, listId);
        // Both points are in viewport coordinates, as the event needs. For -1 the point lies 5
        // pixels above the lower edge, which misses the rows only while the list is short enough
        // to leave space there.
        const QPoint at = row >= 0 ? shown->visualItemRect(shown->topLevelItem(row)).center()
                                   : QPoint(5, shown->viewport()->height() - 5);
        // Shared with the timer's function, which holds its own reference and so can fill the
        // vector whether it runs during the event or afterwards.
        auto offered = std::make_shared<std::vector<std::string>>();
        // The timer has to be set before the event is sent, since sending may not return until the
        // menu has closed. The key press that closes it must come from inside that wait.
        QTimer::singleShot(50, [offered, pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* item : menu->actions()) {
                // The mnemonic mark is taken out before comparing, so "&Add" would match the pick
                // "Add".
                offered->push_back(item->text().remove('&').toStdString());
                if (offered->back() == pick)
                    chosen = item;
            }
            if (chosen)
                menu->setActiveAction(chosen);
            // Return triggers the item made active just before. Escape closes the menu when the
            // pick was empty or not offered, so the menu does not stay open.
            QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, shown->viewport()->mapToGlobal(at));
        QApplication::sendEvent(shown->viewport(), &event);
        // Waiting 80 ms outlasts the 50 ms timer. Where no menu came up, the timer still fires
        // here, finds no popup and cannot hit the menu of a later click.
        QTest::qWait(80);
        return *offered;
    }

    // What the choice dialog showed when it ran: its title, its list and the check box.
    struct DialogSeen {
        // The members keep these defaults if the dialog does not run, so an empty title shows that
        // it did not appear.
        std::string title;
        std::vector<std::string> choices;
        bool listShown = false;
        std::string name;
        bool nameShown = false;
        bool checked = false;
    };
    // Answers the dialog of the template: picks the choice of that text,
    // sets the check box and presses OK.
    static std::shared_ptr<DialogSeen> answerDialog(UINT templateId, int nameStatic,
                                                    const std::string& choice, bool check) {
        // Returned at once, while the dialog is still to come. Its members mean something only
        // after the rightClick that opens the dialog.
        auto seen = std::make_shared<DialogSeen>();
        whenShown<CDialog>([templateId] { return runningDialog(templateId); },
                           [=](CDialog& dialog) {
                               // Everything is read before the choice and the check box are set,
                               // so seen holds what the dialog itself loaded and not the answer.
                               seen->title = dialog.GetWindowText();
                               auto* combo = dialog.GetDlgItemAs<QComboBox>(IDC_CHOICES);
                               seen->listShown = combo->isVisible();
                               for (int i = 0; i < combo->count(); ++i)
                                   seen->choices.push_back(combo->itemText(i).toStdString());
                               seen->nameShown = dialog.GetDlgItem(nameStatic)->isVisible();
                               seen->name = dialog.GetDlgItemText(nameStatic);
                               auto* box = dialog.GetDlgItemAs<QAbstractButton>(IDC_CHOICE_CHECK);
                               seen->checked = box->isChecked();
                               testing_support::saveScreenshot(dialog, "quorlan-dialog-" + seen->title);
                               // An empty choice leaves the list alone, as editing needs, where
                               // the list is hidden, and as adding needs when there is nothing to
                               // choose.
                               if (!choice.empty())
                                   combo->setCurrentIndex(combo->findText(QString::fromStdString(choice)));
                               box->setChecked(check);
                               dialog.GetDlgItemAs<QAbstractButton>(IDOK)->click();
                           });
        return seen;
    }
    static std::shared_ptr<DialogSeen> answerCountryDialog(const std::string& choice, bool maps) {
        return answerDialog(IDD_COUNTRY, IDC_COUNTRY_NAME, choice, maps);
    }
    static std::shared_ptr<DialogSeen> answerTypeDialog(const std::string& choice, bool warn) {
        return answerDialog(IDD_LOCATION, IDC_LOCATION_TYPE_NAME, choice, warn);
    }
    std::string countryMaps(int countryId) {
        // MAX over no rows still yields one row, holding null, which COALESCE turns into 'none'. A
        // missing choice thus differs from one stored with 0. The argument is the server's id,
        // which is the code plus 10: Ireland, code 1, is 11.
        return Value("SELECT COALESCE(MAX(downloadmaps)::text, 'none') FROM dbo.db2download WHERE " +
                     std::string(kUnit) + " AND id_country = " + std::to_string(countryId));
    }
    std::string typeWarn(int typeCode) {
        // Unlike countryMaps this takes the code and adds 1000 itself, so type code 3 reads id
        // 1003.
        return Value("SELECT COALESCE(MAX(warn)::text, 'none') FROM dbo.locationtypes2download WHERE " +
                     std::string(kUnit) + " AND id_type = " + std::to_string(1000 + typeCode));
    }
};

TEST_F(DatabasePageOnServer, TheListsNameEachChoiceByItsCodeWithItsDownloadAndMapsOrWarnColumns) {
    loadUnit(2);
    CDatabasePage page;
    show(page, [&] {
        // France is at position 1 of the names but has code 3, so this row shows that names are
        // looked up by code.
        EXPECT_EQ(rows(page, IDC_COUNTRIES), (std::vector<std::string>{"France | Yes | Yes"}))
            << "code 40 is beyond the listed countries";
        EXPECT_EQ(rows(page, IDC_LOCATION_TYPES),
                  (std::vector<std::string>{"Speed camera | Yes | Yes", "Red light | Yes | No"}))
            << "type code 0 has no slot";
        testing_support::saveScreenshot(page, "quorlan-database-page-mode-2");
    });
}

TEST_F(DatabasePageOnServer, DeleteAndEditAreOfferedOnARowAndMenusOnlyAtAccessLevelTwo) {
    struct Case {
        LONG mode;
        int list;
        int row;
        std::vector<std::string> offered;
    };
    // An empty expectation stands for no menu at all, which is also what rightClick returns when
    // no popup is active.
    const Case cases[] = {
        {2, IDC_COUNTRIES, 0, {"Add", "Delete", "Edit"}},
        {2, IDC_COUNTRIES, -1, {"Add"}},
        {2, IDC_LOCATION_TYPES, 1, {"Add", "Delete", "Edit"}},
        {2, IDC_LOCATION_TYPES, -1, {"Add"}},
        {1, IDC_COUNTRIES, 0, {}},
        {1, IDC_LOCATION_TYPES, -1, {}},
    };
    for (const Case& c : cases) {
        loadUnit(c.mode);
        CDatabasePage page;
        show(page, [&] { EXPECT_EQ(rightClick(page, c.list, c.row), c.offered) << c.mode << " " << c.row; });
    }
}

TEST_F(DatabasePageOnServer, ACountryIsAddedEditedAndDeletedInTheServerAndTheRecord) {
    Run("SELECT dbo.add_unit_of_each_type()");
    // The second unit gets the same country, 13, so that deleting France later shows whether the
    // delete keeps to one unit. The count of 1 at the end also proves that this insert found the
    // device.
    Run("INSERT INTO dbo.db2download SELECT id_device, 13, 1 FROM dbo.devices WHERE serialnumber = "
        "'1375797250'");
    loadUnit(2);
    CDatabasePage page;
    show(page, [&] {
        auto added = answerCountryDialog("Ireland", true);
        rightClick(page, IDC_COUNTRIES, -1, "Add");
        EXPECT_EQ(added->title, "Country - Add");
        // Home and North are not among the names given to the page, so the choices do not come
        // from that list. France and Far are absent because the unit already has ids 13 and 50 in
        // the server.
        EXPECT_EQ(added->choices, (std::vector<std::string>{"Home", "Ireland", "North"}));
        EXPECT_FALSE(added->nameShown);
        EXPECT_EQ(countryMaps(11), "1");
        // The array is indexed by country code. 0x80 marks the country as chosen and the lowest
        // bit adds the maps, so 0x81 is shown as "Yes | Yes" and 0x80 as "Yes | No".
        EXPECT_EQ(record->CountryFlags[1], 0x81);
        EXPECT_EQ(rows(page, IDC_COUNTRIES),
                  (std::vector<std::string>{"Ireland | Yes | Yes", "France | Yes | Yes"}));

        auto edited = answerCountryDialog({}, false);
        // France is row 1 only because Ireland, with the lower code, was added above it.
        rightClick(page, IDC_COUNTRIES, 1, "Edit");
        EXPECT_EQ(edited->title, "Country - Edit");
        EXPECT_FALSE(edited->listShown);
        EXPECT_EQ(edited->name, "France");
        EXPECT_TRUE(edited->checked) << "the server's maps value";
        EXPECT_EQ(countryMaps(13), "0");
        EXPECT_EQ(record->CountryFlags[3], 0x80);
        EXPECT_EQ(rows(page, IDC_COUNTRIES)[1], "France | Yes | No");

        // The first delete is refused and the second confirmed. The value "0" from the edit must
        // survive the refusal, and only then turn into 'none'.
        boxAnswer = IDNO;
        rightClick(page, IDC_COUNTRIES, 1, "Delete");
        EXPECT_EQ(boxes, std::vector<std::string>{"Remove France from the countries to download?"});
        EXPECT_EQ(countryMaps(13), "0") << "not removed without a yes";
        boxAnswer = IDYES;
        rightClick(page, IDC_COUNTRIES, 1, "Delete");
        EXPECT_EQ(countryMaps(13), "none");
        EXPECT_EQ(record->CountryFlags[3], 0);
        EXPECT_EQ(rows(page, IDC_COUNTRIES), (std::vector<std::string>{"Ireland | Yes | Yes"}));
        EXPECT_EQ(Value("SELECT count(*) FROM dbo.db2download d JOIN dbo.devices v USING (id_device) "
                        "WHERE v.serialnumber = '1375797250' AND d.id_country = 13"),
                  "1")
            << "another unit's choice stays";
    });
}

TEST_F(DatabasePageOnServer, ALocationTypeIsAddedEditedAndDeletedInTheServerAndTheRecord) {
    loadUnit(2);
    CDatabasePage page;
    show(page, [&] {
        // The dialog calls this choice "Type 3", while the page's list shows code 3 as "Mobile".
        auto added = answerTypeDialog("Type 3", true);
        rightClick(page, IDC_LOCATION_TYPES, -1, "Add");
        EXPECT_EQ(added->title, "Location - Add");
        ASSERT_GE(added->choices.size(), 2u);
        EXPECT_EQ(added->choices[0], "Type 2") << "types 0, 1 and 5 are chosen";
        EXPECT_TRUE(added->checked) << "a new type warns";
        EXPECT_EQ(typeWarn(3), "1");
        // Code 3 is kept in slot 3, but code 1 is kept in slot 0. The value 3 goes with a row
        // reading "Yes | Yes".
        EXPECT_EQ(record->LocationTypeFlags[3], 3);

        auto edited = answerTypeDialog({}, true);
        rightClick(page, IDC_LOCATION_TYPES, 2, "Edit"); // Red light, type code 5
        EXPECT_EQ(edited->name, "Red light");
        EXPECT_FALSE(edited->checked) << "the server's warn value";
        EXPECT_EQ(typeWarn(5), "1");
        EXPECT_EQ(record->LocationTypeFlags[5], 3);

        rightClick(page, IDC_LOCATION_TYPES, 0, "Delete"); // slot 0 is type code 1
        EXPECT_EQ(boxes,
                  std::vector<std::string>{"Remove Speed camera from the location types to download?"});
        EXPECT_EQ(typeWarn(1), "none");
        EXPECT_EQ(record->LocationTypeFlags[0], 0);
        EXPECT_EQ(rows(page, IDC_LOCATION_TYPES),
                  (std::vector<std::string>{"Mobile | Yes | Yes", "Red light | Yes | Yes"}));
    });
}

TEST_F(DatabasePageOnServer, WithEveryCountryChosenTheAddDialogOffersNoneAndItsOkChangesNothing) {
    // With 10, 11 and 12 added to the ids 13 and 50 the unit already has, no country is left to
    // offer. These five rows are also the count expected after OK.
    Run("INSERT INTO dbo.db2download SELECT d.id_device, c.id_country, 0 FROM dbo.devices d, dbo.countries c "
        "WHERE d.serialnumber = '1292316714' AND c.id_country IN (10, 11, 12)");
    loadUnit(2);
    const std::vector<BYTE> before = record->CountryFlags;
    CDatabasePage page;
    show(page, [&] {
        auto added = answerCountryDialog({}, true);
        rightClick(page, IDC_COUNTRIES, -1, "Add");
        EXPECT_EQ(added->choices, std::vector<std::string>{});
        EXPECT_EQ(record->CountryFlags, before);
        EXPECT_EQ(Value("SELECT count(*) FROM dbo.db2download"), "5");
    });
}

TEST_F(DatabasePageOnServer, AFailedServerCallIsShownAndLeavesTheRecordAndTheListAsTheyWere) {
    // The failure is set up before the add, whose server call then fails. The text in the box, the
    // record, the list and the table are checked in turn, so a change to just one side would show.
    InjectFailure("updatedb2download", 1, 1);
    loadUnit(2);
    const std::vector<BYTE> before = record->CountryFlags;
    CDatabasePage page;
    show(page, [&] {
        answerCountryDialog("Ireland", true);
        rightClick(page, IDC_COUNTRIES, -1, "Add");
        // An assertion here, since the next line reads boxes[0]; a failure leaves the script
        // before that.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(InjectedError("updatedb2download", 1)), std::string::npos) << boxes[0];
        EXPECT_EQ(record->CountryFlags, before);
        EXPECT_EQ(rows(page, IDC_COUNTRIES), (std::vector<std::string>{"France | Yes | Yes"}));
        EXPECT_EQ(countryMaps(11), "none");
    });
}

TEST_F(DatabasePageOnServer, CodesTheRecordCannotHoldReachTheServerAndLeaveTheArraysInBounds) {
    // Takes out Far, id 50, and type code 0, id 1000, so that the add dialogs offer them again.
    Run("DELETE FROM dbo.db2download WHERE id_country = 50");
    Run("DELETE FROM dbo.locationtypes2download WHERE id_type = 1000");
    loadUnit(2);
    ASSERT_EQ(record->CountryFlags.size(), 32u);
    const std::vector<BYTE> typeSlots = record->LocationTypeFlags;
    CDatabasePage page;
    show(page, [&] {
        answerCountryDialog("Far", false);
        rightClick(page, IDC_COUNTRIES, -1, "Add");
        EXPECT_EQ(countryMaps(50), "0");
        // Index 40 needs 41 entries, so the array of 32 has to grow before the flag is written.
        ASSERT_EQ(record->CountryFlags.size(), 41u) << "grown to hold code 40";
        EXPECT_EQ(record->CountryFlags[40], 0x80);

        // The array of types must stay equal to its earlier copy in size and content, while the
        // server still gets ids 1000 and 1250.
        for (const char* type : {"Type 0", "Type 250"}) {
            answerTypeDialog(type, true);
            rightClick(page, IDC_LOCATION_TYPES, -1, "Add");
            EXPECT_EQ(record->LocationTypeFlags, typeSlots) << type << " has no slot";
        }
        EXPECT_EQ(typeWarn(0), "1");
        EXPECT_EQ(typeWarn(250), "1");
    });
}

} // namespace
