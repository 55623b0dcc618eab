#pragma once
// How large a top-level window may be: its screen's work area less the frame
// the window manager draws around it.

#include <QSize>

class QWidget;

namespace platform::ui {

// The client size that fits on the window's screen.
[[nodiscard]] QSize screenRoomFor(const QWidget& window);

} // namespace platform::ui
