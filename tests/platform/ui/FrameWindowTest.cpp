/*
 * Exercises the main window and its larger controls as a user would, with real mouse clicks and
 * key presses on shown windows. The frame and the date dialog get their templates from resource
 * modules defined here and passed in directly, so no attachment is needed. Popup menus, modal
 * dialogs and file choosers block their caller; their input is therefore queued on a timer before
 * the blocking call and runs inside its event loop. The results are then read from recorded
 * commands, from exchanged variables or from the controls themselves.
 */
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/DateTimeExchange.h"
#include "platform/ui/FileChooser.h"
#include "tests/platform/ui/TestResources.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using testing::ElementsAre;

namespace {

using namespace testing_support;
using platform::ui::ControlKind;

constexpr UINT kFrameCommands[] = {2001, platform::ui::kToolbarSeparator, 2011};
constexpr platform::ui::ToolbarTemplate kFrameToolbar{500, 300, 15, 15, kFrameCommands};
constexpr const platform::ui::ToolbarTemplate* kFrameToolbars[] = {&kFrameToolbar};
// Joins the shared test dialogs, menus and bitmaps with the toolbar above. That toolbar has the id
// 500, the one LoadFrame is given.
constexpr platform::ui::ResourceModule kFrameModule("Frame test",
                                                    {kTestDialogs, kTestMenus, kFrameToolbars, kTestBitmaps});

// Records each command before passing it on, so toolbar, menu bar and context menu can be checked
// through one list.
class TestFrame : public CFrameWnd {
public:
    TestFrame() : CFrameWnd(&kFrameModule) {}
    BOOL OnCommand(UINT id) override {
        commands.push_back(id);
        return CFrameWnd::OnCommand(id);
    }
    std::vector<UINT> commands;

protected:
    // Decides what is enabled: the toolbar button 2011 is expected to be greyed because this
    // returns false for it.
    bool HandlesCommand(UINT id) const override { return id != 2011 && id != 2002; }
};

// Presses the keys on whichever popup is open at the time of each key.
void pressInPopups(std::vector<Qt::Key> keys) {
    // The keys are captured by value, since the parameter is gone when the timer fires. The popup
    // is looked up again for each key, because Right can open a submenu that becomes the active
    // one, and after Return there may be none.
    QTimer::singleShot(50, [keys] {
        for (Qt::Key key : keys)
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, key);
    });
}

