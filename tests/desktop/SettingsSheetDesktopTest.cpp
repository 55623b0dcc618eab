// The settings program's sheet on the real X server: one window whose size
// holds every page and every tab's whole caption from the start, the pages
// inside it tab by tab, and the user's clicks and keys where they see them.

#include "KT_SETTINGS/windows/MainWindow.h"
#include "KT_SETTINGS/windows/UserPage.h"
#include "resource_ids/SettingsIds.h"
#include "tests/KT_SETTINGS/windows/PageHarness.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/FocusChecks.h"
#include "tests/desktop/LockKeysOnScreen.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/SheetOnDesktop.h"
#include "tests/desktop/WaitUntil.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;
using desktop_testing::clickOnScreen;
using desktop_testing::clickTab;
using desktop_testing::control;

class SettingsSheetOnDesktop : public testing::Test, public PageHarness {
protected:
    // The user-mode sheet of a unit of type 0, with its seven pages, as the program makes it.
    void run(const std::function<void(CMainWindow&)>& script) {
        start(0);
        application.GetConfig()->DeviceType = 0;
        CMainWindow sheet(application.Text(IDS_SHEET_CAPTION));
        desktop_testing::runOnDesktop(
            sheet, [&] { script(sheet); }, IDCANCEL);
    }
};

TEST_F(SettingsSheetOnDesktop, HoldsEveryPageAndWholeTabCaptionsAtOneSizeUnderItsCaption) {
    run([&](CMainWindow& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 7);
        const QSize size = sheet.size();
        const QTabBar* bar = sheet.GetTabControl()->tabBar();
        for (int page = 0; page < sheet.GetPageCount(); ++page) {
            SCOPED_TRACE(testing::Message() << "tab " << page);
            clickTab(sheet, page);
            desktop_testing::expectWholeWindow(sheet, *sheet.GetPage(page), "Device settings");
            ASSERT_TRUE(desktop_testing::settles(sheet));
            EXPECT_EQ(sheet.size(), size);
            desktop_testing::savePicture(sheet, QStringLiteral("settings-tab-%1").arg(page));
        }
        for (const QToolButton* scroll : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(scroll->isVisible()) << "scroll arrows";
        for (int tab = 0; tab < bar->count(); ++tab) {
            const QRect shown = bar->tabRect(tab);
            EXPECT_TRUE(bar->rect().contains(shown)) << bar->tabText(tab).toStdString();
            EXPECT_GT(shown.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(tab)))
                << bar->tabText(tab).toStdString();
        }
    });
}

TEST_F(SettingsSheetOnDesktop, TakesTheUsersClicksAndKeysAndMarksItsCaption) {
    run([&](CMainWindow& sheet) {
        clickTab(sheet, 0);
        auto* odometer = control<QLineEdit>(sheet, 0, IDC_ODOMETER);
        ASSERT_TRUE(odometer);
        clickOnScreen(sheet, *odometer);
        EXPECT_EQ(QApplication::focusWidget(), odometer);
        odometer->clear();
        desktop_testing::typeOnScreen(sheet, QStringLiteral("1234"));
        EXPECT_EQ(odometer->text(), QStringLiteral("1234"));

        clickTab(sheet, 1);
        auto* daylightSaving = control<QCheckBox>(sheet, 1, IDC_DAYLIGHT_SAVING);
        ASSERT_TRUE(daylightSaving);
        const bool before = daylightSaving->isChecked();
        clickOnScreen(sheet, *daylightSaving);
        EXPECT_NE(daylightSaving->isChecked(), before);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Device settings *"));
    });
}

// A page that shows gives the focus to its first control that takes input,
// the first page as the sheet opens and any other as its tab is clicked.
TEST_F(SettingsSheetOnDesktop, APageThatShowsGivesTheFocusToItsFirstControl) {
    run([&](CMainWindow& sheet) {
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(sheet, 0, IDC_CURRENT_COUNTRY));
        clickTab(sheet, 2);
        auto* autoRange = control<QCheckBox>(sheet, 2, IDC_AUTO_RANGE);
        ASSERT_TRUE(autoRange);
        EXPECT_EQ(QApplication::focusWidget(), autoRange);
        const bool before = autoRange->isChecked();
        QTest::keyClick(sheet.windowHandle(), Qt::Key_Space);
        EXPECT_NE(autoRange->isChecked(), before);
    });
}

