// The journey list in its four styles on the real X server, chosen by a
// click on the toolbar: the view in front owns its scroll bars, the keys and
// the wheel bring every row into full view, and the selected journey stays
// selected, highlighted and in view from one style to the next.

#include "LODRUN/windows/CLeftView.h"
#include "LODRUN/windows/CLodrunView.h"
#include "LODRUN/windows/CMainFrame.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/JourneyProgramOnDesktop.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace journey_testing;
using namespace saplow::ids;

constexpr UINT kStyleCommands[] = {ID_VIEW_SMALLICON, ID_VIEW_LARGEICON, ID_VIEW_LIST, ID_VIEW_DETAILS};

class JourneyListStylesOnDesktop : public JourneyProgramOnDesktop {
protected:
    // More business journeys than a short window shows in any style, the
    // program started in such a window, its list at those journeys.
    CMainFrame* startWithManyJourneysInAShortWindow() {
        constexpr int kJourneys = 120;
        for (int journey = 0; journey < kJourneys; ++journey)
            for (const int minute : {0, 30}) {
                char time[32];
                std::snprintf(time, sizeof time, "2024-05-%02d %02d:%02d:00", 1 + journey / 10,
                              8 + journey % 10, minute);
                m_times.emplace_back(time);
            }
        std::vector<Point> points;
        for (std::size_t point = 0; point < m_times.size(); ++point)
            points.push_back({m_times[point].c_str(), 51.0 + 0.001 * static_cast<double>(point), 0.0,
                              point % 2 == 0 ? 1 : 0, 1});
        CMainFrame* frame = startWithPoints(points);
        if (!frame)
            return nullptr;
        // In a corner, away from the splash screen at the screen's centre.
        const QPoint corner = frame->screen()->availableGeometry().topLeft();
        frame->resize(800, 400);
        frame->move(corner);
        EXPECT_TRUE(desktop_testing::waitUntil([&] {
            const std::optional<QRect> shown = desktop_testing::frameOnScreen(*frame);
            return frame->size() == QSize(800, 400) && shown && shown->topLeft() == corner;
        }));
        CLeftView& tree = *frame->GetLeftView();
        HTREEITEM business = tree.GetChildItem(tree.GetRootItem());
        EXPECT_TRUE(business);
        if (!business)
            return nullptr;
        desktop_testing::clickScreenAt(tree.viewport()->mapToGlobal(tree.visualItemRect(business).center()));
        EXPECT_TRUE(
            desktop_testing::waitUntil([&] { return frame->GetListView()->GetItemCount() == kJourneys; }));
        return frame;
    }

    // The commands whose style the update handler marks; the toolbar's buttons must agree.
    std::vector<UINT> markedStyles(CMainFrame& frame) {
        std::vector<UINT> marked;
        for (UINT command : kStyleCommands) {
            CCmdUI state(command);
            frame.OnUpdateViewStyle(state);
            EXPECT_TRUE(state.IsRadio()) << command;
            const QAction* button = frame.GetToolBarButton(command);
            EXPECT_TRUE(button && button->isCheckable()) << command;
            EXPECT_EQ(button && button->isChecked(), state.Check().value_or(0) != 0) << command;
            if (state.Check().value_or(0) != 0)
                marked.push_back(command);
        }
        return marked;
    }

    // A click on the style's toolbar button, once the style is marked.
    void chooseStyle(CMainFrame& frame, UINT command) {
        QWidget* button = frame.GetToolBar()->widgetForAction(frame.GetToolBarButton(command));
        ASSERT_TRUE(button && button->isEnabled()) << command;
        // Right after the frame shows, the window manager may still move it:
        // the pointer first rests on the button as the X server places it.
        const auto centre = [&] { return button->mapToGlobal(button->rect().center()); };
        ASSERT_TRUE(desktop_testing::waitUntil([&] {
            desktop_testing::movePointer(centre());
            return QTest::qWaitFor([&] { return button->underMouse(); }, 250);
        })) << command;
        desktop_testing::clickScreenAt(centre());
        EXPECT_TRUE(desktop_testing::waitUntil([&] {
            return markedStyles(frame) == std::vector<UINT>{command};
        })) << command;
    }

