#pragma once
// The catch-all around a window's message handlers: whatever a handler
// throws is logged at level 1 and the window carries on.

#include <functional>

// Logs "EXCEPTION: <handler>: <message>" for the suite's exceptions and
// "EXCEPTION: <handler>: Unexpected exception thrown" for any other.
void RunGuarded(const char* handlerName, const std::function<void()>& handler);
// The mouse-move handler logs in words of its own.
void RunGuardedMouseMove(const std::function<void()>& handler);
