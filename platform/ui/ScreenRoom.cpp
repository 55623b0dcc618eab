#include "platform/ui/ScreenRoom.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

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
        frame = QSize(2 * border, title + 2 * border);
    }
    return screen->availableGeometry().size() - frame;
}

} // namespace platform::ui
