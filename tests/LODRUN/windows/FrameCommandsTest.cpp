/*
 * Sends commands to the main frame as its menu and buttons would and checks what follows: which
 * dialog opens, which points an export gets, which link goes to the browser and which box appears.
 * The program reads its journeys in start(), so points and the address file are prepared before
 * that call, while the web map host is written later. Commands read the document's context item,
 * or the list's selected item and mark, and the tests set these by hand in place of mouse clicks.
 * Dialogs, boxes and links are caught by handlers, so nothing waits for a user.
 */
#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/document/SerialKeyName.h"
#include "LODRUN/document/SqliteAddressProbe.h"
#include "LODRUN/document/WebMapAddress.h"
#include "LODRUN/windows/CLodrunView.h"
#include "LODRUN/windows/CMainFrame.h"
#include "Varlok/CRegKey.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ShellOpen.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"
#include "tests/support/LondonTime.h"

#include <QAction>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <clocale>

using namespace journey_testing;
using testing::ElementsAre;

using namespace saplow::ids;

namespace {

// Takes the links in place of the desktop's opener.
struct LinkRecorder {
    // Declared before the handler that writes to it, so it is constructed first and destroyed
    // last.
    std::vector<std::string> opened;
    // The handler keeps a pointer to this object, so a recorder has to stay where it was created
    // and must not be copied or moved.
    platform::ui::LinkHandler handler{[this](const std::string& link) { opened.push_back(link); }};
};

class FrameCommandsTest : public ProgramFixture {
protected:
    // Two points that make one journey, whose key is JourneyKeyOf(1). The web map tests expect the
    // coordinates of the second in their link. Call it before start().
    void addJourneys() {
        addPoints(addDevice("C00100001"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                                           {"2024-05-01 08:20:00", 51.507351, -0.127758, 0, 1}});
    }
    // Returns void because the ASSERT macros leave the function with a plain return. Create opens
    // the key or makes it if it is absent, and SetValue takes the value before the name.
    static void setProgramValue(const char* name, const std::string& value) {
        CRegKey program;
        ASSERT_EQ(program.Create(HKEY_LOCAL_MACHINE, kLodrunKey, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        ASSERT_EQ(program.SetValue(value, name), 0);
    }
    // The boxes the program shows, answered OK.
    void recordBoxes() {
        // Kept in a member and not a local, so the boxes are still answered after this function
        // has returned, until the fixture goes.
        m_boxes.emplace([this](const std::string& text, UINT) {
            m_boxTexts.push_back(text);
            return IDOK;
        });
    }
    CMainFrame& frame() { return *m_app->GetMainFrame(); }

    std::optional<platform::ui::MessageBoxHandler> m_boxes;
    std::vector<std::string> m_boxTexts;
};

TEST_F(FrameCommandsTest, EachCommandOpensItsDialog) {
    addJourneys();
    ASSERT_NE(start(), nullptr);
    struct Case {
        UINT command;
        UINT dialog;
        const char* picture;
    };
    constexpr Case kCases[] = {{ID_FILTER, IDD_FILTER, nullptr},
                               {ID_TOTALS, IDD_TOTALS, nullptr},
                               {ID_EXPORT_JOURNEYS, IDD_EXPORT_JOURNEYS, nullptr},
                               {ID_FIND_ADDRESSES, IDD_FIND_ADDRESSES, "lodrun-find-addresses-text"},
                               {ID_EDIT_JOURNEY, IDD_EDIT_JOURNEY, nullptr},
                               {ID_EXPORT_POINTS, IDD_EXPORT_POINTS, nullptr}};
    for (const Case& c : kCases) {
        // The commands on a single journey, such as editing it or exporting its points, find it
        // through the context item, so it is set before each command.
        m_app->GetDocument()->m_contextItem = JourneyKeyOf(1);
        // Stays 0 if no dialog opens or the modal widget is not a CDialog, and then the comparison
        // fails.
        UINT shown = 0;
        whenModalShows([&](QWidget* modal) {
            auto* dialog = dynamic_cast<CDialog*>(modal);
            shown = dialog ? dialog->GetTemplateId() : 0;
            if (c.picture)
                testing_support::saveScreenshot(*modal, c.picture);
            // Escape closes the dialog; until then OnCommand below does not return.
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // Commands whose button is absent or hidden are skipped here. A visible button has to be
        // enabled, or the user could not reach the dialog that way.
        if (const QAction* button = frame().GetToolBarButton(c.command); button && button->isVisible()) {
            EXPECT_TRUE(button->isEnabled()) << c.command;
        }
        frame().OnCommand(c.command);
        EXPECT_EQ(shown, c.dialog) << c.command;
    }
}

TEST_F(FrameCommandsTest, ExportingWithoutJourneysSaysSoInsteadOfOpeningTheDialog) {
    addJourneys();
    ASSERT_NE(start(), nullptr);
    m_app->GetDocument()->m_journeys.clear(); // as a filter that lets none through leaves it
    recordBoxes();
    // No steps for a dialog are registered, since the command has to end with the box alone.
    frame().OnCommand(ID_EXPORT_JOURNEYS);
    EXPECT_THAT(m_boxTexts, ElementsAre("There are no journeys to export."));
}

TEST_F(FrameCommandsTest, ExportingAJourneysPointsLeavesThePointsTheListShows) {
    addJourneys();
    ASSERT_NE(start(), nullptr);
    CLodrunDoc& document = *m_app->GetDocument();
    // Point 77 belongs to no journey in the database. If it is still there after the command, the
    // list's points were put back and not merely loaded again.
    PointRecord shown;
    shown.pointId = 77;
    document.m_points = {shown};
    document.m_pointMap = {{77, shown}};
    document.m_contextItem = JourneyKeyOf(1);
    std::size_t exported = 0;
    whenModalShows([&](QWidget* modal) {
        // Counted while the dialog is open, the only time at which the document holds the two
        // points of the exported journey.
        exported = document.m_points.size();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    frame().OnCommand(ID_EXPORT_POINTS);
    EXPECT_EQ(exported, 2u);
    ASSERT_EQ(document.m_points.size(), 1u);
    // The vector and the map are both checked, because they have to describe the same points again
    // after the export.
    EXPECT_EQ(document.m_points.front().pointId, 77u);
    EXPECT_EQ(document.m_pointMap.count(77), 1u);
}

// London's clocks go back at 02:00 on 27 October 2024; the next journey
// starts in the second the first ends.
TEST_F(FrameCommandsTest, TheAutumnJourneysOwnPointsAreListedAndExported) {
    // Made before the points and before start(), so that the clock readings below are taken in
    // London's zone.
    device_testing::LondonTime london;
    // Points 1 and 2 are in summer time, 3 and 4 in winter time: 01:10 follows 01:58, and the
    // journey from 01:30 to 01:40 lasts 70 minutes. Picking points by clock reading alone would go
    // wrong, as 01:10 lies before the start. Points 4 and 5 share a second but belong to different
    // journeys.
    addPoints(addDevice("C00100001"), {{"2024-10-27 01:30:00", 51.0, 0.0, 1, 1},
                                       {"2024-10-27 01:58:00", 51.1, 0.0, 0, 1},
                                       {"2024-10-27 01:10:00", 51.2, 0.0, 0, 1},
                                       {"2024-10-27 01:40:00", 51.3, 0.0, 0, 1},
                                       {"2024-10-27 01:40:00", 51.3, 0.0, 1, 1},
                                       {"2024-10-27 01:50:00", 51.4, 0.0, 0, 1}});
    ASSERT_NE(start(), nullptr);
    CLodrunDoc& document = *m_app->GetDocument();
    CLodrunView& list = *frame().GetListView();
    // Selects the journey that begins with the given point, rebuilds the list and gives the point
    // ids in the order of its rows, which are kept as item data.
    const auto listed = [&](DWORD firstPoint) {
        document.m_selectedItem = JourneyKeyOf(firstPoint);
        list.RebuildList();
        std::vector<DWORD> ids;
        for (int row = 0; row < list.GetItemCount(); ++row)
            ids.push_back(static_cast<DWORD>(list.GetItemData(row)));
        return ids;
    };
    EXPECT_THAT(listed(1), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(listed(5), ElementsAre(5, 6));

    std::vector<DWORD> exported;
    whenModalShows([&](QWidget* modal) {
        for (const PointRecord& point : document.m_points)
            exported.push_back(point.pointId);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // The selected item is still the journey of point 5, from the last call of listed. The export
    // has to follow the context item and give the points of the other journey.
    document.m_contextItem = JourneyKeyOf(1);
    frame().OnCommand(ID_EXPORT_POINTS);
    EXPECT_THAT(exported, ElementsAre(1, 2, 3, 4));
}

TEST_F(FrameCommandsTest, FindAddressesIsOfferedWithAnAddressFile) {
    addJourneys();
    // The file is made and its path set before start(), so the program finds it when it comes up.
    const std::string path = m_root.file("addresses.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Both tables stay empty. The command is offered because the file opens with these tables, not
    // because it contains an address.
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE Addresses (ID_Address INTEGER PRIMARY KEY, Address TEXT NOT NULL);"
                           "CREATE VIRTUAL TABLE AddressAreas USING rtree(ID_Address, MinLatitude, "
                           "MaxLatitude, MinLongitude, MaxLongitude);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    setProgramValue(kAddressFileValue, path);
    ASSERT_NE(start(), nullptr);
    // Gives the event loop a moment to settle the tool bar before the button's visibility is read.
    QTest::qWait(50);
    EXPECT_TRUE(frame().GetToolBarButton(ID_FIND_ADDRESSES)->isVisible());
    bool startUsable = false;
    // The dialog is left with Escape; the test is about whether Start can be pressed and runs no
    // search.
    whenModalShows([&](QWidget* modal) {
        startUsable = dynamic_cast<CDialog&>(*modal).GetDlgItem(IDC_FIND_START)->isEnabled();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    frame().OnCommand(ID_FIND_ADDRESSES);
    EXPECT_TRUE(startUsable);
}

// The list at the points level of the first journey, its second point marked.
constexpr DWORD kMarkedPoint = 2;

// Brings the list to the state the web map command needs: the points of a journey shown and one
// row marked. The tests then vary the host, the mark or the level and look at the links and boxes.
class WebMapTest : public FrameCommandsTest {
protected:
    void SetUp() override {
        addJourneys();
        ASSERT_NE(start(), nullptr);
        CLodrunDoc& document = *m_app->GetDocument();
        document.m_selectedItem = JourneyKeyOf(1);
        document.m_selectedStart = document.FindJourney(JourneyKeyOf(1))->startTime;
        CLodrunView& list = *frame().GetListView();
        list.RebuildList();
        // The row is looked up by the point's id, so the tests don't depend on how the list orders
        // its rows.
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemData(row) == kMarkedPoint)
                m_markedRow = row;
        // -1 means that no row has the point; the tests would then run without a mark and prove
        // nothing.
        ASSERT_NE(m_markedRow, -1);
        list.SetSelectionMark(m_markedRow);
        recordBoxes();
    }
    // Runs the command with the given host and returns the links it opened. The host is written
    // while the program runs, so it has to be read at the command and not only at the start. Both
    // the C locale and the program's own setting are switched to a decimal comma, since neither
    // may reach the numbers in the link.
    std::vector<std::string> openedFor(const char* host) {
        setProgramValue(kWebMapHostValue, host);
        LinkRecorder links;
        const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
        EXPECT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
        m_app->Settings().DecimalSeparator = ",";
        frame().OnCommand(ID_WEB_MAP);
        // Put back before returning, because the locale belongs to the whole process and would
        // carry over into later tests.
        std::setlocale(LC_NUMERIC, kept.c_str());
        return links.opened;
    }

    int m_markedRow = -1;
};

TEST_F(WebMapTest, TheMarkedPointOpensAtTheHostWithAPointInItsNumbers) {
    EXPECT_THAT(openedFor("maps.example.org"),
                ElementsAre("https://maps.example.org/maps/map.adp?latlongtype=decimal&latitude=51.507351&"
                            "longitude=-0.127758"));
    EXPECT_TRUE(m_boxTexts.empty());
}

TEST_F(WebMapTest, WithoutAHostOrWithABadOneNothingOpensAndABoxSaysWhy) {
    EXPECT_TRUE(openedFor("").empty());
    EXPECT_THAT(m_boxTexts,
                ElementsAre("No web map host is set in the program's settings: the point cannot be "
                            "shown on a map."));
    // Emptied so that the next check sees only the box of the second host.
    m_boxTexts.clear();
    // This text contains a slash and a query, so it is no bare host name. The box quotes it in
    // full, which lets the user find the wrong setting.
    EXPECT_TRUE(openedFor("evil.example/x?latitude=").empty());
    EXPECT_THAT(m_boxTexts, ElementsAre(testing::HasSubstr(
                                "The web map host \"evil.example/x?latitude=\" in the program's")));
}

// The host is good in both halves, so only the list's state can stop the link: first no row is
// marked, then the mark is back but the list is at the level of journeys, where a row is not a
// point.
TEST_F(WebMapTest, NothingOpensWithoutAMarkedPointRow) {
    frame().GetListView()->SetSelectionMark(-1);
    EXPECT_TRUE(openedFor("maps.example.org").empty());
    frame().GetListView()->SetSelectionMark(m_markedRow);
    m_app->GetDocument()->m_selectedItem = kTypeBusiness; // the journeys level
    EXPECT_TRUE(openedFor("maps.example.org").empty());
}

} // namespace
