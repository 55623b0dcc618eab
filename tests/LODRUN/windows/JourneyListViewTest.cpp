/*
 * Drives the journey list with simulated mouse, menu and header input and compares what it shows
 * with the document, the settings and the commands sent. One group of tests puts the list alone in
 * a small frame that records commands; the other starts the program and works on the list beside
 * the tree. The document's selected item decides what is listed: types, the journeys of a type or
 * the points of a journey. Tests change that selection or a setting, have the views updated and
 * read titles and cells back. A popup's handler must be set before the click that opens it.
 */
#include "LODRUN/windows/CLeftView.h"
#include "LODRUN/windows/CLodrunView.h"
#include "LODRUN/windows/CMainFrame.h"
#include "Saplow/SaplowResources.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace journey_testing;
using testing::ElementsAre;

using namespace saplow::ids;

namespace {

// Records the commands that reach it and routes the list's own back to the
// list, as the main window does.
class RecordingFrame : public CFrameWnd {
public:
    BOOL OnCommand(UINT id) override {
        // Recorded before the routing, so the list's own commands are in the record as well. What
        // the list does not handle ends here with TRUE and has no further effect.
        commands.push_back(id);
        return list && list->HandlesCommand(id) ? list->OnCommand(id) : TRUE;
    }

    std::vector<UINT> commands;
    CLodrunView* list = nullptr;

protected:
    bool HandlesCommand(UINT) const override { return true; }
};

// Once the next popup shows: lets the test look at it, then clicks the
// item of the command, or closes the popup for 0.
void inNextPopup(UINT command, std::function<void(QMenu&)> look = {}) {
    // The click that opens a popup returns once the popup has closed, so the timer has to be set
    // beforehand and fires while the popup is up. What look captures by reference must live until
    // then.
    QTimer::singleShot(50, [command, look] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed assertion here leaves the lambda only; the test itself runs on to its own
        // checks.
        ASSERT_NE(menu, nullptr);
        if (look)
            look(*menu);
        for (QAction* action : menu->actions())
            if (platform::ui::commandId(action) == command) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        // Reached when no item has the command. Closing the popup lets the call that opened it
        // return instead of leaving the test waiting.
        menu->close();
    });
}
// The menu's entries in their order, each with its text and whether it is ticked.
std::vector<std::pair<std::string, bool>> items(QMenu& menu) {
    std::vector<std::pair<std::string, bool>> shown;
    for (QAction* action : menu.actions())
        shown.emplace_back(action->text().toStdString(), action->isChecked());
    return shown;
}

