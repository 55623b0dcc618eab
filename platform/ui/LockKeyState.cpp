/*
 * Asks the X server for a lock key's state through the keyboard indicator of that name. A query
 * takes the application's X11 connection, then the indicator atoms, which are looked up on the
 * first query and reused, and then makes one round trip for the indicator itself. Whatever is
 * lacking on the way, be it the connection, the keyboard extension, the atom or the indicator,
 * ends in Unknown and not in Off.
 */
#include "platform/ui/LockKeyState.h"

#include "platform/ui/ApplicationObject.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// The header names a member "explicit", which C++ reserves.
#define explicit explicit_member
#include <xcb/xkb.h>
#undef explicit

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::ui {
namespace {

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;

// The names the keyboard description gives the lock keys' indicators, by LockKey.
constexpr std::array<const char*, 3> kIndicatorNames = {"Caps Lock", "Num Lock", "Scroll Lock"};

// Replies from xcb are allocated with malloc and belong to the caller, so they go back through
// free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// Looked up once per application: whether its connection can ask the
// keyboard extension, and the atoms of the indicators' names.
struct IndicatorNames {
    // Set even when the extension cannot be used, so that a failure is remembered and not asked
    // about again.
    bool lookedUp = false;
    bool usable = false;
    std::array<xcb_atom_t, kIndicatorNames.size()> atoms{};
};

// Null without a GUI application, and on platforms other than X11, which do not offer this
// interface.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool takeExtensionIntoUse(xcb_connection_t* connection) {
    // This reply belongs to xcb's own cache and must not be freed, unlike the one below.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!extension || !extension->present)
        return false;
    const Reply<xcb_xkb_use_extension_reply_t> used(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
    return used && used->supported;
}

const IndicatorNames* indicatorNames(xcb_connection_t* connection) {
    auto* holder = applicationHolder<IndicatorNames>("lockKeyIndicatorNames");
    if (!holder)
        return nullptr;
    IndicatorNames& names = holder->value;
    if (!names.lookedUp) {
        names = IndicatorNames{true, takeExtensionIntoUse(connection), {}};
        for (std::size_t key = 0; names.usable && key < kIndicatorNames.size(); ++key) {
            const char* name = kIndicatorNames[key];
            // Only a name the server knows: any other names no indicator.
            const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr));
            // A failed request counts as an unknown name: that key alone stays without an atom.
            names.atoms[key] = atom ? atom->atom : kNoAtom;
        }
    }
    return names.usable ? &names : nullptr;
}

} // namespace

LockState lockKeyState(LockKey key) {
    xcb_connection_t* connection = x11Connection();
    const IndicatorNames* names = connection ? indicatorNames(connection) : nullptr;
    // The key serves as the index, so LockKey and kIndicatorNames must keep the same order: Num is
    // 1, as is "Num Lock".
    const xcb_atom_t atom = names ? names->atoms[static_cast<std::size_t>(key)] : kNoAtom;
    if (atom == kNoAtom)
        return LockState::Unknown;
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_xkb_get_named_indicator_reply_t> indicator(xcb_xkb_get_named_indicator_reply(
        connection,
        xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                    XCB_XKB_ID_DFLT_XI_ID, atom),
        &error));
    // An error comes as a block of its own for the caller to free; on success the pointer is still
    // null, which free accepts.
    std::free(error);
    if (!indicator || !indicator->found)
        return LockState::Unknown;
    return indicator->on ? LockState::On : LockState::Off;
}

std::optional<LockKey> lockKeyOfIndicator(UINT paneId) {
    switch (paneId) {
    case ID_INDICATOR_CAPS:
        return LockKey::Caps;
    case ID_INDICATOR_NUM:
        return LockKey::Num;
    case ID_INDICATOR_SCRL:
        return LockKey::Scroll;
    default:
        return std::nullopt;
    }
}

} // namespace platform::ui
