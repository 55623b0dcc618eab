#pragma once
// What a user relies on in a window on the real X server: one window on the
// screen, every control inside it, and clicks and keys that arrive through
// the window system at the place the user sees.

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace desktop_testing {

// The windows that show on the screen; a splash screen stands beside them for
// its seconds, and a program's icon lives in the notification area.
[[nodiscard]] std::vector<QWidget*> shownWindows();

// The window once it is mapped and active; false when the manager never gave it the focus.
[[nodiscard]] bool waitUntilActive(QWidget& window);

// Once the window's pending layout has run and the X server holds the size
// the toolkit gave it then, as the window manager let it be.
[[nodiscard]] bool settles(QWidget& window);

// Fails the test unless the window is the only one shown, it carries the title,
// and every shown control of the part lies inside the window's client area.
void expectWholeWindow(QWidget& window, const QWidget& part, const QString& title);

// Fails the test unless the dialog is one window of its own, the only one
// shown beside its owner, with every shown control inside it.
void expectWholeDialog(QWidget& dialog, const QWidget& owner);

// Fails the test for each shown text of the part that its control cuts off
// at this display's font: labels, buttons, check boxes, radio buttons and
// group titles.
void expectWholeTexts(const QWidget& part);

// A left click on the control, given to the window the user sees there:
// at the point of the control given, else near its left edge (on a radio
// button's or a check box's mark, inside any other control).
void clickOnScreen(QWidget& window, const QWidget& control, std::optional<QPoint> at = std::nullopt);

// A press on the control at one point, the mouse moved with the button held
// and released at another, as a user drags a slider's thumb.
void dragOnScreen(QWidget& window, const QWidget& control, QPoint from, QPoint to);

// Keys typed while the window has the focus, delivered as the window system delivers them.
void typeOnScreen(QWidget& window, const QString& text);

// Fails the test unless neither Escape from the keyboard nor the frame's
// Close ends the box, shown and holding the focus: its hints offer no Close,
// and the box still shows once each has reached it.
void expectOnlyItsButtonsEnd(QWidget& box);

// Once the keys sent have moved it: whether the control holds the keyboard focus.
[[nodiscard]] bool focusReaches(const QWidget& control);

// When CORVANTIS_LIVE_PICTURES names a folder: the window as this display
// draws it, in a frame with its title, written there as <name>.png.
void savePicture(QWidget& window, const QString& name);

} // namespace desktop_testing
