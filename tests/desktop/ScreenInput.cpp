/*
 * Drives and inspects an X server for desktop tests. Pointer, wheel and key helpers send XTEST
 * events and end in deliver, so a helper returns only after the server has taken its events and
 * the toolkit has had time to react. The reading helpers ask the server for window properties,
 * sizes and places, and answer with an empty optional or list when it can't be reached. Each call
 * opens a connection of its own and closes it on return, so no state is kept between calls.
 * Toolkit coordinates are scaled on the way in and out.
 */
#include "tests/desktop/ScreenInput.h"

#include "tests/desktop/WaitUntil.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace desktop_testing {
namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed openDisplay never reaches
// XCloseDisplay.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// A connection of its own: the toolkit's stays untouched.
DisplayHandle openDisplay() {
    return DisplayHandle(XOpenDisplay(nullptr));
}

// A window's property of 32-bit items, up to length of them: empty where the
// window has none; nothing where the display or the property's name is not had.
std::optional<std::vector<unsigned long>> windowProperty(const QWidget& window, const char* name, long length,
                                                         Atom type) {
    const DisplayHandle display = openDisplay();
    if (!display)
        return std::nullopt;
    // False creates the name if the server doesn't know it yet, so a property nobody has ever set
    // reads as empty, not as a failure.
    const Atom property = XInternAtom(display.get(), name, False);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.get(), static_cast<Window>(window.winId()), property, 0, length, False,
                           type, &actualType, &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::vector<unsigned long> values;
    if (data && format == 32) {
        // Xlib hands over 32-bit items as an array of C longs, 8 bytes each on 64-bit Linux.
        // Reading them as 32-bit integers would give wrong values.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

// The events reach the server before the toolkit looks for them.
void deliver(Display* display) {
    XSync(display, False);
    // qWait runs the event loop, so the toolkit's handlers work through the input before the
    // helper returns. An effect that may take longer than 100 ms needs a wait in the caller.
    QTest::qWait(100);
}

// X numbers the buttons 1 left, 2 middle, 3 right, while Qt's values are bit flags and can't be
// passed on as they are. Any other Qt button is sent as the left one.
unsigned buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return 3;
    case Qt::MiddleButton:
        return 2;
    default:
        return 1;
    }
}

// The frame title's face: the window manager's default, 8 points bold at the server's 96 dots per inch.
constexpr int kTitlePixels = 11;
// Beside the title: the window's icon and the minimise, maximise and close buttons.
constexpr int kTitleButtons = 4;

// The server counts device pixels; the toolkit's places are scaled by this.
qreal pixelsPerPoint() {
    return QApplication::primaryScreen() ? QApplication::primaryScreen()->devicePixelRatio() : 1.0;
}

} // namespace

void movePointer(QPoint point) {
    const DisplayHandle display = openDisplay();
    ASSERT_TRUE(display) << "no X display";
    // Scaled first and rounded last: at a ratio of 1.5 the point (101, 33) becomes (151.5, 49.5)
    // and then pixel (152, 50).
    const QPoint pixel = (QPointF(point) * pixelsPerPoint()).toPoint();
    // Screen -1 means the one the pointer is on. The last argument of the XTEST calls is a delay
    // in milliseconds; CurrentTime is 0, so the event comes at once.
    XTestFakeMotionEvent(display.get(), -1, pixel.x(), pixel.y(), CurrentTime);
    deliver(display.get());
}

void clickScreenAt(QPoint point, Qt::MouseButton button) {
    // Sent over another connection, but synced before it returns, so the pointer is in place when
    // the button goes down.
    movePointer(point);
    const DisplayHandle display = openDisplay();
    ASSERT_TRUE(display) << "no X display";
    XTestFakeButtonEvent(display.get(), buttonNumber(button), True, CurrentTime);
    XTestFakeButtonEvent(display.get(), buttonNumber(button), False, CurrentTime);
    deliver(display.get());
}

void turnWheel(QPoint point, int notches) {
    movePointer(point);
    const DisplayHandle display = openDisplay();
    ASSERT_TRUE(display) << "no X display";
    // The server's buttons 4 and 5 are the wheel's notches away from the user and towards.
    const unsigned button = notches < 0 ? 4 : 5;
    // X has no wheel event: a notch is one press and release of the wheel's button. With -2,
    // button 4 is clicked twice; with 0 only the pointer moves.
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        XTestFakeButtonEvent(display.get(), button, True, CurrentTime);
        XTestFakeButtonEvent(display.get(), button, False, CurrentTime);
    }
    deliver(display.get());
}

void pressKey(const char* name, const char* held) {
    // In overload choice a braced {held} prefers the initializer_list version, so this doesn't
    // call itself.
    if (held)
        pressKey(name, {held});
    else
        pressKey(name, std::initializer_list<const char*>{});
}

