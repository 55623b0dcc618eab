#pragma once
// How large a top-level window may be: its screen's work area less the frame
// the window manager draws around it; and where it stays when it grows.

#include <QSize>

class QWidget;

namespace platform::ui {

// The client size that fits on the window's screen.
[[nodiscard]] QSize screenRoomFor(const QWidget& window);

// Moves a shown window that has grown over the edge of its screen's work
// area back within it, as far as the window fits.
void keepWithinScreen(QWidget& window);

} // namespace platform::ui
