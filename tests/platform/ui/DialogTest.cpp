/*
 * Takes dialogs through creation, modal runs, data exchange, timers and destruction. DoModal
 * returns when the dialog has ended, so the modal tests queue a function beforehand that acts from
 * within its event loop. A recording dialog notes the commands and timer ids it receives and moves
 * one string between an edit and a variable, which the tests read after the window has closed.
 */
#include "platform/ui/CDialog.h"
#include "tests/platform/ui/TestResources.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::ui;

namespace {

// Runs the dialog modally; the function acts while it is open.
INT_PTR runModal(CDialog& dialog, std::function<void()> whileOpen) {
    // Has to be queued before DoModal, which blocks. With the dialog as context, the call is
    // dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, std::move(whileOpen));
    return dialog.DoModal();
}

class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(testing_support::kPlainDialog.id) {}

    std::string name = "initial";
    std::vector<UINT> commands;
    std::vector<UINT> ticks;

    BOOL OnCommand(UINT id) override {
        // Recorded before the base class acts, as its handling of OK may exchange data and end the
        // dialog.
        commands.push_back(id);
        return CDialog::OnCommand(id);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // False means variable to control, true means control to variable. One function serves
        // both directions.
        if (!pDX->m_bSaveAndValidate) {
            pDX->SetControlText(1001, name);
            return;
        }
        const std::string typed = pDX->GetControlText(1001);
        if (typed.empty()) {
            pDX->PrepareEditCtrl(1001);
            // Fail does not return here, so the assignment below is skipped and name keeps its old
            // value. PrepareEditCtrl comes first to tell which control gets the focus.
            pDX->Fail();
        }
        name = typed;
    }
    void OnTimer(UINT id) override { ticks.push_back(id); }
};

class Dialog : public testing::Test {
protected:
    std::optional<ResourceAttachment> m_attachment =
        ResourceAttachment::attach(testing_support::kTestModule, ModuleRank::Program);
};

TEST_F(Dialog, WithoutItsTemplateNoWindowIsMade) {
    CDialog missing(9999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create());
    EXPECT_FALSE(missing.HasWindow());
}

TEST_F(Dialog, OkExchangesTheControlsIntoTheVariablesAndEndsWithIdok) {
    NameDialog dialog;
    const INT_PTR result = runModal(dialog, [&] {
        EXPECT_EQ(dialog.GetDlgItemText(1001), "initial");
        dialog.SetDlgItemText(1001, "typed");
        dialog.GetDlgItemAs<QPushButton>(IDOK)->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.name, "typed");
    EXPECT_EQ(dialog.commands, std::vector<UINT>{IDOK});
}

TEST_F(Dialog, AFailedExchangeKeepsTheDialogOpenWithTheFocusOnTheControl) {
    NameDialog dialog;
    // Noted while the dialog is open, because visibility and focus are gone once DoModal returns.
    bool stayedOpen = false;
    bool focused = false;
    const INT_PTR result = runModal(dialog, [&] {
        dialog.SetDlgItemText(1001, "");
        dialog.GetDlgItemAs<QPushButton>(IDOK)->click();
        stayedOpen = dialog.isVisible();
        focused = dialog.focusWidget() == dialog.GetDlgItem(1001);
        // Ends the modal loop, which the failed OK left running; cancelling does not write to
        // name.
        dialog.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focused);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.name, "initial");
}

TEST_F(Dialog, EscapeCancels) {
    NameDialog dialog;
    EXPECT_EQ(runModal(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), IDCANCEL);
    // Escape ends the dialog without passing through OnCommand, unlike a click on a button.
    EXPECT_EQ(dialog.commands, std::vector<UINT>{});
}

TEST_F(Dialog, TimersReportTheirOwnIds) {
    NameDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.SetTimer(42, 1), 42u);
    // Timers need a running event loop. The wait ends at the first tick and gives up after two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.ticks.empty(); }, 2000));
    EXPECT_TRUE(dialog.KillTimer(42));
    // The first call removed the timer, so there is nothing left to stop and the result is false.
    EXPECT_FALSE(dialog.KillTimer(42));
    ASSERT_FALSE(dialog.ticks.empty());
    EXPECT_EQ(dialog.ticks.front(), 42u);
}

TEST_F(Dialog, ADestroyedWindowHasNoControlsLeft) {
    NameDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_NE(dialog.GetDlgItem(1001), nullptr);
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_EQ(dialog.GetDlgItem(1001), nullptr);
    EXPECT_FALSE(dialog.DestroyWindow());
}

} // namespace
