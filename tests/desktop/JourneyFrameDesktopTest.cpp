// The journey program's frame on the real X server over a real journey
// database: one window, its views inside it, the journey tree answering the
// user's clicks and keys, and a dialog of its own that is one window too.

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/windows/CLeftView.h"
#include "LODRUN/windows/CLodrunView.h"
#include "LODRUN/windows/CMainFrame.h"
#include "platform/ui/LockKeyState.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/JourneyProgramOnDesktop.h"
#include "tests/desktop/LockKeysOnScreen.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/StackingHistory.h"
#include "tests/desktop/WaitUntil.h"
#include "tests/desktop/WhenShown.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

namespace {

using namespace journey_testing;
using namespace saplow::ids;
using desktop_testing::WhenShown;

class JourneyFrameOnDesktop : public JourneyProgramOnDesktop {
protected:
    std::vector<std::string> boxes;
    platform::ui::MessageBoxHandler answer{[this](const std::string& text, UINT) {
        boxes.push_back(text);
        return IDOK;
    }};
};

TEST_F(JourneyFrameOnDesktop, IsOneWindowWhoseTreeTakesTheUsersClicksAndKeys) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    const QString title = frame->windowTitle();
    EXPECT_FALSE(title.isEmpty());
    desktop_testing::expectWholeWindow(*frame, *frame, title);
    CLeftView& tree = *frame->GetLeftView();
    CLodrunView& list = *frame->GetListView();
    EXPECT_EQ(tree.window(), frame);
    EXPECT_EQ(list.window(), frame);
    desktop_testing::savePicture(*frame, QStringLiteral("journeys-level-journeys"));

    // A journey clicked in the tree shows its points in the list.
    HTREEITEM uncategorized = tree.GetChildItem(tree.GetRootItem());
    tree.Expand(uncategorized);
    HTREEITEM journey = tree.GetChildItem(uncategorized);
    ASSERT_TRUE(journey);
    tree.scrollToItem(journey);
    desktop_testing::clickOnScreen(*frame, *tree.viewport(), tree.visualItemRect(journey).center());
    EXPECT_EQ(tree.GetSelectedItem(), journey);
    EXPECT_EQ(QApplication::focusWidget(), &tree);
    QTest::qWait(50);
    EXPECT_EQ(list.GetItemCount(), 2) << "the journey's points";
    desktop_testing::savePicture(*frame, QStringLiteral("journeys-level-points"));

    // Up, typed while the tree has the focus, moves to the journey's type.
    QTest::keyClick(frame->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(tree.GetSelectedItem(), uncategorized);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(JourneyFrameOnDesktop, TheFilterDialogIsOneWindowOfItsOwnAboveTheFrame) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    bool shown = false;
    whenModalShows([&](QWidget* modal) {
        shown = true;
        EXPECT_TRUE(desktop_testing::waitUntilActive(*modal));
        EXPECT_EQ(modal->parentWidget(), frame);
        // The frame stays on the screen behind its dialog.
        EXPECT_EQ(desktop_testing::shownWindows().size(), 2u);
        EXPECT_FALSE(modal->windowTitle().isEmpty());
        desktop_testing::savePicture(*modal, QStringLiteral("journeys-filter"));
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    });
    frame->OnCommand(ID_FILTER);
    EXPECT_TRUE(shown);
}

// The message pane shows the idle prompt from the start, before any menu or button was near the mouse.
TEST_F(JourneyFrameOnDesktop, TheMessagePaneShowsTheIdlePromptAsTheFrameShows) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetPaneText(0), "Ready");
}

