// The sync program's face on the real X server with a notification area: the
// icon's menu as the panel shows it, chosen with real clicks and keys, and the
// main window's tool bar.

#include "Zorelo/program/TorvaSyncDlg.h"
#include "common/ui/DialogExBars.h"
#include "resource_ids/SyncIds.h"
#include "tests/Zorelo/program/SyncProgramFixture.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace {

using namespace saplow::ids;

class TrayMenuOnDesktop : public sync_program_testing::SyncProgramTest {
protected:
    // The program with its icon in the notification area.
    void startWithIcon() {
        ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "the display has no notification area";
        startDevice();
        startServer();
        startProgram();
        ASSERT_TRUE(desktop_testing::waitUntil([] {
            return desktop_testing::notificationIconOnScreen().has_value();
        })) << "no icon in the notification area";
        ASSERT_TRUE(waitForLog("Connected: ")) << log();
    }

    [[nodiscard]] static std::vector<QMenu*> shownMenus() {
        std::vector<QMenu*> menus;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                menus.push_back(menu);
        return menus;
    }

    // A right click on the icon where the panel shows it: the one menu that pops up.
    QMenu* openIconMenu() {
        const std::optional<QRect> icon = desktop_testing::notificationIconOnScreen();
        EXPECT_TRUE(icon);
        if (!icon)
            return nullptr;
        // As a hand comes to the icon from elsewhere on the screen.
        desktop_testing::movePointer(icon->center() + QPoint(0, 4 * icon->height()));
        desktop_testing::clickScreenAt(icon->center(), Qt::RightButton);
        if (!desktop_testing::waitUntil([] { return !shownMenus().empty(); })) {
            ADD_FAILURE() << "no menu after a right click at " << icon->x() << "," << icon->y() << " "
                          << icon->width() << "x" << icon->height();
            return nullptr;
        }
        const std::vector<QMenu*> menus = shownMenus();
        EXPECT_EQ(menus.size(), 1u) << "one menu, not a menu and its parent";
        return menus.front();
    }

    [[nodiscard]] static QAction* itemOf(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    [[nodiscard]] CTorvaSyncDlg& dialog() const { return *m_program->GetMainDialog(); }
};

TEST_F(TrayMenuOnDesktop, ShowsTheResourcesItemsAllEnabled) {
    startWithIcon();
    QMenu* menu = openIconMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    for (const QAction* action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("----") : action->text());
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    EXPECT_EQ(items, QStringList({"&Download", "----", "&Show", "&Hide", "----", "&Exit"}));
    desktop_testing::pressKey("Escape");
    EXPECT_TRUE(desktop_testing::waitUntil([] { return shownMenus().empty(); }));
}

// Each item as the user chooses it: a click on it, or its mnemonic key.
TEST_F(TrayMenuOnDesktop, EachItemDoesItsCommandWhenClickedOrChosenByItsKey) {
    startWithIcon();
    ASSERT_TRUE(desktop_testing::waitUntilActive(dialog())) << "a connected device shows the window";
    struct Case {
        const char* item;
        const char* key; // none: a click on the item
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"&Hide", nullptr, [&] { return !dialog().isVisible(); }},
        {"&Show", nullptr, [&] { return dialog().isVisible(); }},
        {"&Hide", "h", [&] { return !dialog().isVisible(); }},
        {"&Download", nullptr, [&] { return count("CTorvaSyncDlg::OnSynchronise") > 0; }},
    };
    for (const Case& c : cases) {
        QMenu* menu = openIconMenu();
        ASSERT_TRUE(menu) << c.item;
        QAction* item = itemOf(*menu, QString::fromLatin1(c.item));
        ASSERT_TRUE(item) << c.item;
        if (c.key)
            desktop_testing::pressKey(c.key);
        else
            desktop_testing::clickScreenAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
        EXPECT_TRUE(desktop_testing::waitUntil(c.done)) << c.item << (c.key ? " by its key" : " by a click");
        EXPECT_TRUE(desktop_testing::waitUntil([] { return shownMenus().empty(); })) << c.item;
    }
    ASSERT_TRUE(waitForLog("InternetThread")) << log();
    ASSERT_TRUE(waitForLog("nSynchronised = ")) << log();
    EXPECT_EQ(sessionResults(), std::vector<int>{1}) << log();

    ASSERT_TRUE(openIconMenu());
    desktop_testing::pressKey("e");
    EXPECT_TRUE(waitForLog("Shutting down")) << log();
}

// The main window asks for a tool bar that the resource library does not
// hold: the bar is there, empty, and offers nothing to click.
TEST_F(TrayMenuOnDesktop, TheMainWindowsToolBarOffersNoButtons) {
    startWithIcon();
    CTorvaSyncDlg& window = dialog();
    ASSERT_TRUE(desktop_testing::waitUntilActive(window));
    desktop_testing::expectWholeWindow(window, window, window.windowTitle());
    CDialogExToolBar* bar = window.GetToolBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->actions().isEmpty());
    for (const QToolButton* button : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(button->isVisible()) << "a button on the bar: " << button->toolTip().toStdString();
    // A click on the bar where a button would be opens nothing.
    desktop_testing::clickScreenAt(bar->mapToGlobal(QPoint(12, bar->height() / 2)));
    QTest::qWait(300);
    EXPECT_EQ(desktop_testing::shownWindows(), std::vector<QWidget*>{&window});
}

} // namespace