TEST(FrameWindow, MenuToolbarAndContextCommandsReachOnCommand) {
    TestFrame frame;
    ASSERT_TRUE(frame.LoadFrame(500));
    frame.show();
    // Clicks are sent to positions in the window, so it has to be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    QAction* open = frame.GetToolBarButton(2001);
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(frame.GetToolBar()->widgetForAction(open), Qt::LeftButton);
    EXPECT_FALSE(frame.GetToolBarButton(2011)->isEnabled());

    QMenu* file = frame.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    QMenuBar* bar = frame.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_EQ(QApplication::activePopupWidget(), file);
    EXPECT_FALSE(file->actions().at(2)->isEnabled()); // Exit has no handler here
    // Down picks the first entry and Return triggers it, which gives the second 2001 in the list;
    // the first came from the toolbar click.
    QTest::keyClick(file, Qt::Key_Down);
    QTest::keyClick(file, Qt::Key_Return);

    platform::ui::ContextMenu menu = platform::ui::LoadContextMenu(frame.Resources(), 500, 1);
    ASSERT_NE(menu.popup, nullptr);
    // Queued ahead of TrackPopupMenu, which returns after the menu has closed. Down and Right
    // enter a submenu, then Down and Return choose 2012 in it.
    pressInPopups({Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
    platform::ui::TrackPopupMenu(*menu.popup, frame.mapToGlobal(QPoint(20, 20)),
                                 [&](UINT id) { frame.OnCommand(id); });
    EXPECT_THAT(frame.commands, ElementsAre(2001u, 2001u, 2012u));
}

TEST(FrameWindow, WithoutItsToolbarNoFrameIsMade) {
    CFrameWnd frame(&kFrameModule);
    // The module has one toolbar, with the id 500, so 501 finds none and loading fails.
    EXPECT_FALSE(frame.LoadFrame(501));
}

TEST(FrameWindow, StatusPanesSplitterAndBarsToggle) {
    TestFrame frame;
    ASSERT_TRUE(frame.LoadFrame(500));
    const UINT panes[] = {ID_SEPARATOR, 7001, 7002};
    frame.SetIndicators(panes);
    // A pane's index is its place in the array: ID_SEPARATOR is 0, 7001 is 1 and 7002 is 2. The
    // message text goes to pane 0, and an unknown id gives -1.
    frame.SetPaneText(frame.CommandToIndex(7002), "km/h");
    frame.SetMessageText("Ready");
    EXPECT_EQ(frame.GetPaneText(2), "km/h");
    EXPECT_EQ(frame.GetPaneText(0), "Ready");
    EXPECT_EQ(frame.CommandToIndex(7003), -1);
    // Made without a parent; the splitter becomes their parent and so deletes them.
    auto* left = new QWidget;
    auto* right = new QWidget;
    QSplitter* splitter = frame.CreateStaticSplitter(left, right, 100);
    EXPECT_EQ(splitter->count(), 2);
    EXPECT_EQ(frame.centralWidget(), splitter);
    // Children of a hidden window count as not visible, so without this the two checks at the end
    // would pass even if the commands did nothing.
    frame.show();
    frame.OnCommand(ID_VIEW_STATUS_BAR);
    frame.OnCommand(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(frame.GetToolBar()->isVisible());
}

TEST(TreeControl, ItemsCarryDataAndAreWalkedClickedAndExpandedByKeys) {
    CTreeCtrl tree;
    HTREEITEM root = tree.InsertItem("Journeys", 0);
    HTREEITEM business = tree.InsertItem("Business", 1, root);
    HTREEITEM personal = tree.InsertItem("Personal", 2, root);
    HTREEITEM journey = tree.InsertItem("01/05/2024", 4, personal);
    tree.SetItemData(business, 1);
    // Lies above the largest signed 32-bit number, so a detour through a signed type that changed
    // the value would show.
    tree.SetItemData(journey, 0xFFFFFFF0u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), business);
    EXPECT_EQ(tree.GetNextSiblingItem(business), personal);
    EXPECT_EQ(tree.GetNextSiblingItem(personal), nullptr);
    EXPECT_EQ(tree.GetParentItem(journey), personal);
    EXPECT_EQ(tree.GetItemData(journey), 0xFFFFFFF0u);
    EXPECT_EQ(tree.GetItemImage(journey), 4);
    // Items below a collapsed parent have no rectangle to click on. Personal itself stays
    // collapsed, so that the Right key has something to expand.
    tree.Expand(root);
    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(personal).center());
    EXPECT_EQ(tree.GetSelectedItem(), personal);
    EXPECT_EQ(tree.HitTest(tree.visualItemRect(business).center()), business);
    QTest::keyClick(&tree, Qt::Key_Right);
    EXPECT_TRUE(tree.IsExpanded(personal));
    // Personal is open by now, so the next row down is its child and not a sibling.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.GetSelectedItem(), journey);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST(ListControl, ColumnsAreInsertedHiddenAndSortedAndAListWithoutColumnsHasNoHeader) {
    CListCtrl list;
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_TRUE(list.isHeaderHidden());
    list.InsertColumn(0, "Start", 100);
    list.InsertColumn(1, "Distance", 80);
    EXPECT_FALSE(list.isHeaderHidden());
    // The rows start as b, a, c with the keys 11, 12, 13. Sorting by text and sorting by key put
    // different rows first, so the two sorts can be told apart.
    for (const auto& [start, distance, key] :
         {std::tuple{"b", "2.0", 11u}, {"a", "1.0", 12u}, {"c", "3.0", 13u}}) {
        const int row = list.InsertItem(list.GetItemCount(), start);
        list.SetItemText(row, 1, distance);
        list.SetItemData(row, key);
    }
    // Inserting in the middle moves Distance from column 1 to 2 together with its cells, while the
    // new column starts empty. Deleting it moves them back.
    list.InsertColumn(1, "End", 60);
    EXPECT_EQ(list.GetColumnTitle(1), "End");
    EXPECT_EQ(list.GetItemText(0, 2), "2.0");
    EXPECT_EQ(list.GetItemText(0, 1), "");
    ASSERT_TRUE(list.DeleteColumn(1));
    EXPECT_EQ(list.GetItemText(0, 1), "2.0");

    list.ShowColumn(1, false);
    EXPECT_FALSE(list.IsColumnShown(1));
    list.ShowColumn(1, true);

    std::vector<int> clicked;
    list.onHeaderClicked = [&](int column) {
        clicked.push_back(column);
        list.SortByColumnText(column, true);
    };
    QHeaderView* header = list.header();
    // Ten pixels in from the section's left edge, clear of the border where a press would resize
    // the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    EXPECT_THAT(clicked, ElementsAre(0));
    // Ascending text gives a, b, c, so the row with the key 12 is on top.
    EXPECT_EQ(list.GetItemData(0), 12u);
    // Positive when a is the smaller key, so larger keys come first: 13, 12, 11. That puts 11 in
    // row 2. The keys are small enough for the subtraction not to overflow.
    list.SortItems([](DWORD a, DWORD b) { return static_cast<int>(b) - static_cast<int>(a); });
    EXPECT_EQ(list.GetItemData(0), 13u);
    EXPECT_EQ(list.FindItemByData(11u), 2);
}

TEST(ListControl, CheckBoxesAndTheSelectionFollowClicksAndKeys) {
    CListCtrl list;
    list.SetCheckBoxes(true);
    list.InsertColumn(0, "Column", 150);
    for (const char* name : {"Start date", "End date", "Distance"})
        list.InsertItem(list.GetItemCount(), name);
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.GetSelectionMark(), -1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.topLevelItem(1)).center());
    EXPECT_EQ(list.GetSelectionMark(), 1);
    // Space toggles the box of the row that the click made current. Moving on with Down selects
    // row 2 but leaves its box clear, and SetCheck works on a row that is not selected.
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_TRUE(list.GetCheck(1));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.GetSelectionMark(), 2);
    list.SetCheck(0, true);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(2));
}

