// The journey program's frame on the real X server over a real journey
// database: one window, its views inside it, the journey tree answering the
// user's clicks and keys, and a dialog of its own that is one window too.

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/windows/CLeftView.h"
#include "LODRUN/windows/CLodrunView.h"
#include "LODRUN/windows/CMainFrame.h"
#include "platform/ui/LockKeyState.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/LockKeysOnScreen.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace journey_testing;
using namespace saplow::ids;

constexpr DWORD kSerialC00100001 = (DWORD{'C'} << 24) | (1u << 16) | 1u;

class JourneyFrameOnDesktop : public ProgramFixture {
protected:
    // A unit of type 0 with journeys of every type, its program started.
    CMainFrame* startWithJourneys() {
        const auto device = addDevice("C00100001");
        addPoints(device, {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                           {"2024-05-01 08:20:00", 51.1, 0.0, 0, 1},
                           {"2024-05-02 09:00:00", 51.1, 0.0, 1, 2},
                           {"2024-05-02 09:30:00", 51.2, 0.1, 0, 2},
                           {"2024-05-03 10:00:00", 51.2, 0.1, 1, 0},
                           {"2024-05-03 10:40:00", 51.3, 0.2, 0, 0}});
        connectDevice(kSerialC00100001, 0);
        CLodrunApp* app = start();
        CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
        EXPECT_TRUE(frame && desktop_testing::waitUntilActive(*frame));
        return frame;
    }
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

TEST_F(JourneyFrameOnDesktop, ItsLockKeyPanesFollowTheKeyboard) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    desktop_testing::expectLockPanesFollowTheKeys([&](UINT id) { return frame->PaneText(id); });
}

} // namespace