    std::vector<std::string> m_times;
    platform::ui::MessageBoxHandler m_answer{[this](const std::string& text, UINT) {
        ADD_FAILURE() << "a box: " << text;
        return IDOK;
    }};
};

// What the widget's window shows at the point of the widget.
const QWidget* shownAt(const QWidget& widget, QPoint point) {
    const QWidget& window = *widget.window();
    return window.childAt(widget.mapTo(&window, point));
}

// The item view that the user sees in the middle of the list's pane.
QAbstractItemView* viewInFront(const QWidget& pane) {
    for (const QWidget* widget = shownAt(pane, pane.rect().center()); widget; widget = widget->parentWidget())
        if (auto* view = qobject_cast<const QAbstractItemView*>(widget))
            return const_cast<QAbstractItemView*>(view);
    return nullptr;
}

// Whether the row shows whole: inside the view's viewport, and what the
// window shows at each of its corners is that viewport.
bool showsWhole(const QAbstractItemView& view, int row) {
    const QRect item = view.visualRect(view.model()->index(row, 0));
    if (item.isEmpty() || !view.viewport()->rect().contains(item))
        return false;
    for (const QPoint corner : {item.topLeft(), item.topRight(), item.bottomLeft(), item.bottomRight()})
        if (shownAt(*view.viewport(), corner) != view.viewport())
            return false;
    return true;
}

// The scroll bars shown in the pane that belong to no view but the one in front.
std::vector<const QScrollBar*> staleScrollBars(const QWidget& pane, const QAbstractItemView& front) {
    std::vector<const QScrollBar*> stale;
    for (const QScrollBar* bar : pane.findChildren<QScrollBar*>())
        if (bar->isVisible() && !front.isAncestorOf(bar))
            stale.push_back(bar);
    return stale;
}

// In the view's picture, the pixels of the row drawn in a selection's
// colour, or near it where the style shades it.
int highlightedPixels(const QAbstractItemView& view, int row) {
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal scale = shown.devicePixelRatio();
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    const QRect item = QRect(rect.topLeft() * scale, rect.size() * scale).intersected(shown.rect());
    const auto near = [](QRgb pixel, QColor colour) {
        constexpr int kShade = 24;
        return std::abs(qRed(pixel) - colour.red()) <= kShade &&
               std::abs(qGreen(pixel) - colour.green()) <= kShade &&
               std::abs(qBlue(pixel) - colour.blue()) <= kShade;
    };
    const QPalette& palette = view.palette();
    int pixels = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            if (near(shown.pixel(x, y), palette.color(QPalette::Active, QPalette::Highlight)) ||
                near(shown.pixel(x, y), palette.color(QPalette::Inactive, QPalette::Highlight)))
                ++pixels;
    return pixels;
}

// The last row whole in the view, as a wait reports it.
testing::AssertionResult lastRowShowsWhole(const QAbstractItemView& view) {
    const int last = view.model()->rowCount() - 1;
    if (desktop_testing::waitUntil([&] { return showsWhole(view, last); }))
        return testing::AssertionSuccess();
    const QRect item = view.visualRect(view.model()->index(last, 0));
    return testing::AssertionFailure() << "the last row at " << item.x() << "," << item.y() << " of "
                                       << item.width() << "x" << item.height() << " in a viewport of "
                                       << view.viewport()->width() << "x" << view.viewport()->height();
}

// Where a row's image and label show as the view draws them.
struct DrawnItem {
    QRect image;
    QRect label;
};

