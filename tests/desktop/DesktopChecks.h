#pragma once
// What a user relies on in a window on the real X server: one window on the
// screen, every control inside it, and clicks and keys that arrive through
// the window system at the place the user sees.

#include <QString>
#include <QWidget>

#include <vector>

namespace desktop_testing {

// The windows that show on the screen.
[[nodiscard]] std::vector<QWidget*> shownWindows();

// The window once it is mapped and active; false when the manager never gave it the focus.
[[nodiscard]] bool waitUntilActive(QWidget& window);

// Fails the test unless the window is the only one shown, it carries the title,
// and every shown control of the part lies inside the window's client area.
void expectWholeWindow(QWidget& window, const QWidget& part, const QString& title);

// A left click on the control, given to the window the user sees there.
void clickOnScreen(QWidget& window, const QWidget& control);

// Keys typed while the window has the focus, delivered as the window system delivers them.
void typeOnScreen(QWidget& window, const QString& text);

} // namespace desktop_testing