constexpr platform::ui::ControlTemplate kDateTimeControls[] = {{ControlKind::DatePicker, 825},
                                                               {ControlKind::TimePicker, 829},
                                                               {ControlKind::DefaultPushButton, 1, "OK"},
                                                               {ControlKind::PushButton, 2, "Cancel"}};
constexpr platform::ui::DialogTemplate kDateTimeDialog{
    602, "Dates", 160, 60, platform::ui::TemplateForm::Extended, kDateTimeControls};
constexpr const platform::ui::DialogTemplate* kDateTimeDialogs[] = {&kDateTimeDialog};
constexpr platform::ui::ResourceModule kDateTimeModule("Date test", {kDateTimeDialogs});

class DateTimeDialog : public CDialog {
public:
    // Passes its module itself, so the template 602 is found without an attachment.
    DateTimeDialog() : CDialog(602, nullptr, &kDateTimeModule) {}
    std::time_t day = 0;
    std::time_t clock = 0;

protected:
    // The same two calls serve both directions; pDX carries whether the pickers are being filled
    // or read.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_DateTimeCtrl(pDX, 825, day);
        DDX_DateTimeCtrl(pDX, 829, clock);
    }
};

// Sets the zone for the enclosing scope. The C library takes up a changed TZ at tzset, so both
// ends call it. The helper below gives London times just while such an object is alive.
class ZoneLondon {
public:
    ZoneLondon() {
        setenv("TZ", "Europe/London", 1);
        tzset();
    }
    ~ZoneLondon() {
        unsetenv("TZ");
        tzset();
    }
};

std::time_t london(int year, int month, int day, int hour, int minute) {
    std::tm fields{};
    // struct tm counts years from 1900 and months from 0. The -1 further down lets mktime find out
    // for itself whether summer time holds on that day.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

TEST(DateTimeExchange, PickersMoveTheirPartOfTheTimeAndKeepTheOther) {
    ZoneLondon zone;
    DateTimeDialog dialog;
    dialog.day = london(2024, 3, 30, 12, 0); // the day before the clocks go forward
    dialog.clock = london(2024, 3, 31, 0, 0);
    QTimer::singleShot(50, [&dialog] {
        auto* date = dialog.GetDlgItemAs<QDateEdit>(825);
        auto* time = dialog.GetDlgItemAs<QTimeEdit>(829);
        EXPECT_EQ(date->date(), QDate(2024, 3, 30));
        date->setFocus();
        date->setCurrentSection(QDateTimeEdit::DaySection);
        // The picker moves the date and has to leave noon as noon. Adding 24 hours instead would
        // give 13:00, since that night is an hour short.
        QTest::keyClick(date, Qt::Key_Up); // the 31st, across the change
        time->setFocus();
        time->setCurrentSection(QDateTimeEdit::HourSection);
        for (int hour = 0; hour < 12; ++hour)
            QTest::keyClick(time, Qt::Key_Up);
        QTest::mouseClick(dialog.GetDlgItem(1), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.day, london(2024, 3, 31, 12, 0));
    EXPECT_EQ(dialog.clock, london(2024, 3, 31, 12, 0));
    // From 01:00 the clocks jump to 02:00, so noon comes 11 hours after midnight. A result built
    // by adding 12 hours to midnight would fail here.
    EXPECT_EQ(dialog.clock - london(2024, 3, 31, 0, 0), 11 * 3600);
}

// Runs the answer on the file dialog once it shows.
void whenFileDialogShows(std::function<void(QFileDialog*)> answer) {
    // Polls because the chooser opens later, inside the blocking call. It lives on the heap to
    // outlast this function.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Stopped before answering, as the answer may run the event loop while the dialog is
            // still active, and a further timeout would answer twice. deleteLater is needed
            // because the running lambda belongs to this timer's connection.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(20);
}

TEST(FileChooser, TheSaveFormGivesThePathWithTheDefaultExtension) {
    TempFolder folder;
    whenFileDialogShows([&folder](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Export"));
        // These object names belong to Qt's own widget dialog; a native file dialog would have no
        // such children to find.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(buttons, nullptr);
        // Typed without an extension, so that the csv in the result can come only from the default
        // extension.
        name->setText(QString::fromStdString(folder.file("trips")));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    const auto chosen = platform::ui::ChooseSaveFile(
        nullptr, {"Export", "csv", "journeys", "Comma-separated files (*.csv);;All files (*)"});
    EXPECT_EQ(chosen, folder.file("trips.csv"));

    whenFileDialogShows([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // Cancelling gives an empty optional, which callers can tell apart from a path.
    EXPECT_EQ(platform::ui::ChooseSaveFile(nullptr, {"Export", "csv", "journeys", "*.csv"}), std::nullopt);
}

} // namespace