// In the view's picture, the row's image is found by its opaque pixels, its
// label is whatever else differs from the background; none for the current
// or a selected row, whose marks would count as label.
std::optional<DrawnItem> drawnItem(const QImage& shown, const QListView& view, const QModelIndex& index) {
    if (index == view.currentIndex() || view.selectionModel()->isSelected(index))
        return std::nullopt;
    const QImage image = index.data(Qt::DecorationRole)
                             .value<QIcon>()
                             .pixmap(view.iconSize(), shown.devicePixelRatio())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const qreal scale = shown.devicePixelRatio();
    const QRect rect = view.visualRect(index);
    const QRect item(rect.topLeft() * scale, rect.size() * scale);
    const auto imageAt = [&](QPoint corner) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255 &&
                    shown.pixel(corner + QPoint(x, y)) != image.pixel(x, y))
                    return false;
        return true;
    };
    std::optional<QRect> found;
    for (int y = item.top(); !found && y + image.height() <= item.bottom() + 1; ++y)
        for (int x = item.left(); !found && x + image.width() <= item.right() + 1; ++x)
            if (imageAt({x, y}))
                found = QRect(QPoint(x, y), image.size());
    EXPECT_TRUE(found) << "no image drawn for " << index.data().toString().toStdString();
    if (!found)
        return std::nullopt;
    const QRgb background = view.viewport()->palette().color(QPalette::Base).rgba();
    QRect label;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            if (!found->contains(x, y) && shown.pixel(x, y) != background)
                label |= QRect(x, y, 1, 1);
    EXPECT_FALSE(label.isEmpty()) << "no label drawn for " << index.data().toString().toStdString();
    if (label.isEmpty())
        return std::nullopt;
    return DrawnItem{*found, label};
}

