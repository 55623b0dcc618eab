#pragma once
// Whether a lock key of the keyboard is on, as the keyboard's indicators show
// it. Only an X11 display tells a program; elsewhere (Wayland, offscreen) the
// state is unknown. GUI thread only.

#include "platform/WinTypes.h"

#include <optional>

// The status bar panes that show the lock keys.
inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;

namespace platform::ui {

enum class LockKey { Caps, Num, Scroll };
enum class LockState { Unknown, Off, On };

[[nodiscard]] LockState lockKeyState(LockKey key);

// The key whose state the indicator pane shows; none for any other pane.
[[nodiscard]] std::optional<LockKey> lockKeyOfIndicator(UINT paneId);

} // namespace platform::ui
