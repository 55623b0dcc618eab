#pragma once
// The system's message numbers that the suite posts or handles itself.

#include "platform/WinTypes.h"

namespace platform {

inline constexpr UINT WM_NULL = 0;
inline constexpr UINT WM_QUIT = 18;
inline constexpr UINT WM_COMMAND = 273;
inline constexpr UINT WM_TIMER = 275;
// The first number of the private range.
inline constexpr UINT WM_USER = 0x400;

// What PeekMessage does with the message it finds.
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

} // namespace platform