// A click on a style's toolbar button shows the list in that style (large
// icons above their labels, small icons beside them, both in rows; a list in
// columns); the update handler puts the radio mark on the style in use, and
// its button shows it.
TEST_F(JourneyListStylesOnDesktop, AToolbarClickOnAStyleShowsTheListInThatStyleAndMarksIt) {
    CMainFrame* frame = startWithJourneys();
    ASSERT_TRUE(frame);
    CLodrunView& list = *frame->GetListView();
    QListView& icons = *list.GetIconView();
    const auto arrangeEnabled = [&] {
        CCmdUI state(ID_VIEW_LINEUP);
        frame->OnUpdateViewStyle(state);
        return state.IsEnabled();
    };
    EXPECT_EQ(markedStyles(*frame), std::vector<UINT>{ID_VIEW_DETAILS});
    EXPECT_FALSE(icons.isVisible());

    const struct {
        UINT command;
        bool iconsShown;
        QListView::ViewMode mode;
        int imageSize;
        bool arranges;
        bool labelBeside;
        bool inRows;
    } cases[] = {
        {ID_VIEW_LARGEICON, true, QListView::IconMode, 32, true, false, true},
        {ID_VIEW_SMALLICON, true, QListView::IconMode, 16, true, true, true},
        {ID_VIEW_LIST, true, QListView::ListMode, 16, false, true, false},
        {ID_VIEW_DETAILS, false, QListView::ListMode, 16, false, false, false},
    };
    for (const auto& style : cases) {
        SCOPED_TRACE(testing::Message() << "command " << style.command);
        chooseStyle(*frame, style.command);
        EXPECT_EQ(icons.isVisible(), style.iconsShown);
        EXPECT_EQ(markedStyles(*frame), std::vector<UINT>{style.command});
        EXPECT_EQ(arrangeEnabled(), style.arranges);
        if (!style.iconsShown) {
            EXPECT_TRUE(qobject_cast<QTreeView*>(viewInFront(list)));
            continue;
        }
        EXPECT_EQ(icons.viewMode(), style.mode);
        EXPECT_EQ(icons.iconSize(), QSize(style.imageSize, style.imageSize));
        EXPECT_EQ(icons.geometry(), list.rect()) << "over the whole pane";
        // The rows the report shows, each under its first column's text.
        ASSERT_EQ(icons.model()->rowCount(), list.GetItemCount());
        EXPECT_EQ(icons.model()->index(0, 0).data().toString().toStdString(), list.GetItemText(0, 0));
        // The few rows all show once the view has laid them out in its size.
        EXPECT_TRUE(desktop_testing::waitUntil([&] {
            for (int row = 0; row < icons.model()->rowCount(); ++row)
                if (!showsWhole(icons, row))
                    return false;
            return true;
        }));
        const QImage shown = icons.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int drawnRows = 0;
        for (int row = 0; row < icons.model()->rowCount(); ++row) {
            const QModelIndex index = icons.model()->index(row, 0);
            const std::string label = index.data().toString().toStdString();
            const int beside = style.labelBeside ? style.imageSize : 0;
            EXPECT_GE(icons.visualRect(index).width(),
                      icons.fontMetrics().horizontalAdvance(index.data().toString()) + beside)
                << "the whole label of " << label;
            const std::optional<DrawnItem> drawn = drawnItem(shown, icons, index);
            if (!drawn)
                continue;
            ++drawnRows;
            // Large icons stand above their labels; small icons and a list's images beside them.
            if (style.labelBeside) {
                EXPECT_GT(drawn->label.left(), drawn->image.right()) << label;
                EXPECT_TRUE(drawn->label.center().y() >= drawn->image.top() &&
                            drawn->label.center().y() <= drawn->image.bottom())
                    << "the label of " << label << " beside its image";
            } else {
                EXPECT_GT(drawn->label.top(), drawn->image.bottom()) << "the label of " << label << " under";
            }
        }
        EXPECT_GT(drawnRows, 0);
        // Icons fill rows from left to right, a list its columns from top to bottom.
        ASSERT_GE(icons.model()->rowCount(), 2);
        const QRect first = icons.visualRect(icons.model()->index(0, 0));
        const QRect second = icons.visualRect(icons.model()->index(1, 0));
        if (style.inRows) {
            EXPECT_EQ(second.top(), first.top());
            EXPECT_GT(second.left(), first.right());
        } else {
            EXPECT_EQ(second.left(), first.left());
            EXPECT_GT(second.top(), first.bottom());
        }
        desktop_testing::savePicture(*frame, QStringLiteral("journeys-style-%1").arg(style.command));
    }

    // A double click on an icon opens its row as it does in the report.
    chooseStyle(*frame, ID_VIEW_LARGEICON);
    const int types = list.GetItemCount();
    ASSERT_GT(types, 0);
    const QModelIndex first = icons.model()->index(0, 0);
    const QPoint centre = icons.visualRect(first).center();
    QTest::mouseDClick(frame->windowHandle(), Qt::LeftButton, {},
                       frame->mapFromGlobal(icons.viewport()->mapToGlobal(centre)));
    EXPECT_TRUE(desktop_testing::waitUntil([&] { return list.GetColumnCount() > 1; }))
        << "the type's journeys";
}