// The Filter button's prompt lasts while the mouse is on the button: once
// its dialog has closed and the mouse has left, the idle prompt is back.
TEST_F(JourneyFrameOnDesktop, TheMessagePaneReturnsToTheIdlePromptAfterTheFilterDialog) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    QWidget* filter = frame->GetToolBar()->widgetForAction(frame->GetToolBarButton(ID_FILTER));
    ASSERT_TRUE(filter);
    const QPoint onFilter = filter->mapToGlobal(filter->rect().center());
    const auto message = [&] { return frame->PaneText(ID_SEPARATOR); };
    desktop_testing::movePointer(onFilter);
    EXPECT_TRUE(desktop_testing::waitUntil([&] { return message() == "Choose which journeys are shown"; }))
        << message();
    bool shown = false;
    whenModalShows([&](QWidget* modal) {
        shown = true;
        EXPECT_TRUE(desktop_testing::waitUntilActive(*modal));
        desktop_testing::pressKey("Escape");
    });
    desktop_testing::clickScreenAt(onFilter);
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return shown && !QApplication::activeModalWidget(); }));
    QWidget& list = *frame->GetListView();
    desktop_testing::movePointer(list.mapToGlobal(list.rect().center()));
    EXPECT_TRUE(desktop_testing::waitUntil([&] { return message() == "Ready"; })) << message();
}

// The sync program's main window while the screen shows it; 0 while it does not.
unsigned long shownSyncWindow() {
    for (const desktop_testing::ManagedWindow& window : desktop_testing::shownWindowsBottomToTop())
        if (window.title == QLatin1String("Corvantis Sync") && !window.modal)
            return window.id;
    return 0;
}

bool syncBoxShows() {
    const std::vector<desktop_testing::ManagedWindow> shown = desktop_testing::shownWindowsBottomToTop();
    return std::any_of(shown.begin(), shown.end(), [](const desktop_testing::ManagedWindow& window) {
        return window.title == QLatin1String("Corvantis Sync") && window.modal;
    });
}

// A click on Download hands over to the sync program that runs beside,
// hidden in the notification area: its window shows above the frame, the
// mileage command reaches it (without a device its answer is a box), and the
// frame tells the user that it closes, then closes.
TEST_F(JourneyFrameOnDesktop, TheHandOverShowsTheSyncProgramsWindowAboveTheFrame) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    testing_support::ChildProcess sync(ZORELO_PROGRAM, {});
    const auto syncLog = [&] { return testing_support::readFile(m_data.file("Corvantis/Zorelo.err")); };
    ASSERT_TRUE(desktop_testing::waitUntil([&] {
        return m_syncMemory->ExistValue("TorvaSyncHWND") &&
               syncLog().find("further timer reporting disabled") != std::string::npos;
    }));
    EXPECT_EQ(shownSyncWindow(), 0u);
    // The windows of both programs come and go while the frame's box shows:
    // the sync window may stand above the frame for a few milliseconds only.
    desktop_testing::StackingHistory stacking;
    unsigned long syncWindow = 0;
    const auto shownAbove = [&] {
        syncWindow = syncWindow != 0 ? syncWindow : shownSyncWindow();
        return syncWindow != 0 && stacking.everAbove(syncWindow, frame->winId());
    };
    QString closing;
    whenModalShows([&](QWidget* box) {
        closing = box->windowTitle();
        EXPECT_TRUE(desktop_testing::waitUntil(shownAbove));
        EXPECT_TRUE(desktop_testing::waitUntil([] { return syncBoxShows(); })) << "the mileage command's box";
    });
    QWidget* download = frame->GetToolBar()->widgetForAction(frame->GetToolBarButton(ID_DOWNLOAD_MILEAGE));
    ASSERT_TRUE(download);
    desktop_testing::clickScreenAt(download->mapToGlobal(download->rect().center()));
    // The frame's box closes by itself, and the frame after it.
    EXPECT_TRUE(desktop_testing::waitUntil([&] { return !frame->isVisible(); }));
    EXPECT_EQ(closing, QStringLiteral("Corvantis Journeys"));
    sync.signal(SIGTERM);
    EXPECT_EQ(sync.waitFor(testing_support::kPatience), 0);
}

// The popup of the menu bar's item, opened by a click where the user sees it.
QMenu* openMenu(CMainFrame& frame, int index) {
    QMenuBar* bar = frame.menuBar();
    const QAction* item = bar->actions().value(index);
    EXPECT_TRUE(item) << index;
    if (!item)
        return nullptr;
    desktop_testing::clickOnScreen(frame, *bar, bar->actionGeometry(const_cast<QAction*>(item)).center());
    QMenu* popup = nullptr;
    EXPECT_TRUE(desktop_testing::waitUntil([&] {
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return popup != nullptr && popup->isVisible();
    }));
    return popup;
}

