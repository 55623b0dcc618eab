/*
 * Works out how large a window may be on its screen, and moves a shown window back onto it. Both
 * go by the available area, which leaves out task bars and the like, and both count the frame with
 * the window.
 */
#include "platform/ui/ScreenRoom.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

QSize screenRoomFor(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    QSize frame = window.frameGeometry().size() - window.size();
    if (!window.isVisible() || frame.isEmpty()) {
        // Not framed yet: a title bar and a border, as window managers draw them.
        const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
        // A title bar of 24 and a border of 4 take 8 from the width and 32 from the height.
        frame = QSize(2 * border, title + 2 * border);
    }
    return screen->availableGeometry().size() - frame;
}

void keepWithinScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen || !window.isVisible())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const auto within = [](int at, int length, int first, int room) {
        // On an area of 1920 from 0, a window 400 wide at 1800 moves to 1520. The inner max keeps
        // the bounds in order for a window larger than the area, which then starts at the area's
        // edge.
        return std::clamp(at, first, std::max(first, first + room - length));
    };
    const QPoint place(within(frame.x(), frame.width(), area.x(), area.width()),
                       within(frame.y(), frame.height(), area.y(), area.height()));
    // QWidget::move places the frame's corner, so the frame's position is the one to compare.
    if (place != frame.topLeft())
        window.move(place);
}

} // namespace platform::ui
