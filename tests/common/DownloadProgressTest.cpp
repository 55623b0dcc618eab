/*
 * Creates the download progress dialog, drives it through its setters, simulated input and message
 * pump, and reads back what its controls show. The fixture gives every test a new owner widget and
 * a dialog that is not yet created, so each test starts with Create. The cases cover the owner's
 * enabled state, the percentage in bar and label, the caption, the cancel flag and the draining of
 * the thread's message queue.
 */
#include "Saplow/SaplowResources.h"
#include "common/ui/CDownloadProgressDlg.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/ui/WindowMessagePump.h"
#include "resource_ids/SyncIds.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

class DownloadProgress : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the resources are attached before
    // the dialog object exists, and the owner outlives the dialog that refers to it.
    std::optional<platform::ui::ResourceAttachment> m_saplow = AttachSaplow();
    QWidget m_owner;
    CDownloadProgressDlg m_dialog;

    // Dereferences the control it finds, so it belongs after Create.
    [[nodiscard]] int bar() const { return m_dialog.GetDlgItemAs<QProgressBar>(IDC_PROGRESS_BAR)->value(); }
    [[nodiscard]] std::string label() const { return m_dialog.GetDlgItemText(IDC_PROGRESS_PERCENTAGE); }
};

TEST_F(DownloadProgress, KeepsItsOwnerDisabledWhileItIsShown) {
    ASSERT_TRUE(m_dialog.Create(&m_owner));
    EXPECT_TRUE(m_dialog.isVisible()) << "its template is visible";
    EXPECT_FALSE(m_owner.isEnabled());
    EXPECT_TRUE(m_dialog.DestroyWindow());
    EXPECT_TRUE(m_owner.isEnabled());
}

TEST_F(DownloadProgress, AnOwnerDisabledBeforeStaysDisabled) {
    // Closing the dialog has to put back the state found at Create, not simply enable the owner.
    m_owner.setEnabled(false);
    ASSERT_TRUE(m_dialog.Create(&m_owner));
    m_dialog.DestroyWindow();
    EXPECT_FALSE(m_owner.isEnabled());
}

struct PositionCase {
    int upper;
    int position;
    int percent;
};

// An upper bound other than 100 scales the position: 100 of 200 is 50, and 1 of 3 is 33.3, shown
// as 33.
constexpr PositionCase kPositions[] = {
    {100, 42, 42},
    {100, 100, 100},
    {100, 0, 0},
    // Past the ends: clamped, never wrapped round (130 used to show as 30).
    {100, 130, 100},
    {100, -5, 0},
    {100, 250, 100},
    {200, 100, 50},
    {3, 1, 33},
};

TEST_F(DownloadProgress, BarAndLabelShowTheSamePercentage) {
    ASSERT_TRUE(m_dialog.Create(&m_owner));
    // Before the first SetPos the label has its own spacing, " 0 %"; later texts such as "42%"
    // have no spaces.
    EXPECT_EQ(label(), " 0 %");
    for (const PositionCase& c : kPositions) {
        // One dialog serves all rows, so each row sets its bound before its position; otherwise
        // the previous row's bound would apply.
        m_dialog.SetUpper(c.upper);
        m_dialog.SetPos(c.position);
        EXPECT_EQ(bar(), c.percent) << c.position << " of " << c.upper;
        EXPECT_EQ(label(), std::to_string(c.percent) + "%") << c.position << " of " << c.upper;
    }
}

TEST_F(DownloadProgress, AnUpperBoundOfZeroStopsPositionUpdates) {
    ASSERT_TRUE(m_dialog.Create(&m_owner));
    m_dialog.SetPos(42);
    // No percentage can be worked out of zero, so the later 80 is dropped and bar and label both
    // keep 42.
    m_dialog.SetUpper(0);
    m_dialog.SetPos(80, TRUE);
    EXPECT_EQ(bar(), 42);
    EXPECT_EQ(label(), "42%");
}

TEST_F(DownloadProgress, TheCaptionNamesTheFile) {
    ASSERT_TRUE(m_dialog.Create(&m_owner));
    const std::pair<const char*, const char*> cases[] = {
        {"/home/user/Corvantis/update.bin", "Downloading update.bin"},
        {"C:\\Corvantis\\update.bin", "Downloading update.bin"},
        {"downloads/new\\update.bin", "Downloading new\\update.bin"},
        {"update.bin", "Downloading update.bin"},
    };
    for (const auto& [path, caption] : cases) {
        m_dialog.SetFileName(path);
        EXPECT_EQ(m_dialog.GetWindowText(), caption);
    }
    m_dialog.SetStatus("Reading the database");
    EXPECT_EQ(m_dialog.GetDlgItemText(IDC_PROGRESS_STATUS), "Reading the database");
}

TEST_F(DownloadProgress, CancelOnlyRaisesAFlagThatCheckCancelReadsOnce) {
    ASSERT_TRUE(m_dialog.Create(&m_owner));
    EXPECT_FALSE(m_dialog.CheckCancel());
    m_dialog.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    EXPECT_TRUE(m_dialog.isVisible());
    // Reading the flag also clears it, so the second call returns false until Escape raises it
    // again.
    EXPECT_TRUE(m_dialog.CheckCancel());
    EXPECT_FALSE(m_dialog.CheckCancel());
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    EXPECT_TRUE(m_dialog.CheckCancel());
    m_dialog.OnCommand(IDOK);
    EXPECT_TRUE(m_dialog.isVisible()) << "Enter does not close it";
}

// Pumping takes every waiting message of the thread: thread messages have no
// window and go; a window's message reaches the window through the pump.
TEST_F(DownloadProgress, PumpingDrainsTheThreadsOwnQueue) {
    ASSERT_TRUE(m_dialog.Create(&m_owner));
    const DWORD self = platform::currentThreadId();
    platform::openThreadQueue();
    ASSERT_TRUE(platform::PostThreadMessage(self, platform::WM_USER + 1, 0, 0));
    m_dialog.PumpMessages();
    platform::Message left;
    EXPECT_FALSE(platform::PeekMessage(left, platform::PM_REMOVE)) << "the thread message was left waiting";

    platform::ui::WindowMessagePump pump;
    platform::WindowRegistration window;
    std::vector<UINT> delivered;
    // The handler holds a reference to delivered, so it is removed below before that vector goes
    // out of scope.
    pump.setHandler(window.handle(), [&](platform::Message& m) { delivered.push_back(m.message); });
    ASSERT_TRUE(platform::PostThreadMessage(self, platform::WM_USER + 2, 0, 0));
    ASSERT_TRUE(platform::PostMessage(window.handle(), platform::WM_USER + 3, 0, 0));
    m_dialog.PumpMessages();
    // Of the two messages posted, only the one addressed to the window reaches the handler.
    EXPECT_EQ(delivered, std::vector<UINT>{platform::WM_USER + 3});
    EXPECT_FALSE(platform::PeekMessage(left, platform::PM_REMOVE));
    pump.removeHandler(window.handle());
}

} // namespace