QAction* itemOf(QMenu& menu, UINT command) {
    for (QAction* action : menu.actions())
        if (platform::ui::commandId(action) == command)
            return action;
    ADD_FAILURE() << "no item " << command;
    return nullptr;
}

// The View menu's items carry a check mark while their bar shows, and a
// click on one hides or shows its bar.
TEST_F(JourneyFrameOnDesktop, TheViewMenuChecksTheBarsThatShowAndItsClicksToggleThem) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    const struct {
        UINT command;
        QWidget* bar;
    } bars[] = {{ID_VIEW_TOOLBAR, frame->GetToolBar()}, {ID_VIEW_STATUS_BAR, frame->statusBar()}};
    for (const auto& [command, bar] : bars) {
        SCOPED_TRACE(testing::Message() << "command " << command);
        for (const bool shown : {true, false, true}) {
            EXPECT_EQ(bar->isVisible(), shown);
            QMenu* view = openMenu(*frame, 1);
            ASSERT_TRUE(view);
            QAction* item = itemOf(*view, command);
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->isCheckable());
            EXPECT_EQ(item->isChecked(), shown);
            desktop_testing::clickOnScreen(*view, *view, view->actionGeometry(item).center());
            EXPECT_TRUE(desktop_testing::waitUntil([&] { return !view->isVisible(); }));
            EXPECT_EQ(bar->isVisible(), !shown);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// The question before a journey goes opens over the frame, wherever the
// frame is; No keeps the journey.
TEST_F(JourneyFrameOnDesktop, TheDeleteQuestionOpensOverTheFrameAndNoKeepsTheJourney) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    platform::ui::MessageBoxHandler onScreen{nullptr};
    // In a corner, away from the screen's centre where a box of no owner opens.
    const QRect area = frame->screen()->availableGeometry();
    frame->resize(area.size() / 3);
    frame->move(area.topLeft());
    ASSERT_TRUE(
        desktop_testing::waitUntil([&] { return frame->frameGeometry().topLeft() == area.topLeft(); }));
    ASSERT_FALSE(frame->frameGeometry().contains(area.center()));

    CLeftView& tree = *frame->GetLeftView();
    HTREEITEM uncategorized = tree.GetChildItem(tree.GetRootItem());
    tree.Expand(uncategorized);
    HTREEITEM journey = tree.GetChildItem(uncategorized);
    ASSERT_TRUE(journey);
    tree.scrollToItem(journey);
    WhenShown menu([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                   [&](QWidget& shown) {
                       auto& popup = static_cast<QMenu&>(shown);
                       if (QAction* item = itemOf(popup, ID_DELETE_JOURNEY))
                           desktop_testing::clickScreenAt(
                               popup.mapToGlobal(popup.actionGeometry(item).center()));
                   });
    WhenShown question([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                       [&](QWidget& shown) {
                           auto& box = static_cast<QMessageBox&>(shown);
                           EXPECT_EQ(box.parentWidget(), frame) << "the frame is its owner";
                           EXPECT_TRUE(frame->frameGeometry().contains(box.frameGeometry()))
                               << "a box at " << box.x() << "," << box.y() << " over a frame at "
                               << frame->x() << "," << frame->y() << " of " << frame->width() << "x"
                               << frame->height();
                           QAbstractButton* no = box.button(QMessageBox::No);
                           ASSERT_TRUE(no);
                           desktop_testing::clickScreenAt(no->mapToGlobal(no->rect().center()));
                           // The test ends, whatever the click did.
                           if (!desktop_testing::waitUntil([&] { return !box.isVisible(); })) {
                               ADD_FAILURE() << "the click on No left the box open";
                               box.done(QMessageBox::No);
                           }
                       });
    desktop_testing::clickScreenAt(tree.viewport()->mapToGlobal(tree.visualItemRect(journey).center()),
                                   Qt::RightButton);
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return menu.done() && question.done(); }));
    EXPECT_TRUE(desktop_testing::waitUntil([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(pointRows().size(), 6u) << "No keeps the journey";
}

TEST_F(JourneyFrameOnDesktop, ItsLockKeyPanesFollowTheKeyboard) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    desktop_testing::expectLockPanesFollowTheKeys([&](UINT id) { return frame->PaneText(id); });
}

} // namespace
