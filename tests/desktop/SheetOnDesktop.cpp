/*
 * Drives a modal property sheet from a test script and checks it by its place on the screen. The
 * script is queued before the modal loop starts and runs inside it, where it can click tabs and
 * measure the frame and buttons of the sheet while it shows.
 */
#include "tests/desktop/SheetOnDesktop.h"

#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace desktop_testing {

INT_PTR runOnDesktop(CPropertySheet& sheet, const std::function<void()>& script, int ending) {
    // DoModal blocks until the sheet ends, so the script must be queued first.
    QTimer::singleShot(0, &sheet, [&] {
        if (waitUntilActive(sheet))
            script();
        else
            ADD_FAILURE() << "the sheet never became the active window";
        // Also reached when the wait or a fatal assertion cut the script short; otherwise DoModal
        // would not return.
        if (sheet.isVisible())
            sheet.EndDialog(ending);
    });
    return sheet.DoModal();
}

void clickTab(CPropertySheet& sheet, int index) {
    QTabBar* bar = sheet.GetTabControl()->tabBar();
    // At most one press per tab, so a tab that stays hidden fails below instead of looping
    // forever.
    for (int press = 0; press < bar->count() && !bar->rect().contains(bar->tabRect(index)); ++press) {
        // Scrolling shifts the tab rectangles: a left edge of -40 lies beyond the left end.
        const Qt::ArrowType towards = bar->tabRect(index).left() < 0 ? Qt::LeftArrow : Qt::RightArrow;
        QToolButton* arrow = nullptr;
        for (QToolButton* shown : bar->findChildren<QToolButton*>())
            if (shown->isVisible() && shown->arrowType() == towards)
                arrow = shown;
        ASSERT_TRUE(arrow) << "tab " << index << " out of view and no arrow towards it";
        clickOnScreen(sheet, *arrow, arrow->rect().center());
    }
    ASSERT_TRUE(bar->rect().contains(bar->tabRect(index))) << "the arrows never brought tab " << index;
    clickOnScreen(sheet, *bar, bar->tabRect(index).center());
    ASSERT_EQ(sheet.GetActiveIndex(), index);
}

void expectWithinReach(CPropertySheet& sheet, std::initializer_list<int> buttonIds) {
    ASSERT_EQ(shownWindows().size(), 1u);
    const QRect screen = sheet.screen()->availableGeometry();
    // The window manager frames the window once it shows.
    std::optional<QRect> frame;
    ASSERT_TRUE(waitUntil([&] { return (frame = frameOnScreen(sheet)) && frame->size() != sheet.size(); }))
        << "no frame around the sheet";
    // The frame follows the size the sheet takes to fit the screen, on a busy machine a moment later.
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<QRect> now = frameOnScreen(sheet);
        // Keeps the last frame when a reading finds none, so the dereferences stay valid.
        frame = now ? now : frame;
        return screen.contains(*frame);
    })) << frame->width()
        << "x" << frame->height() << " on " << screen.width() << "x" << screen.height();
    for (const int id : buttonIds) {
        QAbstractButton* button = sheet.GetSheetButton(id);
        ASSERT_TRUE(button && button->isVisible()) << id;
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(shown)) << id;
        // A button covered by another widget fails here, though its rectangle is on the screen.
        EXPECT_EQ(QApplication::widgetAt(shown.center()), button) << id;
        EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text())) << id;
    }
}

} // namespace desktop_testing
