// The settings sheet on a laptop's screen, smaller than the sheet would like
// to be: it opens within the screen and keeps that size on every tab, its
// tabs scroll, and OK and Cancel are where the user can click them.

#include "KT_SETTINGS/windows/MainWindow.h"
#include "resource_ids/SettingsIds.h"
#include "tests/KT_SETTINGS/windows/PageHarness.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/SheetOnDesktop.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;
using desktop_testing::clickOnScreen;

class SheetOnSmallScreen : public testing::Test, public PageHarness {
protected:
    // The sheet in that mode, for a unit of type 0; returns how it ended.
    INT_PTR run(LONG mode, const std::function<void(CMainWindow&)>& script) {
        start(mode);
        application.GetConfig()->DeviceType = 0;
        CMainWindow sheet(application.Text(IDS_SHEET_CAPTION));
        return desktop_testing::runOnDesktop(
            sheet, [&] { script(sheet); }, -2);
    }

    // The window and its OK and Cancel lie on the screen, and a click there reaches them.
    static void expectWithinReach(CMainWindow& sheet) {
        ASSERT_NO_FATAL_FAILURE(desktop_testing::expectWithinReach(sheet, {IDOK, IDCANCEL}));
        for (const int id : {IDOK, IDCANCEL}) {
            const QAbstractButton* button = sheet.GetSheetButton(id);
            EXPECT_TRUE(sheet.geometry().contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << id;
        }
    }
};

TEST_F(SheetOnSmallScreen, DatabaseModeOpensWithinTheScreenAndItsTabsAndCancelTakeClicks) {
    const INT_PTR result = run(2, [&](CMainWindow& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 9);
        expectWithinReach(sheet);
        // Every tab within reach: the arrows bring the last one into view.
        ASSERT_NO_FATAL_FAILURE(desktop_testing::clickTab(sheet, sheet.GetPageCount() - 1));
        desktop_testing::savePicture(sheet, QStringLiteral("small-screen-database-mode"));
        clickOnScreen(sheet, *sheet.GetSheetButton(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SheetOnSmallScreen, UserModeOpensWithinTheScreenKeepsItsSizeOnEveryTabAndTakesAChangeAndCancel) {
    const INT_PTR result = run(0, [&](CMainWindow& sheet) {
        expectWithinReach(sheet);
        const std::optional<QRect> opened = desktop_testing::frameOnScreen(sheet);
        ASSERT_TRUE(opened);
        // A page shown for the first time leaves the sheet as it opened, within the work area.
        for (int tab = 0; tab < sheet.GetPageCount(); ++tab) {
            SCOPED_TRACE(testing::Message() << "tab " << tab);
            ASSERT_NO_FATAL_FAILURE(desktop_testing::clickTab(sheet, tab));
            ASSERT_TRUE(desktop_testing::settles(sheet));
            const std::optional<QRect> frame = desktop_testing::frameOnScreen(sheet);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->size(), opened->size())
                << "a frame of " << frame->width() << "x" << frame->height() << ", opened at "
                << opened->width() << "x" << opened->height();
            expectWithinReach(sheet);
        }
        desktop_testing::clickTab(sheet, 1);
        auto* daylightSaving = qobject_cast<QCheckBox*>(sheet.GetPage(1)->GetDlgItem(IDC_DAYLIGHT_SAVING));
        ASSERT_TRUE(daylightSaving);
        const bool before = daylightSaving->isChecked();
        clickOnScreen(sheet, *daylightSaving);
        EXPECT_NE(daylightSaving->isChecked(), before);
        desktop_testing::savePicture(sheet, QStringLiteral("small-screen-user-mode"));
        EXPECT_TRUE(sheet.GetSheetButton(IDOK)->isEnabled());
        clickOnScreen(sheet, *sheet.GetSheetButton(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
}

} // namespace