// After the details, each other style shows the list in a view of its own
// with its own scroll bars: End selects the last journey and shows it whole,
// Home the first, and the wheel scrolls as far as the last one.
TEST_F(JourneyListStylesOnDesktop, EndHomeAndTheWheelBringEveryRowIntoFullViewInAShortWindow) {
    CMainFrame* frame = startWithManyJourneysInAShortWindow();
    ASSERT_TRUE(frame);
    CLodrunView& list = *frame->GetListView();
    QListView& icons = *list.GetIconView();
    const int last = list.GetItemCount() - 1;
    for (const UINT style : {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST}) {
        SCOPED_TRACE(testing::Message() << "command " << style);
        chooseStyle(*frame, ID_VIEW_DETAILS);
        QAbstractItemView* report = viewInFront(list);
        ASSERT_TRUE(qobject_cast<QTreeView*>(report));
        ASSERT_TRUE(report->verticalScrollBar()->isVisible()) << "more rows than the window shows";
        chooseStyle(*frame, style);
        ASSERT_EQ(viewInFront(list), &icons);
        EXPECT_TRUE(staleScrollBars(list, icons).empty()) << "the details' scroll bars stay";

        // A click on a journey that shows, then End.
        int shown = 0;
        while (shown < last && !showsWhole(icons, shown))
            ++shown;
        desktop_testing::clickScreenAt(
            icons.viewport()->mapToGlobal(icons.visualRect(icons.model()->index(shown, 0)).center()));
        ASSERT_TRUE(desktop_testing::waitUntil([&] { return icons.currentIndex().row() == shown; }));
        desktop_testing::pressKey("End");
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return icons.currentIndex().row() == last; }));
        EXPECT_TRUE(lastRowShowsWhole(icons));
        EXPECT_TRUE(staleScrollBars(list, icons).empty());

        desktop_testing::pressKey("Home");
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return icons.currentIndex().row() == 0; }));
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return showsWhole(icons, 0); }));

        // Notch by notch as far as the view scrolls.
        QScrollBar& bar = icons.flow() == QListView::LeftToRight ? *icons.verticalScrollBar()
                                                                 : *icons.horizontalScrollBar();
        const QPoint middle = icons.viewport()->mapToGlobal(icons.viewport()->rect().center());
        for (int turns = 0; bar.value() < bar.maximum() && turns <= last; ++turns) {
            const int before = bar.value();
            desktop_testing::turnWheel(middle, 3);
            if (!desktop_testing::waitUntil([&] { return bar.value() != before; }))
                break;
        }
        EXPECT_EQ(bar.value(), bar.maximum());
        EXPECT_TRUE(lastRowShowsWhole(icons)) << "after the wheel";
    }
}

// One journey, selected by a click in small icons, through every change from
// one style to another: each view in front shows it selected, highlighted
// and in full view, and keeps it as the current row.
TEST_F(JourneyListStylesOnDesktop, TheSelectedJourneyStaysSelectedHighlightedAndInViewAcrossEveryStyle) {
    CMainFrame* frame = startWithManyJourneysInAShortWindow();
    ASSERT_TRUE(frame);
    CLodrunView& list = *frame->GetListView();
    QListView& icons = *list.GetIconView();
    chooseStyle(*frame, ID_VIEW_SMALLICON);
    // The last row that shows whole at the top, out of view in the larger styles.
    int chosen = 0;
    while (chosen + 1 < list.GetItemCount() && showsWhole(icons, chosen + 1))
        ++chosen;
    ASSERT_GT(chosen, 0);
    desktop_testing::clickScreenAt(
        icons.viewport()->mapToGlobal(icons.visualRect(icons.model()->index(chosen, 0)).center()));
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return icons.currentIndex().row() == chosen; }));

    // Every ordered pair of styles once.
    const UINT steps[] = {ID_VIEW_LARGEICON, ID_VIEW_LIST,      ID_VIEW_DETAILS,   ID_VIEW_LARGEICON,
                          ID_VIEW_SMALLICON, ID_VIEW_LIST,      ID_VIEW_LARGEICON, ID_VIEW_DETAILS,
                          ID_VIEW_LIST,      ID_VIEW_SMALLICON, ID_VIEW_DETAILS,   ID_VIEW_SMALLICON};
    const QString label = icons.model()->index(chosen, 0).data().toString();
    for (const UINT style : steps) {
        SCOPED_TRACE(testing::Message() << "command " << style);
        chooseStyle(*frame, style);
        QAbstractItemView* front = viewInFront(list);
        ASSERT_TRUE(front);
        EXPECT_EQ(front == &icons, style != ID_VIEW_DETAILS);
        const QModelIndexList selected = front->selectionModel()->selectedRows();
        EXPECT_TRUE(selected.size() == 1 && selected.front().row() == chosen)
            << selected.size() << " selected";
        EXPECT_EQ(list.GetSelectionMark(), chosen);
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return showsWhole(*front, chosen); })) << "in view";
        // A highlight as wide as the label and half as high, at least.
        const int enough = front->fontMetrics().horizontalAdvance(label) * front->fontMetrics().height() / 2;
        EXPECT_GE(highlightedPixels(*front, chosen), enough) << "highlighted";
    }
}

