#pragma once
// Input as the X server itself delivers it (XTEST): a click or a key reaches
// whatever window the user sees at that place or holds the keyboard, also a
// window of another program such as the notification area's panel. Places are
// the toolkit's, scaled as its windows are.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <initializer_list>
#include <optional>
#include <vector>

namespace desktop_testing {

// Moves the pointer to the point of the screen.
void movePointer(QPoint point);
// Moves the pointer to the point of the screen and clicks there.
void clickScreenAt(QPoint point, Qt::MouseButton button = Qt::LeftButton);
// Moves the pointer to the point of the screen and turns the wheel there by
// the notches: towards the user (the view scrolls down) when positive.
void turnWheel(QPoint point, int notches);
// A key of the keyboard by its X name ("Return", "Escape", "e"), pressed and
// released, while the held key ("Shift_L") is down when one is given.
void pressKey(const char* name, const char* held = nullptr);
// The same while each of the held keys is down ({"Control_L", "Shift_L"}).
void pressKey(const char* name, std::initializer_list<const char*> held);

// Where the notification area shows the program's icon; none while no icon is shown.
[[nodiscard]] std::optional<QRect> notificationIconOnScreen();

// A window that the window manager shows: its X window and its title.
struct ManagedWindow {
    unsigned long id = 0;
    QString title;
    // A modal dialog or box, which holds its program's other windows.
    bool modal = false;
};
// The windows that the manager shows, of any program, from the bottom of its stack to the top.
[[nodiscard]] std::vector<ManagedWindow> shownWindowsBottomToTop();

// The window manager's frame around the window: left, right, top (its title bar) and bottom.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};
[[nodiscard]] std::optional<FrameExtents> frameExtents(const QWidget& window);
// The window's size as the X server holds it now, in the toolkit's scaled pixels.
[[nodiscard]] std::optional<QSize> sizeOnServer(const QWidget& window);
// The window with its frame on the screen, as the window manager tells it
// now; the toolkit's own frame geometry is a copy that it may not update.
[[nodiscard]] std::optional<QRect> frameOnScreen(const QWidget& window);

// The title-bar buttons that the window's hints offer the window manager
// (the Motif window manager hints, which every manager reads): a window
// without hints of its functions leaves it every button.
struct TitleBarButtons {
    bool close = false;
    bool minimise = false;
    bool maximise = false;
    bool operator==(const TitleBarButtons&) const = default;
};
[[nodiscard]] std::optional<TitleBarButtons> hintedTitleBarButtons(const QWidget& window);

// Asks the window manager to close the window, as its frame's Close does:
// the manager then asks the window, whatever the window's hints offer.
void closeFromFrame(const QWidget& window);

// Fails the test unless the frame's title bar holds the window's whole title
// in the manager's bold title face, beside the window's icon and three buttons.
void expectWholeFrameTitle(const QWidget& window);

} // namespace desktop_testing
