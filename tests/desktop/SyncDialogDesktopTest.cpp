// The sync program's main dialog on the real X server, against the simulated
// device and server: one window during and after a Download, its controls
// inside it, and a Download started by a click where the user sees the button.

#include "Zorelo/program/TorvaSyncDlg.h"
#include "resource_ids/SyncIds.h"
#include "tests/Zorelo/program/SyncProgramFixture.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/LockKeysOnScreen.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gmock/gmock.h>

namespace {

using namespace saplow::ids;

class SyncDialogOnDesktop : public sync_program_testing::SyncProgramTest {
protected:
    // The dialog on the screen, as the icon's Show command brings it.
    CTorvaSyncDlg& shownDialog() {
        post(ID_SHOW);
        CTorvaSyncDlg& dialog = *m_program->GetMainDialog();
        EXPECT_TRUE(desktop_testing::waitUntilActive(dialog));
        return dialog;
    }
};

TEST_F(SyncDialogOnDesktop, IsOneWindowDuringAndAfterADownloadThatAClickStarts) {
    startDevice();
    startServer();
    startProgram();
    CTorvaSyncDlg& dialog = shownDialog();
    const QString title = dialog.windowTitle();
    EXPECT_FALSE(title.isEmpty());
    ASSERT_TRUE(waitForLog("Connected: ")) << log();

    auto* start = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDC_START));
    ASSERT_TRUE(start);
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return start->isEnabled(); }));
    desktop_testing::clickOnScreen(dialog, *start);
    ASSERT_TRUE(waitForLog("InternetThread")) << log();
    desktop_testing::expectWholeWindow(dialog, dialog, title);
    desktop_testing::savePicture(dialog, QStringLiteral("sync-during-download"));

    ASSERT_TRUE(waitForLog("nSynchronised = ")) << log();
    EXPECT_EQ(sessionResults(), std::vector<int>{1});
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return start->isEnabled(); }));
    desktop_testing::expectWholeWindow(dialog, dialog, title);
    desktop_testing::savePicture(dialog, QStringLiteral("sync-after-download"));
    EXPECT_THAT(m_boxes, testing::Contains(testing::HasSubstr("Download complete")));
}

TEST_F(SyncDialogOnDesktop, ItsLockKeyPanesFollowTheKeyboard) {
    startProgram();
    // The dialog hides itself at its first tick: it is shown after that.
    ASSERT_TRUE(waitForLog("further timer reporting disabled")) << log();
    CTorvaSyncDlg& dialog = shownDialog();
    const CDialogExStatusBar* status = dialog.GetStatusBar();
    ASSERT_TRUE(status);
    // The default panes: the message, then the caps, num and scroll lock keys'.
    desktop_testing::expectLockPanesFollowTheKeys(
        [&](UINT id) { return status->GetPaneText(static_cast<int>(1 + id - ID_INDICATOR_CAPS)); });
}

// Escape closes each menu of the bar: the pane shows the status text again,
// or the idle message when there is none, and a mouse move leaves it so.
TEST_F(SyncDialogOnDesktop, EscapeOnEachMenuGivesTheStatusPaneBack) {
    startProgram();
    ASSERT_TRUE(waitForLog("further timer reporting disabled")) << log();
    CTorvaSyncDlg& dialog = shownDialog();
    const CDialogExStatusBar& status = *dialog.GetStatusBar();
    QMenuBar* bar = dialog.findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    const struct {
        const char* statusText;
        const char* shown;
    } cases[] = {{nullptr, "No device connected."}, {"", "Ready"}};
    for (const auto& c : cases) {
        if (c.statusText)
            dialog.SetStatusText(c.statusText);
        for (QAction* title : bar->actions()) {
            SCOPED_TRACE(testing::Message() << title->text().toStdString() << ", expecting " << c.shown);
            QMenu* menu = title->menu();
            ASSERT_TRUE(menu);
            desktop_testing::clickScreenAt(bar->mapToGlobal(bar->actionGeometry(title).center()));
            ASSERT_TRUE(desktop_testing::waitUntil([&] { return menu->isVisible(); }));
            EXPECT_EQ(status.GetPaneText(0), "") << "an open menu's title has no prompt";
            desktop_testing::pressKey("Escape");
            ASSERT_TRUE(desktop_testing::waitUntil([&] { return !menu->isVisible(); }));
            EXPECT_EQ(status.GetPaneText(0), c.shown);
            desktop_testing::movePointer(status.mapToGlobal(status.rect().center()));
            EXPECT_EQ(status.GetPaneText(0), c.shown) << "after a mouse move";
        }
    }
}

// Alt+S presses the button "&Start", as a dialog gives a control's mnemonic
// before its menu's "&Synchronisation"; Alt, then Down, still opens that menu.
TEST_F(SyncDialogOnDesktop, AltSPressesStartAndAltThenDownStillOpensTheMenu) {
    using desktop_testing::pressKey;
    using desktop_testing::waitUntil;
    startDevice();
    startServer();
    startProgram();
    ASSERT_TRUE(waitForLog("further timer reporting disabled")) << log();
    CTorvaSyncDlg& dialog = shownDialog();
    ASSERT_TRUE(waitForLog("Connected: ")) << log();
    auto* start = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDC_START));
    ASSERT_TRUE(start);
    ASSERT_TRUE(waitUntil([&] { return start->isEnabled(); }));
    QMenu* synchronisation = dialog.GetMenu()->actions().value(0)->menu();
    ASSERT_TRUE(synchronisation);

    pressKey("Alt_L");
    pressKey("Down");
    EXPECT_TRUE(waitUntil([&] { return synchronisation->isVisible(); })) << "the menu did not open";
    pressKey("Escape");
    pressKey("Escape");
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }));

    pressKey("s", "Alt_L");
    EXPECT_TRUE(waitForLog("InternetThread")) << "Start was not pressed";
    EXPECT_FALSE(synchronisation->isVisible());
    ASSERT_TRUE(waitForLog("nSynchronised = ")) << log();
    EXPECT_EQ(sessionResults(), std::vector<int>{1});
}

} // namespace