// The focus shows wherever a page puts it, from its first moment: the first
// page's as the sheet opens, where a letter then chooses the country, and
// every other page's as a click on its tab shows it.
TEST_F(SettingsSheetOnDesktop, EachPageShowsTheFocusOfItsFirstControlAsItShows) {
    const desktop_testing::SteadyCaret steady;
    run([&](CMainWindow& sheet) {
        auto* country = control<QComboBox>(sheet, 0, IDC_CURRENT_COUNTRY);
        ASSERT_TRUE(country);
        desktop_testing::expectFocusShownAsKeysShowIt(*country);
        desktop_testing::typeOnScreen(sheet, QStringLiteral("g"));
        EXPECT_TRUE(country->currentText().startsWith(QLatin1Char('G')))
            << country->currentText().toStdString();
        for (int page = 1; page < sheet.GetPageCount(); ++page) {
            SCOPED_TRACE(testing::Message() << "tab " << page);
            clickTab(sheet, page);
            QWidget* first = QApplication::focusWidget();
            ASSERT_TRUE(first);
            // An empty list has no item to draw the focus on, by keys or not.
            if (const auto* list = qobject_cast<QAbstractItemView*>(first);
                list && list->model()->rowCount() == 0)
                continue;
            desktop_testing::expectFocusShownAsKeysShowIt(*first);
        }
    });
}

// A letter typed into the odometer is refused at once, and typing goes on
// there; refused again as the user presses OK or clicks another tab, the
// keys typed once that box closes replace the odometer's text.
TEST_F(SettingsSheetOnDesktop, AfterTheBoxThatRefusesTheOdometerTheKeysReplaceItsText) {
    const struct {
        const char* way;
        std::function<void(CMainWindow&)> leave;
    } ways[] = {
        {"OK", [](CMainWindow& sheet) { clickOnScreen(sheet, *sheet.GetSheetButton(IDOK)); }},
        {"a click on another tab",
         [](CMainWindow& sheet) {
             QTabBar* bar = sheet.GetTabControl()->tabBar();
             clickOnScreen(sheet, *bar, bar->tabRect(1).center());
         }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        boxes.clear();
        run([&](CMainWindow& sheet) {
            auto* odometer = control<QLineEdit>(sheet, 0, IDC_ODOMETER);
            ASSERT_TRUE(odometer);
            clickOnScreen(sheet, *odometer);
            ASSERT_TRUE(desktop_testing::focusReaches(*odometer));
            odometer->end(false);
            desktop_testing::typeOnScreen(sheet, QStringLiteral("x"));
            EXPECT_EQ(boxes, std::vector<std::string>{"Please enter a number."});
            desktop_testing::typeOnScreen(sheet, QStringLiteral("y"));
            EXPECT_TRUE(odometer->text().endsWith(QStringLiteral("xy"))) << odometer->text().toStdString();
            {
                // This box shows as the user sees it.
                const platform::ui::MessageBoxHandler shownBoxes{nullptr};
                EXPECT_EQ(desktop_testing::boxClosedByReturn(sheet, [&] { leave(sheet); }),
                          "Please enter a number.");
            }
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            EXPECT_TRUE(desktop_testing::focusReaches(*odometer));
            desktop_testing::typeOnScreen(sheet, QStringLiteral("1234"));
            EXPECT_EQ(odometer->text().toStdString(), "1234");
        });
    }
}

// The sheet opens with its first page's first control focused, and Ctrl+Tab
// and Ctrl+Shift+Tab change the page from the start, even from a list, which
// takes other keys for a search.
TEST_F(SettingsSheetOnDesktop, OpensWithTheFocusOnItsFirstControlAndCtrlTabChangesThePage) {
    using desktop_testing::pressKey;
    run([&](CMainWindow& sheet) {
        ASSERT_EQ(sheet.GetActiveIndex(), 0);
        auto* country = control<QComboBox>(sheet, 0, IDC_CURRENT_COUNTRY);
        ASSERT_TRUE(country);
        EXPECT_EQ(QApplication::focusWidget(), country);
        const auto focusIsOnPage = [&](int page) {
            return sheet.GetPage(page)->isAncestorOf(QApplication::focusWidget());
        };
        pressKey("Tab", "Control_L");
        EXPECT_TRUE(desktop_testing::waitUntil([&] {
            return sheet.GetActiveIndex() == 1 && focusIsOnPage(1);
        })) << "Ctrl+Tab left page "
            << sheet.GetActiveIndex() << " active";
        pressKey("Tab", {"Control_L", "Shift_L"});
        EXPECT_TRUE(desktop_testing::waitUntil([&] {
            return sheet.GetActiveIndex() == 0 && focusIsOnPage(0);
        })) << "Ctrl+Shift+Tab left page "
            << sheet.GetActiveIndex() << " active";
        pressKey("Tab", {"Control_L", "Shift_L"});
        const int last = sheet.GetPageCount() - 1;
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return sheet.GetActiveIndex() == last; }))
            << "round the first page";
    });
}