// Three business journeys (of about 11.1 km, none and 9.5 km), a personal
// and an uncategorized one.
class JourneyListViewTest : public JourneyFixture {
protected:
    JourneyListViewTest() : m_resources(AttachSaplow()) {
        // Each point is time, latitude, longitude, a 1 where a journey begins, and the type: 1
        // business, 2 personal, 0 uncategorized. Points are numbered from 1 in this order and a
        // journey is known by its first point, so the journeys are 1, 4, 5, 7 and 9.
        addPoints(addDevice(m_serial), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                                        {"2024-05-01 08:10:00", 51.02, 0.0, 0, 1},
                                        {"2024-05-01 08:20:00", 51.1, 0.0, 0, 1},
                                        {"2024-05-02 09:00:00", 51.1, 0.0, 1, 1},
                                        {"2024-05-03 10:00:00", 51.2, 0.0, 1, 1},
                                        {"2024-05-03 10:10:00", 51.285, 0.0, 0, 1},
                                        {"2024-05-04 11:00:00", 52.0, 1.0, 1, 2},
                                        {"2024-05-04 11:30:00", 52.0, 1.1, 0, 2},
                                        {"2024-05-05 12:00:00", 52.0, 1.1, 1, 0}});
        // The fixture passes itself to the list, whose texts then come from Translation below.
        // That override is already in force here, since virtual calls inside this constructor's
        // body reach this class.
        m_list = new CLodrunView(rebuilt(), *this, m_frame);
        m_frame.list = m_list;
        // From here on the frame owns the list and deletes it; m_list only points to it.
        m_frame.setCentralWidget(m_list);
        m_frame.resize(900, 300);
        m_frame.show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        m_list->OnInitialUpdate();
    }

    // Gives the date format a real pattern, so that times can be compared as text. Other ids fall
    // through to the base, whose texts show the number: 34224 becomes "text 34224".
    std::string Translation(DWORD id) const override {
        return id == IDS_DATE_TIME_FORMAT ? "%d/%m/%Y %H:%M:%S" : JourneyFixture::Translation(id);
    }

    // Moves the document to a level as a click in the program would: 0 lists the types, a type
    // constant its journeys, a journey key its points. Both selection fields are set before the
    // views are told, and nullptr leaves no view out of the update.
    void show(DWORD selection) {
        m_document->m_selectedItem = selection;
        m_document->m_selectedStart = m_document->GetJourneyStart(selection);
        m_document->UpdateAllViews(nullptr);
    }
    [[nodiscard]] std::vector<std::string> titles() const {
        std::vector<std::string> shown;
        for (int column = 0; column < m_list->GetColumnCount(); ++column)
            shown.push_back(m_list->GetColumnTitle(column));
        return shown;
    }
    [[nodiscard]] std::vector<std::string> column(int index) const {
        std::vector<std::string> texts;
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            texts.push_back(m_list->GetItemText(row, index));
        return texts;
    }
    // In the coordinates of the viewport, which is why the clicks go to the viewport and not to
    // the view. It is the middle of the first cell, not of the whole row.
    [[nodiscard]] QPoint rowCentre(int row) const {
        return m_list->GetReportView()->visualRect(m_list->GetReportView()->model()->index(row, 0)).center();
    }
    // Clicks five pixels inside the left edge of the section, a spot that stays within it even
    // when the column is narrow. The position already allows for sideways scrolling.
    void clickHeader(int section) {
        QHeaderView* header = m_list->GetReportView()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // The picture of a section's sort mark; a null image for none.
    [[nodiscard]] QImage sortMark(int section) const {
        return picture(m_list->GetReportView()
                           ->model()
                           ->headerData(section, Qt::Horizontal, JourneyListModel::kSortMarkRole)
                           .value<QIcon>());
    }
    // Icons cannot be compared with each other, so both sides are drawn at 16 by 16 pixels and
    // compared as images. An icon without a picture gives a null image.
    [[nodiscard]] static QImage picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }
    [[nodiscard]] static QImage icon(UINT id) {
        return picture(platform::ui::ResourceLookup().findIconGroup(id));
    }

    // Declared before the frame, so it is destroyed after it: the resources stay attached for as
    // long as the frame and its list exist.
    std::optional<platform::ui::ResourceAttachment> m_resources;
    RecordingFrame m_frame;
    CLodrunView* m_list = nullptr;
};