void pressKey(const char* name, std::initializer_list<const char*> held) {
    const DisplayHandle display = openDisplay();
    ASSERT_TRUE(display) << "no X display";
    const auto codeOf = [&](const char* key) {
        // Zero stands for an unknown name as well as for a key the keyboard lacks. The code names
        // a key, not a character: a capital letter still needs Shift_L among the held keys.
        return XKeysymToKeycode(display.get(), XStringToKeysym(key));
    };
    const KeyCode code = codeOf(name);
    ASSERT_NE(code, 0) << name;
    std::vector<KeyCode> heldCodes;
    // All codes are looked up before the first press, because a failed ASSERT returns at once and
    // would otherwise leave a held key down on the server for later tests.
    for (const char* key : held) {
        heldCodes.push_back(codeOf(key));
        ASSERT_NE(heldCodes.back(), 0) << key;
    }
    for (const KeyCode heldCode : heldCodes)
        XTestFakeKeyEvent(display.get(), heldCode, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), code, False, CurrentTime);
    // Released in reverse, as a hand would: Control_L, Shift_L, key down and up, Shift_L,
    // Control_L.
    for (auto heldCode = heldCodes.rbegin(); heldCode != heldCodes.rend(); ++heldCode)
        XTestFakeKeyEvent(display.get(), *heldCode, False, CurrentTime);
    deliver(display.get());
}

std::optional<QRect> notificationIconOnScreen() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        // Qt's tray icon window is a private class, so it can only be told by its class name.
        if (!widget->isVisible() || qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") != 0)
            continue;
        // The panel took the icon's window in: only the server knows where it is.
        const DisplayHandle display = openDisplay();
        if (!display)
            return std::nullopt;
        int x = 0;
        int y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(display.get(), static_cast<Window>(widget->winId()),
                                   DefaultRootWindow(display.get()), 0, 0, &x, &y, &child))
            return std::nullopt;
        // Only the place comes from the server and needs scaling; the widget's size is already the
        // toolkit's. At a ratio of 2, server place (3000, 20) becomes (1500, 10).
        return QRect((QPointF(x, y) / pixelsPerPoint()).toPoint(), widget->size());
    }
    return std::nullopt;
}

std::vector<ManagedWindow> shownWindowsBottomToTop() {
    std::vector<ManagedWindow> shown;
    const DisplayHandle display = openDisplay();
    if (!display)
        return shown;
    // True asks for existing names only: None means that no client has ever used the name, so
    // there is no list to read. The two state names below are created instead, as their absence
    // only means that no window is modal.
    const Atom stacking = XInternAtom(display.get(), "_NET_CLIENT_LIST_STACKING", True);
    const Atom name = XInternAtom(display.get(), "_NET_WM_NAME", True);
    const Atom utf8 = XInternAtom(display.get(), "UTF8_STRING", True);
    const Atom state = XInternAtom(display.get(), "_NET_WM_STATE", False);
    const Atom modal = XInternAtom(display.get(), "_NET_WM_STATE_MODAL", False);
    if (stacking == None || name == None || utf8 == None)
        return shown;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), stacking, 0, 1024, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) != Success ||
        !data)
        return shown;
    const auto* windows = reinterpret_cast<const Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        // A listed window may be minimised or otherwise unmapped. IsViewable asks that the window
        // and all its ancestors are mapped.
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display.get(), windows[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        ManagedWindow window{windows[i], {}, false};
        unsigned char* states = nullptr;
        unsigned long stateCount = 0;
        // Type, format and after are reused here, but the item count has its own variable, since
        // count still bounds the loop.
        if (XGetWindowProperty(display.get(), windows[i], state, 0, 32, False, XA_ATOM, &type, &format,
                               &stateCount, &after, &states) == Success &&
            states) {
            const auto* atoms = reinterpret_cast<const Atom*>(states);
            window.modal = std::find(atoms, atoms + stateCount, modal) != atoms + stateCount;
            XFree(states);
        }
        unsigned char* title = nullptr;
        unsigned long length = 0;
        // The length is in 4-byte units, so at most 1024 bytes of the title are read.
        if (XGetWindowProperty(display.get(), windows[i], name, 0, 256, False, utf8, &type, &format, &length,
                               &after, &title) == Success &&
            title) {
            window.title = QString::fromUtf8(reinterpret_cast<const char*>(title), static_cast<int>(length));
            XFree(title);
        }
        shown.push_back(window);
    }
    XFree(data);
    return shown;
}

