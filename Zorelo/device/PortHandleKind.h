#pragma once
// A port handle says which kind of port it is, so that an operation handed
// another kind's handle refuses it instead of misreading it. A serial port's
// handle is the address of its port object, whose low bit is clear; a
// socket's is its descriptor shifted up with the low bit set.

#include "platform/WinTypes.h"

#include <cstdint>

enum class PortKind { none, serial, socket };

inline constexpr std::uintptr_t kSocketHandleTag = 1;

[[nodiscard]] inline PortKind PortKindOf(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return PortKind::none;
    return (reinterpret_cast<std::uintptr_t>(handle) & kSocketHandleTag) != 0 ? PortKind::socket
                                                                              : PortKind::serial;
}

// A handle as the logs show it (its low 32 bits).
[[nodiscard]] inline unsigned HandleLogValue(HANDLE handle) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(handle));
}
