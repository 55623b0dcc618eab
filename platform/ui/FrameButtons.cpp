#include "platform/ui/FrameButtons.h"

#include <QWidget>

namespace platform::ui {
namespace {

constexpr Qt::WindowFlags kButtonHints =
    Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

} // namespace

void setFrameButtons(QWidget& window, FrameButtons buttons) {
    // Without CustomizeWindowHint the toolkit gives the window manager its
    // own choice of buttons for the window's type, whatever the hints say.
    Qt::WindowFlags flags = (window.windowFlags() & ~kButtonHints) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowCloseButtonHint, buttons.close);
    flags.setFlag(Qt::WindowMinimizeButtonHint, buttons.minimise);
    flags.setFlag(Qt::WindowMaximizeButtonHint, buttons.maximise);
    window.setWindowFlags(flags);
}

FrameButtons frameButtons(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    return {flags.testFlag(Qt::WindowCloseButtonHint), flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint)};
}

} // namespace platform::ui