// A journey clicked in a later column of the details, far down the list:
// each icon style shows it selected and whole, and Down goes on from it to
// the journey under it.
TEST_F(JourneyListStylesOnDesktop,
       AJourneyClickedInALaterColumnOfTheDetailsShowsInEveryIconStyleAndDownGoesOn) {
    CMainFrame* frame = startWithManyJourneysInAShortWindow();
    ASSERT_TRUE(frame);
    CLodrunView& list = *frame->GetListView();
    QTreeView& report = *list.GetReportView();
    QListView& icons = *list.GetIconView();
    ASSERT_GT(list.GetColumnCount(), 1);
    // The rightmost column of the row that shows whole in the report.
    const auto laterCell = [&](int row) {
        QRect cell;
        for (int column = 1; column < list.GetColumnCount(); ++column)
            if (const QRect shown = report.visualRect(report.model()->index(row, column));
                report.viewport()->rect().contains(shown))
                cell = shown;
        return cell;
    };
    for (const UINT style : {ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST}) {
        SCOPED_TRACE(testing::Message() << "command " << style);
        chooseStyle(*frame, ID_VIEW_DETAILS);
        // A click on a journey that shows, End, a page up, and a click on that journey's later column.
        int shown = 0;
        while (shown + 1 < list.GetItemCount() && laterCell(shown).isEmpty())
            ++shown;
        desktop_testing::clickScreenAt(report.viewport()->mapToGlobal(laterCell(shown).center()));
        ASSERT_TRUE(desktop_testing::waitUntil([&] { return report.currentIndex().row() == shown; }));
        desktop_testing::pressKey("End");
        ASSERT_TRUE(desktop_testing::waitUntil(
            [&] { return report.currentIndex().row() == list.GetItemCount() - 1; }));
        desktop_testing::pressKey("Page_Up");
        ASSERT_TRUE(desktop_testing::waitUntil(
            [&] { return report.currentIndex().row() < list.GetItemCount() - 1; }));
        const int chosen = report.currentIndex().row();
        ASSERT_TRUE(desktop_testing::waitUntil([&] { return !laterCell(chosen).isEmpty(); }));
        const QRect cell = laterCell(chosen);
        desktop_testing::clickScreenAt(report.viewport()->mapToGlobal(cell.center()));
        ASSERT_TRUE(desktop_testing::waitUntil([&] {
            return report.currentIndex().row() == chosen && report.indexAt(cell.center()).column() > 0;
        }));

        chooseStyle(*frame, style);
        ASSERT_EQ(viewInFront(list), &icons);
        const QModelIndexList selected = icons.selectionModel()->selectedRows();
        EXPECT_TRUE(selected.size() == 1 && selected.front().row() == chosen)
            << selected.size() << " selected";
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return showsWhole(icons, chosen); })) << "in view";

        // Under it: the next journey of a list, the one a line of icons further in the icon styles.
        int perLine = 1;
        if (icons.flow() == QListView::LeftToRight)
            while (icons.visualRect(icons.model()->index(perLine, 0)).top() ==
                   icons.visualRect(icons.model()->index(0, 0)).top())
                ++perLine;
        const int under = chosen + perLine;
        ASSERT_LT(under, list.GetItemCount());
        desktop_testing::pressKey("Down");
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return icons.currentIndex().row() == under; }))
            << "Down went from " << chosen << " to " << icons.currentIndex().row();
        EXPECT_EQ(list.GetSelectionMark(), icons.currentIndex().row());
        EXPECT_TRUE(desktop_testing::waitUntil([&] { return showsWhole(icons, under); }));
    }
}

} // namespace
