// The sync program's main dialog on the real X server, against the simulated
// device and server: one window during and after a Download, its controls
// inside it, and a Download started by a click where the user sees the button.

#include "Zorelo/program/TorvaSyncDlg.h"
#include "resource_ids/SyncIds.h"
#include "tests/Zorelo/program/SyncProgramFixture.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/LockKeysOnScreen.h"

#include <QAbstractButton>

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, 10000));
    desktop_testing::clickOnScreen(dialog, *start);
    ASSERT_TRUE(waitForLog("InternetThread")) << log();
    desktop_testing::expectWholeWindow(dialog, dialog, title);
    desktop_testing::savePicture(dialog, QStringLiteral("sync-during-download"));

    ASSERT_TRUE(waitForLog("nSynchronised = ")) << log();
    EXPECT_EQ(sessionResults(), std::vector<int>{1});
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, 10000));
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

} // namespace
