#pragma once
// The order in which BackgroundThread looks at a message: device changes
// first in every state; during a pass-through only its end; with neither a
// device nor an interface, nothing but the thread's end; then the handlers.

#include "platform/WinTypes.h"

enum class MessageRoute {
    DeviceChange,            // handled first, whatever the state
    EndPassThrough,          // the end of the pass-through that runs
    DroppedInPassThrough,    // the port is lent: freed unused
    DroppedWithoutInterface, // freed unused and not counted
    Handler,                 // the message's own handler
};

struct RouteState {
    bool passThrough = false;
    bool noDevice = false; // connection type 0
    DWORD usbType = 0;
};

[[nodiscard]] MessageRoute RouteMessage(UINT message, const RouteState& state);
