// The sheet base's menu, toolbar and status bar, its bar commands with their
// check marks, and OK and Cancel of a sheet shown without a modal loop.

#include "KT_SETTINGS/windows/CPropertySheetEx2.h"
#include "Saplow/SaplowResources.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/MenuBuilder.h"
#include "resource_ids/JourneyIds.h"
#include "resource_ids/SettingsIds.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

// A page whose values can be refused when they are taken back.
class RefusingPage : public CPropertyPage {
public:
    // Any page template would do here; the tests use only the way the page accepts or refuses its
    // values.
    RefusingPage() : CPropertyPage(IDD_GENERAL) {}
    bool refuse = false;

protected:
    // Fails only in the saving direction, so the controls can still be filled while `refuse` is
    // set.
    void DoDataExchange(CDataExchange* pDX) override {
        if (refuse && pDX->m_bSaveAndValidate)
            pDX->Fail();
    }
};

// The resources are attached before the page and the sheet are constructed, by the order of the
// members. The sheet keeps a pointer to the page, so the page is declared first and outlives it.
class SheetBarsTest : public testing::Test {
protected:
    SheetBarsTest() { sheet.AddPage(&page); }

    // The item of the command in the menu, as it shows when its popup opens.
    QAction* menuItem(UINT command) {
        // Searches the popups one level deep and reports a failure before it returns null.
        for (QAction* popup : sheet.GetMenu()->actions())
            if (QMenu* submenu = popup->menu())
                for (QAction* item : submenu->actions())
                    if (platform::ui::commandId(item) == command) {
                        // Check marks are brought up to date when a popup opens. Sending the
                        // signal has the same effect without showing the menu.
                        emit submenu->aboutToShow();
                        return item;
                    }
        ADD_FAILURE() << "no item " << command;
        return nullptr;
    }
    // Gives 1 or 0 as the sheet sets the check mark, and -1 when it handles the command but sets
    // none.
    int check(UINT command) {
        CCmdUI state(command);
        EXPECT_TRUE(sheet.UpdateCommandUI(state));
        return state.Check().value_or(-1);
    }

    std::optional<platform::ui::ResourceAttachment> saplow = AttachSaplow();
    RefusingPage page;
    CPropertySheetEx2 sheet{"Sheet"};
};

TEST_F(SheetBarsTest, TheBarCommandsAreCheckedWhileTheirBarShowsAndToggleItAndTheSheetsHeight) {
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.CreateBars(TRUE, TRUE, nullptr, 0, IDR_LODRUN_MAINFRAME, IDR_LODRUN_MAINFRAME, 0));
    ASSERT_TRUE(sheet.GetMenu());
    ASSERT_TRUE(sheet.GetToolBar());
    EXPECT_FALSE(sheet.GetToolBar()->actions().isEmpty());
    EXPECT_TRUE(sheet.IdleTimerRuns()) << "shown without a modal loop";
    QApplication::processEvents();
    const struct {
        UINT command;
        QWidget* bar;
    } bars[] = {{ID_VIEW_TOOLBAR, sheet.GetToolBar()}, {ID_VIEW_STATUS_BAR, sheet.GetStatusBar()}};
    for (const auto& [command, bar] : bars) {
        SCOPED_TRACE(testing::Message() << "command " << command);
        // Measured anew for each bar: the three toggles below leave the toolbar hidden, so the
        // status bar starts from a lower sheet.
        const int height = sheet.height();
        const int barHeight = bar->sizeHint().height();
        // Each round checks the state and then toggles it for the next one. Hiding the bar takes
        // its height off the sheet, and showing it must give back exactly that.
        for (const bool shown : {true, false, true}) {
            EXPECT_EQ(bar->isVisible(), shown);
            EXPECT_EQ(check(command), shown ? 1 : 0);
            QAction* item = menuItem(command);
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->isCheckable());
            EXPECT_EQ(item->isChecked(), shown);
            EXPECT_EQ(sheet.height(), shown ? height : height - barHeight);
            EXPECT_TRUE(sheet.OnCommand(command));
            QApplication::processEvents();
        }
    }
}

// Without a modal loop, OK hides the window itself, and only after the page has given its values
// back. The sheet is then created a second time to show that Cancel closes it even while the page
// refuses.
TEST_F(SheetBarsTest, OkOfASheetWithoutAModalLoopGoesOnlyWhenThePageGivesItsValuesBack) {
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.CreateBars(TRUE, TRUE, nullptr, 0));
    page.refuse = true;
    sheet.OnCommand(IDOK);
    EXPECT_TRUE(sheet.isVisible()) << "refused values keep the window";
    page.refuse = false;
    sheet.OnCommand(IDOK);
    EXPECT_FALSE(sheet.isVisible());

    ASSERT_TRUE(sheet.Create());
    page.refuse = true;
    sheet.OnCommand(IDCANCEL);
    EXPECT_FALSE(sheet.isVisible()) << "Cancel takes nothing back";
}

TEST_F(SheetBarsTest, AModalSheetStartsNoIdleTimerAndItsButtonsEndTheLoop) {
    for (const int button : {IDOK, IDCANCEL}) {
        RefusingPage modalPage;
        CPropertySheetEx2 modal("Sheet");
        modal.AddPage(&modalPage);
        // Starts as true so that the check at the end also fails if the script did not run.
        bool timer = true;
        QTimer::singleShot(0, &modal, [&] {
            EXPECT_TRUE(modal.CreateBars(TRUE, TRUE, nullptr, 0));
            timer = modal.IdleTimerRuns();
            modal.OnCommand(static_cast<UINT>(button));
        });
        EXPECT_EQ(modal.DoModal(), button);
        EXPECT_FALSE(timer);
    }
}

} // namespace
