/*
 * Switches each lock key to the opposite of its found state and back, and after each switch
 * compares the X server's indicator and then the pane's text with the wanted state. Requests go
 * over Qt's own X connection, and each switch ends with a round trip to the server, so the
 * indicator read next is already the new one. The pane is polled while a Qt event loop runs, since
 * the program under test shares this process.
 */
#include "tests/desktop/LockKeysOnScreen.h"

#include "platform/ui/LockKeyState.h"
#include "tests/desktop/WaitUntil.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
// The header names a member "explicit", which C++ reserves.
#define explicit explicit_member
#include <xcb/xkb.h>
#undef explicit

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace desktop_testing {
namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they need free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

struct LockKeyOnScreen {
    UINT indicatorId;
    const char* paneText;
    const char* indicatorName;
    // The key's symbol; 0 for Scroll Lock, whose key drives no indicator in
    // the server's default keymap: its indicator is set instead.
    xcb_keysym_t keysym;
};

constexpr LockKeyOnScreen kLockKeys[] = {
    {ID_INDICATOR_CAPS, "CAP", "Caps Lock", 0xffe5},
    {ID_INDICATOR_NUM, "NUM", "Num Lock", 0xff7f},
    {ID_INDICATOR_SCRL, "SCRL", "Scroll Lock", 0},
};

xcb_connection_t* display() {
    // Null without a QGuiApplication or on a platform other than X11. The connection stays Qt's
    // and must not be closed here.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits until the server has carried out every request sent before.
void sync(xcb_connection_t* connection) {
    // The server handles one connection's requests in order, so this reply comes only after the
    // earlier ones are done; waiting for it also flushes them.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_atom_t indicatorAtom(xcb_connection_t* connection, const char* name) {
    // The 0 has the server create an unknown atom, so a missing indicator shows up as not found in
    // indicatorOn.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The server's own indicator, asked on its own.
std::optional<bool> indicatorOn(xcb_connection_t* connection, const LockKeyOnScreen& key) {
    const Reply<xcb_xkb_get_named_indicator_reply_t> indicator(xcb_xkb_get_named_indicator_reply(
        connection,
        xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                    XCB_XKB_ID_DFLT_XI_ID, indicatorAtom(connection, key.indicatorName)),
        nullptr));
    // No answer is kept apart from an indicator that is off.
    if (!indicator || !indicator->found)
        return std::nullopt;
    return indicator->on != 0;
}

xcb_keycode_t keycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends count: keycodes 8 to 255 make 248, which still fits the uint8_t below.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    // The table is flat, with keysyms_per_keycode entries for each key: with 7 per key and a
    // lowest keycode of 8, index 406 is keycode 8 + 58 = 66.
    for (int index = 0; index < length; ++index)
        if (keysyms[index] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + index / mapping->keysyms_per_keycode);
    return 0;
}

// A press and a release of the key, as the keyboard gives them, or the
// indicator set for a key that drives none.
void turnOnScreen(xcb_connection_t* connection, const LockKeyOnScreen& key, bool on) {
    if (key.keysym == 0) {
        // The 1 after the atom asks for the state to be set; the zeros after the state leave the
        // indicator's map alone.
        xcb_xkb_set_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                    XCB_XKB_ID_DFLT_XI_ID, indicatorAtom(connection, key.indicatorName), 1,
                                    on ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    } else if (indicatorOn(connection, key) != on) {
        // A press toggles the lock, so it is sent only when the indicator differs; a key already
        // as wanted would be switched away.
        const xcb_keycode_t keycode = keycodeOf(connection, key.keysym);
        // This leaves only turnOnScreen; the caller then stops at its own check of the indicator.
        ASSERT_NE(keycode, 0) << key.indicatorName << " has no key";
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE})
            xcb_test_fake_input(connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    sync(connection);
}

// Waits on a real event loop, so that the windows get their idle time.
bool waitOnEventLoop(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    // With the loop as receiver, the shot is dropped when the loop goes out of scope early.
    QTimer::singleShot(kPatienceMilliseconds, &loop, &QEventLoop::quit);
    // A quit before exec has no effect, so a condition that already holds must skip the loop.
    if (!done())
        loop.exec();
    // Asked again, because the loop ends on success and on timeout alike.
    return done();
}

} // namespace

void expectLockPanesFollowTheKeys(const std::function<std::string(UINT indicatorId)>& paneText) {
    xcb_connection_t* connection = display();
    ASSERT_TRUE(connection) << "not on an X display";
    for (const LockKeyOnScreen& key : kLockKeys) {
        SCOPED_TRACE(key.indicatorName);
        const std::optional<bool> before = indicatorOn(connection, key);
        ASSERT_TRUE(before.has_value()) << "the display has no such indicator";
        // Also when a check below gives up half-way.
        const auto putBack = qScopeGuard([&] { turnOnScreen(connection, key, *before); });
        // The opposite comes first so that both steps are real changes: a key found off goes on,
        // then off.
        for (const bool on : {!*before, *before}) {
            turnOnScreen(connection, key, on);
            ASSERT_EQ(indicatorOn(connection, key), on) << "the display's indicator did not follow the key";
            const std::string shown = on ? key.paneText : "";
            EXPECT_TRUE(waitOnEventLoop([&] { return paneText(key.indicatorId) == shown; }))
                << "pane shows \"" << paneText(key.indicatorId) << "\" with the key " << (on ? "on" : "off");
        }
    }
}

} // namespace desktop_testing