TEST_F(JourneyListViewTest, DoubleClicksGoFromTypesToJourneysToPointsToTheWebMap) {
    EXPECT_THAT(titles(), ElementsAre("text 34224"));
    EXPECT_THAT(column(0), ElementsAre("text 34207", "text 34208", "text 34209"));
    EXPECT_EQ(m_list->GetItemData(0), kTypeUncategorized);

    // Row 1 is the business type; its three journeys follow in the order of their dates.
    QTest::mouseDClick(m_list->GetReportView()->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(m_document->m_selectedItem, kTypeBusiness);
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:00:00", "02/05/2024 09:00:00", "03/05/2024 10:00:00"));
    EXPECT_EQ(m_list->GetColumnCount(), 14);

    QTest::mouseDClick(m_list->GetReportView()->viewport(), Qt::LeftButton, {}, rowCentre(0));
    EXPECT_EQ(m_document->m_selectedItem, JourneyKeyOf(1));
    EXPECT_EQ(m_document->m_selectedStart, at("2024-05-01 08:00:00"));
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:00:00", "01/05/2024 08:10:00", "01/05/2024 08:20:00"));
    EXPECT_THAT(titles(), ElementsAre("text 34225", "text 34226", "text 34227", "text 34243", "text 34229",
                                      "text 34230"));
    // A point's row carries the point's id, here 3 for the last point of the first journey.
    EXPECT_EQ(m_list->GetItemData(2), 3u);
    // Going down through the levels is the list's own work and sends the frame nothing.
    EXPECT_TRUE(m_frame.commands.empty());

    // A point has no level below it, so the double click sends a command instead, the same number
    // the row menu's web map item sends, and the selection stays on the journey.
    QTest::mouseDClick(m_list->GetReportView()->viewport(), Qt::LeftButton, {}, rowCentre(2));
    QApplication::processEvents(); // the command is posted
    EXPECT_THAT(m_frame.commands, ElementsAre(32811u));
    EXPECT_EQ(m_document->m_selectedItem, JourneyKeyOf(1));
}

TEST_F(JourneyListViewTest, AnEmptyDocumentOrAnUnknownJourneyShowsNoColumns) {
    // No journey begins at a point 99, so the list has neither titles nor rows to offer.
    show(JourneyKeyOf(99));
    EXPECT_EQ(m_list->GetColumnCount(), 0);
    EXPECT_EQ(m_list->GetItemCount(), 0);
    // The rows are deleted behind the document's back, so it has to be rebuilt before the list can
    // notice. Without journeys even the level of the types loses its single column.
    execute("DELETE FROM Points");
    rebuilt();
    show(0);
    EXPECT_EQ(m_list->GetColumnCount(), 0);
    EXPECT_TRUE(m_list->GetReportView()->isHeaderHidden());
}

struct UnitsCase {
    DWORD units;
    std::vector<std::string> titles;   // start mileage, distance, speed
    std::vector<std::string> business; // the first business journey's
};

TEST_F(JourneyListViewTest, UnitsChooseTitlesAndConversionsAndTheSeparatorIsTheLocales) {
    // The offset is in metres and the first journey starts exactly at it, so its start mileage
    // reads 12.3 in kilometres and 7.7 in miles.
    m_settings.OdoOffset = 12345.6f;
    rebuilt();
    // Set outright to the German comma, so the expected texts do not depend on the locale of the
    // machine.
    m_settings.DecimalSeparator = QLocale(QLocale::German, QLocale::Germany).decimalPoint().toStdString();
    // The first journey covers 0.1 degrees of latitude in 20 minutes. That is about 11.1 km or 6.9
    // miles, and a speed of 20.7 miles an hour for units 0, 33.4 km an hour for 1 and 9.3 m a
    // second for 2. Units 1 and 2 share their titles.
    const UnitsCase cases[] = {
        {0, {"text 34215", "text 34221", "text 34228"}, {"7,7", "6,9", "20,7"}},
        {1, {"text 34239", "text 34241", "text 34242"}, {"12,3", "11,1", "33,4"}},
        {2, {"text 34239", "text 34241", "text 34242"}, {"12,3", "11,1", "9,3"}},
    };
    for (const UnitsCase& c : cases) {
        m_settings.Units = c.units;
        // The document is not rebuilt between the cases: units are applied when the list is
        // filled, so an update of the views is enough.
        show(kTypeBusiness);
        EXPECT_EQ(std::vector<std::string>(
                      {m_list->GetColumnTitle(3), m_list->GetColumnTitle(9), m_list->GetColumnTitle(10)}),
                  c.titles)
            << c.units;
        EXPECT_EQ(std::vector<std::string>(
                      {m_list->GetItemText(0, 3), m_list->GetItemText(0, 9), m_list->GetItemText(0, 10)}),
                  c.business)
            << c.units;
        EXPECT_EQ(m_list->GetItemText(0, 0), "01/05/2024 08:00:00");
        // Coordinates take the comma too and keep six decimals whatever the units are.
        EXPECT_EQ(m_list->GetItemText(0, 5), "51,000000");
    }
}

TEST_F(JourneyListViewTest, ANoteShowsItsFirstLineWhetherItsBreakIsCrLfOrABareLf) {
    // Points 1 and 4 begin the first two business journeys, and a journey shows the note of its
    // first point. The third journey has none and gives an empty cell.
    execute("UPDATE Points SET Note = 'first' || char(13, 10) || 'second' WHERE ID_Point = 1");
    execute("UPDATE Points SET Note = 'ab' || char(10) || 'cd' WHERE ID_Point = 4");
    rebuilt();
    show(kTypeBusiness);
    EXPECT_THAT(column(13), ElementsAre("first", "ab", ""));
}

TEST_F(JourneyListViewTest, AHeaderClickSortsDescendingThenAscendingByTheStoredNumbers) {
    show(kTypeBusiness);
    clickHeader(9); // distance: 11.1, 0.0, 9.5 km, where the texts would order 9.5 first
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:00:00", "03/05/2024 10:00:00", "02/05/2024 09:00:00"));
    EXPECT_EQ(sortMark(9), icon(IDI_SORT_DESCENDING));
    // Were the two pictures alike, the checks of the sort mark could not tell the directions
    // apart.
    ASSERT_NE(icon(IDI_SORT_DESCENDING), icon(IDI_SORT_ASCENDING));
    clickHeader(9);
    EXPECT_THAT(column(0), ElementsAre("02/05/2024 09:00:00", "03/05/2024 10:00:00", "01/05/2024 08:00:00"));
    EXPECT_EQ(sortMark(9), icon(IDI_SORT_ASCENDING));

    // Marks the journey of 2 May, which the ascending distances have put in row 0. Sorted by date,
    // latest first, it stands between the other two, hence row 1 below.
    m_list->GetReportView()->setCurrentIndex(m_list->GetReportView()->model()->index(0, 0));
    clickHeader(0); // each column keeps its own direction
    EXPECT_THAT(column(0), ElementsAre("03/05/2024 10:00:00", "02/05/2024 09:00:00", "01/05/2024 08:00:00"));
    EXPECT_EQ(m_list->GetSelectionMark(), 1); // the marked journey, wherever it went
    EXPECT_EQ(sortMark(0), icon(IDI_SORT_DESCENDING));
    // One column carries the mark at a time: sorting by the date takes it off the distance.
    EXPECT_TRUE(sortMark(9).isNull());

    // The command goes through the frame and is routed to the list. The rows return to the order
    // of their dates and the mark disappears.
    m_frame.OnCommand(ID_COLUMN_END_ADDRESS); // any toggle ends the sort
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:00:00", "02/05/2024 09:00:00", "03/05/2024 10:00:00"));
    EXPECT_TRUE(sortMark(0).isNull());
    // The distance was last sorted ascending, so its next click gives descending.
    clickHeader(9);
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:00:00", "03/05/2024 10:00:00", "02/05/2024 09:00:00"));
}

TEST_F(JourneyListViewTest, PointsSortByTheirColumnAndTheTypesNotAtAll) {
    show(0);
    // The types keep their fixed order and the header gets no mark.
    clickHeader(0);
    EXPECT_THAT(column(0), ElementsAre("text 34207", "text 34208", "text 34209"));
    EXPECT_TRUE(sortMark(0).isNull());

    show(JourneyKeyOf(1));
    // The first point has no speed, since nothing precedes it, and sorts below the others. The
    // second is 2.2 km on after 600 seconds, the third a further 8.9 km after another 600.
    clickHeader(5); // speed: none, then about 3.7 and 14.8 m/s
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:20:00", "01/05/2024 08:10:00", "01/05/2024 08:00:00"));
    // These rows already stand in descending order of time, so it is the ascending click after it
    // that shows the column really sorts.
    clickHeader(0); // the time column, descending
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:20:00", "01/05/2024 08:10:00", "01/05/2024 08:00:00"));
    clickHeader(0);
    EXPECT_THAT(column(0), ElementsAre("01/05/2024 08:00:00", "01/05/2024 08:10:00", "01/05/2024 08:20:00"));
}

TEST_F(JourneyListViewTest, AnEditedNoteSortsByWhatTheRowShows) {
    show(kTypeBusiness);
    // The notes are changed in the document alone, not in the database. The loaded ones are all
    // empty and could not produce the order c, b, a.
    m_document->m_journeys[0].note = "b";
    m_document->m_journeys[1].note = "c";
    m_document->m_journeys[2].note = "a";
    m_document->UpdateAllViews(nullptr, 1); // as after the edit dialog: the map keeps the loaded notes
    clickHeader(13);
    EXPECT_THAT(column(13), ElementsAre("c", "b", "a"));
}

// Stored in pixels of the smaller font the defaults were made for: a shown
// default goes back as it was, a dragged width comes back as dragged.
TEST_F(JourneyListViewTest, WidthsAreSavedPerColumnAndLevelAndComeBackAtTheNextRebuild) {
    // Resizes a section as a drag would, then lets waiting events run, so that the width has
    // reached the settings before they are read.
    const auto dragged = [&](int section, int width) {
        m_list->GetReportView()->header()->resizeSection(section, width);
        QApplication::processEvents();
    };
    show(kTypeBusiness);
    dragged(2, 140);
    // The stored number is smaller than the dragged one, because it counts pixels of the smaller
    // font.
    EXPECT_LT(m_settings.JCW[2], 140u);
    // A column nobody dragged keeps its exact default; converting it there and back must not shift
    // it by rounding.
    EXPECT_EQ(m_settings.JCW[3], 75u);

    show(JourneyKeyOf(1));
    dragged(4, 60);
    EXPECT_LT(m_settings.PCW[4], 60u);
    const DWORD journeyWidth = m_settings.JCW[2];
    EXPECT_EQ(m_settings.PCW[3], 115u);

    // The types have a single column and so a single stored width.
    show(0);
    dragged(0, 90);
    EXPECT_LT(m_settings.RW, 90u);
    show(kTypeBusiness);
    // Each rebuild scales the stored width up again. Whole pixels are kept, so the way there and
    // back may be off by one.
    EXPECT_NEAR(m_list->GetReportView()->header()->sectionSize(2), 140, 1);
    show(0);
    EXPECT_NEAR(m_list->GetReportView()->header()->sectionSize(0), 90, 1);

    // With column 0 hidden, section 1 shows column 2, the one dragged to 140.
    m_settings.JC[0] = 0; // the widths follow their columns, not their places
    show(kTypeBusiness);
    EXPECT_EQ(m_list->GetColumnTitle(1), "text 34231");
    EXPECT_GE(m_list->GetReportView()->header()->sectionSize(1), 139); // now with the row image
    QApplication::processEvents();
    // The room added for the row image is not written back, otherwise the stored width would grow
    // with each change of the first column.
    EXPECT_EQ(m_settings.JCW[2], journeyWidth);
}

TEST_F(JourneyListViewTest, TheHeadersMenuTogglesColumnsAndAllOffShowsNoRows) {
    show(kTypeBusiness);
    m_list->GetReportView()->setCurrentIndex(m_list->GetReportView()->model()->index(2, 0));
    // Hides the driving time through the setting, so the menu has a hidden column to list without
    // a tick.
    m_settings.JC[2] = 0;
    m_list->RebuildList();
    std::vector<std::pair<std::string, bool>> shown;
    inNextPopup(ID_COLUMN_NOTE, [&](QMenu& menu) { shown = items(menu); }); // the note
    QWidget* header = m_list->GetReportView()->header()->viewport();
    // The header's menu answers a context menu event, built by hand with its position both in the
    // header and on the screen. The row menus are opened by a right click instead.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), header->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(header, &click);
    // Hidden columns are listed too, otherwise they could not be brought back. The entries were
    // read before the note was clicked.
    ASSERT_EQ(shown.size(), 14u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("Start date"), true));
    EXPECT_EQ(shown[2], std::make_pair(std::string("Driving time"), false));
    EXPECT_EQ(m_settings.JC[13], 0u);
    // Fourteen columns less the driving time and the note.
    EXPECT_EQ(m_list->GetColumnCount(), 12);
    EXPECT_EQ(m_list->GetSelectionMark(), 2); // the marked row stays marked
    // The mark survives the rebuild, but the row is not selected again along with it.
    EXPECT_TRUE(m_list->GetReportView()->selectionModel()->selectedRows().isEmpty());

    // Switches off what is still shown. A column's place in the table is its index in the setting,
    // worked out from its address; hidden columns are skipped, as their command would show them
    // again.
    for (const ListColumn<JourneyRecord>& each : kJourneyColumns)
        if (m_settings.JC[static_cast<std::size_t>(&each - kJourneyColumns.data())])
            m_frame.OnCommand(each.command);
    EXPECT_EQ(m_list->GetColumnCount(), 0);
    EXPECT_EQ(m_list->GetItemCount(), 0);
    // One visible column is enough for the rows to return.
    m_frame.OnCommand(ID_COLUMN_DISTANCE);
    EXPECT_THAT(titles(), ElementsAre("text 34221"));
    EXPECT_EQ(m_list->GetItemCount(), 3);

    show(JourneyKeyOf(1));
    inNextPopup(ID_POINT_COLUMN_DISTANCE,
                [&](QMenu& menu) { shown = items(menu); }); // the distance from the last point
    QApplication::sendEvent(header, &click);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[3], std::make_pair(std::string("Distance"), true));
    EXPECT_EQ(m_settings.PC[3], 0u);
    EXPECT_THAT(titles(), ElementsAre("text 34225", "text 34226", "text 34227", "text 34229", "text 34230"));

    show(0);
    // No popup handler is set here, since nothing should open.
    QApplication::sendEvent(header, &click); // no menu on the types
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(JourneyListViewTest, RowMenusSendTheirCommandsToTheFrameForTheRowClicked) {
    show(kTypeBusiness);
    std::string defaultItem;
    inNextPopup(ID_DELETE_JOURNEY,
                [&](QMenu& menu) { defaultItem = menu.defaultAction()->text().toStdString(); });
    QTest::mouseClick(m_list->GetReportView()->viewport(), Qt::RightButton, {}, rowCentre(1));
    EXPECT_EQ(defaultItem, "&Open");
    // The clicked row is noted in the document before the command goes out, so whoever carries it
    // out knows which journey is meant. Row 1 is the journey that begins at point 4.
    EXPECT_EQ(m_document->m_contextItem, JourneyKeyOf(4));
    EXPECT_THAT(m_frame.commands, ElementsAre(32777u));

    inNextPopup(ID_OPEN); // Open comes back to the list
    QTest::mouseClick(m_list->GetReportView()->viewport(), Qt::RightButton, {}, rowCentre(2));
    EXPECT_EQ(m_document->m_selectedItem, JourneyKeyOf(5));
    // The list now shows points 5 and 6, so the next right click on row 1 means point 6.
    EXPECT_EQ(m_list->GetItemCount(), 2);

    inNextPopup(ID_WEB_MAP, [&](QMenu& menu) { defaultItem = menu.defaultAction()->text().toStdString(); });
    QTest::mouseClick(m_list->GetReportView()->viewport(), Qt::RightButton, {}, rowCentre(1));
    EXPECT_EQ(defaultItem, "Show");
    EXPECT_EQ(m_document->m_contextItem, 6u);
    EXPECT_THAT(m_frame.commands, ElementsAre(32777u, 32808u, 32811u));

    // Near the bottom edge, below the two rows. A click on no row clears the context item to all
    // ones, and no command follows.
    QTest::mouseClick(m_list->GetReportView()->viewport(), Qt::RightButton, {},
                      QPoint(5, m_list->GetReportView()->viewport()->height() - 5));
    EXPECT_EQ(m_document->m_contextItem, 0xFFFFFFFFu);
    EXPECT_EQ(m_frame.commands.size(), 3u);
}