std::optional<FrameExtents> frameExtents(const QWidget& window) {
    const std::optional<std::vector<unsigned long>> values =
        windowProperty(window, "_NET_FRAME_EXTENTS", 4, XA_CARDINAL);
    // A window without the property gives an empty list and so no extents, which lets a caller ask
    // again until the manager has set them.
    if (!values || values->size() != 4)
        return std::nullopt;
    return FrameExtents{static_cast<int>((*values)[0]), static_cast<int>((*values)[1]),
                        static_cast<int>((*values)[2]), static_cast<int>((*values)[3])};
}

std::optional<TitleBarButtons> hintedTitleBarButtons(const QWidget& window) {
    // The hints' layout: flags, functions, decorations, input mode, status.
    constexpr unsigned long kFunctionsGiven = 1UL << 0;
    constexpr unsigned long kAllBut = 1UL << 0; // the functions named are the ones left out
    constexpr unsigned long kMinimise = 1UL << 3;
    constexpr unsigned long kMaximise = 1UL << 4;
    constexpr unsigned long kClose = 1UL << 5;
    const std::optional<std::vector<unsigned long>> values =
        windowProperty(window, "_MOTIF_WM_HINTS", 5, AnyPropertyType);
    if (!values)
        return std::nullopt;
    // A window without the hints leaves every function to the window manager.
    unsigned long functions = kAllBut;
    // Without the flag the functions item has no meaning, and a short property may not hold it at
    // all; either way kAllBut alone stays, which leaves nothing out.
    if (values->size() >= 2 && ((*values)[0] & kFunctionsGiven))
        functions = (*values)[1];
    const auto offered = [functions](unsigned long function) {
        // The lowest bit turns the list round. Functions 9 (1 + 8) offer all but minimise; 40 (8 +
        // 32) offer just minimise and close; 0 offers none.
        return (functions & kAllBut) ? !(functions & function) : (functions & function) != 0;
    };
    return TitleBarButtons{offered(kClose), offered(kMinimise), offered(kMaximise)};
}

void closeFromFrame(const QWidget& window) {
    const DisplayHandle display = openDisplay();
    ASSERT_TRUE(display) << "no X display";
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = static_cast<Window>(window.winId());
    request.xclient.message_type = XInternAtom(display.get(), "_NET_CLOSE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = 2; // asked by the user, not by the program
    const Window root = DefaultRootWindow(display.get());
    // The request goes to the root window, where the manager listens with these masks; the window
    // to close is named inside the event. The window may still be open afterwards, as it decides
    // for itself.
    XSendEvent(display.get(), root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    deliver(display.get());
}

std::optional<QSize> sizeOnServer(const QWidget& window) {
    const DisplayHandle display = openDisplay();
    if (!display)
        return std::nullopt;
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(display.get(), static_cast<Window>(window.winId()), &root, &x, &y, &width, &height,
                      &border, &depth))
        return std::nullopt;
    // Rounded to the nearest: 301 pixels at a ratio of 1.5 give 201.
    const auto scaled = [&](unsigned pixels) { return qRound(pixels / window.devicePixelRatioF()); };
    return QSize(scaled(width), scaled(height));
}

std::optional<QRect> frameOnScreen(const QWidget& window) {
    const std::optional<FrameExtents> extents = frameExtents(window);
    if (!extents)
        return std::nullopt;
    // The manager counts the screen's pixels, the toolkit its own, scaled ones.
    const auto scaled = [&](int pixels) { return qRound(pixels / window.devicePixelRatioF()); };
    // QMargins takes left, top, right, bottom, unlike the property's left, right, top, bottom. At
    // a ratio of 2, extents of 2, 2, 40 and 2 around a 400 by 300 window at (100, 100) give 402 by
    // 321 at (99, 80).
    return window.geometry().marginsAdded(QMargins(scaled(extents->left), scaled(extents->top),
                                                   scaled(extents->right), scaled(extents->bottom)));
}

void expectWholeFrameTitle(const QWidget& window) {
    std::optional<FrameExtents> extents;
    // The condition also stores what it read, so the sums below use the extents that ended the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return (extents = frameExtents(window)) && extents->top > 0; }))
        << "no frame around \"" << window.windowTitle().toStdString() << "\"";
    QFont face(QStringLiteral("Sans"));
    // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11. Setting pixels
    // keeps the toolkit's own resolution out of it.
    face.setPixelSize(kTitlePixels);
    face.setBold(true);
    const int title = QFontMetrics(face).horizontalAdvance(window.windowTitle());
    const int frame = window.width() + extents->left + extents->right;
    // Each button is about as wide as the title bar is high.
    const int room = frame - kTitleButtons * extents->top;
    // A window 300 wide with borders of 1 and a top of 24 has a frame of 302 and room for 302 - 4
    // * 24 = 206, so a title of 206 still passes.
    EXPECT_GE(room, title) << "\"" << window.windowTitle().toStdString() << "\": a frame of " << frame
                           << " leaves " << room << " for a title of " << title;
}

} // namespace desktop_testing