// Between the tab bar and a page's first control there is no other stop:
// Tab goes from one to the other and Shift+Tab back, also on a page that
// the arrows of the tab bar showed.
TEST_F(SettingsSheetOnDesktop, TabGoesFromTheTabBarToThePagesFirstControlAndShiftTabBack) {
    using desktop_testing::focusReaches;
    using desktop_testing::pressKey;
    run([&](CMainWindow& sheet) {
        const QTabBar* bar = sheet.GetTabControl()->tabBar();
        auto* country = control<QComboBox>(sheet, 0, IDC_CURRENT_COUNTRY);
        ASSERT_TRUE(country);
        ASSERT_TRUE(focusReaches(*country));
        const auto nameOfFocus = [] {
            const QWidget* focus = QApplication::focusWidget();
            return focus ? std::string(focus->metaObject()->className()) : std::string("nothing");
        };
        pressKey("Tab", "Shift_L");
        ASSERT_TRUE(focusReaches(*bar)) << "Shift+Tab from the first control went to " << nameOfFocus();
        pressKey("Tab");
        EXPECT_TRUE(focusReaches(*country)) << "Tab from the tab bar went to " << nameOfFocus();

        pressKey("Tab", "Shift_L");
        ASSERT_TRUE(focusReaches(*bar));
        pressKey("Right");
        pressKey("Right");
        ASSERT_TRUE(desktop_testing::waitUntil([&] { return sheet.GetActiveIndex() == 2; }));
        EXPECT_TRUE(bar->hasFocus()) << "the arrows keep the focus on the tab bar";
        auto* autoRange = control<QCheckBox>(sheet, 2, IDC_AUTO_RANGE);
        ASSERT_TRUE(autoRange);
        pressKey("Tab");
        EXPECT_TRUE(focusReaches(*autoRange)) << "Tab from the tab bar went to " << nameOfFocus();
        pressKey("Tab", "Shift_L");
        EXPECT_TRUE(focusReaches(*bar)) << "Shift+Tab from the first control went to " << nameOfFocus();
    });
}

TEST_F(SettingsSheetOnDesktop, ItsLockKeyPanesFollowTheKeyboard) {
    run([&](CMainWindow& sheet) {
        const CDialogExStatusBar* status = sheet.GetStatusBar();
        ASSERT_TRUE(status);
        // The default panes: the message, then the caps, num and scroll lock keys'.
        desktop_testing::expectLockPanesFollowTheKeys(
            [&](UINT id) { return status->GetPaneText(static_cast<int>(1 + id - ID_INDICATOR_CAPS)); });
    });
}

// The owner's address is left by Tab and Shift+Tab like any other field,
// and Enter in it, which keeps no new line, presses the sheet's OK.
TEST_F(SettingsSheetOnDesktop, TabLeavesTheOwnersAddressAndEnterInItPressesOk) {
    using desktop_testing::pressKey;
    start(0);
    CUserPage page;
    CPropertySheet sheet("Settings");
    sheet.AddPage(&page);
    const INT_PTR result = desktop_testing::runOnDesktop(
        sheet,
        [&] {
            auto* address = control<QPlainTextEdit>(sheet, 0, IDC_USER_ADDRESS);
            auto* postcode = control<QLineEdit>(sheet, 0, IDC_USER_POSTCODE);
            ASSERT_TRUE(address && postcode);
            clickOnScreen(sheet, *address, QPoint(address->width() / 2, address->height() / 2));
            ASSERT_TRUE(desktop_testing::focusReaches(*address));
            desktop_testing::typeOnScreen(sheet, QStringLiteral("1 High St"));
            pressKey("Tab");
            ASSERT_TRUE(desktop_testing::focusReaches(*postcode)) << "Tab stayed in the address";
            desktop_testing::typeOnScreen(sheet, QStringLiteral("LS1 1AA"));
            pressKey("Tab", "Shift_L");
            ASSERT_TRUE(desktop_testing::focusReaches(*address));
            EXPECT_EQ(address->toPlainText(), QStringLiteral("1 High St"));
            pressKey("Return");
            EXPECT_TRUE(desktop_testing::waitUntil([&] { return !sheet.isVisible(); }));
        },
        IDCANCEL);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(record->Address, "1 High St");
    EXPECT_EQ(record->Postcode, "LS1 1AA");
}

} // namespace