// The numeric form of the serial C00100001: the letter in the top byte, then 1 and 1 from the
// digits, 0x43010001 in all.
constexpr DWORD kSerialC00100001 = (DWORD{'C'} << 24) | (1u << 16) | 1u;

QPoint rowCentre(const CLodrunView& list, int row) {
    return list.GetReportView()->visualRect(list.GetReportView()->model()->index(row, 0)).center();
}

// The list in the running program, beside the tree, under the main window.
class JourneyListInProgramTest : public ProgramFixture {
protected:
    // The started program's main window, shown wide enough for the list's first columns.
    CMainFrame* shownFrame() {
        // A null result stands for a failed start or a window that did not appear; callers must
        // assert on it before using the frame.
        if (!start())
            return nullptr;
        CMainFrame* frame = m_app->GetMainFrame();
        frame->resize(1100, 360);
        return QTest::qWaitForWindowExposed(frame) ? frame : nullptr;
    }
};

TEST_F(JourneyListInProgramTest, TheMainWindowCarriesOutTheListsMenusAndRoutesItsOwnBack) {
    addPoints(addDevice("C00100001"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                                       {"2024-05-01 08:20:00", 51.1, 0.0, 0, 1},
                                       {"2024-05-02 09:00:00", 51.1, 0.0, 1, 1},
                                       {"2024-05-02 09:30:00", 51.2, 0.1, 0, 1},
                                       {"2024-05-03 10:00:00", 51.2, 0.1, 1, 2}});
    connectDevice(kSerialC00100001, 3);
    std::vector<std::string> questions;
    // Answers Yes to each question while it is in scope and keeps the text, so no message box
    // waits for a user.
    platform::ui::MessageBoxHandler boxes([&](const std::string& text, UINT) {
        questions.push_back(text);
        return IDYES;
    });
    CMainFrame* shown = shownFrame();
    ASSERT_NE(shown, nullptr);
    CMainFrame& frame = *shown;
    CLodrunView& list = *frame.GetListView();
    CLeftView& tree = *frame.GetLeftView();
    testing_support::saveScreenshot(frame, "lodrun-list-types");

    // Row 0 is Business here, since this data has no uncategorized journey and such a type gets no
    // row.
    QTest::mouseDClick(list.GetReportView()->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Business");
    inNextPopup(ID_COLUMN_NOTE); // the note's column, through the main window
    QWidget* header = list.GetReportView()->header()->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), header->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(header, &click);
    EXPECT_EQ(list.GetColumnCount(), 13);
    // One click on the date column sorts descending and brings the later journey to row 0, the row
    // opened next.
    QTest::mouseClick(header, Qt::LeftButton, {},
                      QPoint(list.GetReportView()->header()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(list.GetItemText(0, 0), "02/05/2024 09:00:00");
    testing_support::saveScreenshot(frame, "lodrun-list-journeys");

    inNextPopup(ID_OPEN); // Open, routed back to the list
    QTest::mouseClick(list.GetReportView()->viewport(), Qt::RightButton, {}, rowCentre(list, 0));
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "02/05/2024 09:00:00");
    EXPECT_EQ(list.GetItemCount(), 2);
    testing_support::saveScreenshot(frame, "lodrun-list-points");

    // Selecting in the tree moves the list as well, just as opening in the list moved the tree.
    tree.SelectItem(tree.FindItemByText(nullptr, "Business"));
    EXPECT_EQ(list.GetItemCount(), 2);
    inNextPopup(ID_DELETE_JOURNEY); // Delete journey, the main window's
    // Row 1 is the journey of 2 May again: going to another level and back has dropped the
    // descending order.
    QTest::mouseClick(list.GetReportView()->viewport(), Qt::RightButton, {}, rowCentre(list, 1));
    QApplication::processEvents(); // the rebuild is posted
    EXPECT_THAT(questions, ElementsAre("Delete the journey of 02/05/2024 09:00:00?"));
    // Points 3 and 4 made up the deleted journey; the others keep their ids.
    EXPECT_THAT(pointRows(), ElementsAre("1|1", "2|1", "5|2"));
    EXPECT_EQ(list.GetItemCount(), 1);
}

// The columns narrower than their texts or their title need at the list's font.
std::vector<std::string> clippedColumns(CLodrunView& list) {
    std::vector<std::string> clipped;
    // The size hint of a column is public in this base class but protected in the tree view, hence
    // the reference to the base.
    const QAbstractItemView& view = *list.GetReportView();
    for (int section = 0; section < list.GetColumnCount(); ++section) {
        const int width = list.GetReportView()->header()->sectionSize(section);
        // The wider of the cells and the title decides; a column 60 wide that needs 75 is reported
        // as "60 of 75" after its title.
        const int needed = std::max(view.sizeHintForColumn(section),
                                    list.GetReportView()->header()->sectionSizeHint(section));
        if (width < needed)
            clipped.push_back(list.GetColumnTitle(section) + ": " + std::to_string(width) + " of " +
                              std::to_string(needed));
    }
    return clipped;
}

// The default widths are pixels of a smaller font than the desktop's: at the
// list's own font every level shows its texts and titles whole, and the tree
// its journeys' dates, scrolling across when the pane is made narrower.
TEST_F(JourneyListInProgramTest, TheDefaultColumnsAndTheTreeShowTheirTextsWhole) {
    // Negative coordinates with three digits before the point make for wide cells.
    addPoints(addDevice("C00100001"), {{"2024-12-28 22:10:05", 37.774929, -122.419418, 1, 1},
                                       {"2024-12-28 23:48:07", 34.052235, -118.243683, 0, 1}});
    connectDevice(kSerialC00100001, 3);
    CMainFrame* shown = shownFrame();
    ASSERT_NE(shown, nullptr);
    CMainFrame& frame = *shown;
    CLodrunView& list = *frame.GetListView();
    CLeftView& tree = *frame.GetLeftView();
    QApplication::processEvents(); // the first activation sizes the tree's pane
    EXPECT_THAT(clippedColumns(list), testing::IsEmpty());

    QTest::mouseDClick(list.GetReportView()->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    EXPECT_THAT(clippedColumns(list), testing::IsEmpty());
    testing_support::saveScreenshot(frame, "lodrun-widths-journeys");

    QTest::mouseDClick(list.GetReportView()->viewport(), Qt::LeftButton, {}, rowCentre(list, 0));
    // Stops here if the double clicks did not reach the points, since the width check would then
    // look at another level.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_THAT(clippedColumns(list), testing::IsEmpty());
    testing_support::saveScreenshot(frame, "lodrun-widths-points");

    // The journeys' dates are the deepest rows and count towards the needed width only once they
    // are unfolded.
    tree.expandAll();
    const QAbstractItemView& treeView = tree;
    const int datesNeed = treeView.sizeHintForColumn(0);
    EXPECT_GE(tree.viewport()->width(), datesNeed);
    EXPECT_GE(tree.header()->sectionSize(0), datesNeed);
    // Half the needed width cannot hold the dates, so the tree must offer a range to scroll
    // across.
    frame.GetSplitter()->setSizes({datesNeed / 2, 900});
    QApplication::processEvents();
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
}

} // namespace
