#pragma once
// Every thread of the suite starts here, so that it has its fault stack
// before it runs anything of its own (ThreadFaultStack.h).

#include "platform/threads/ThreadFaultStack.h"

#include <thread>
#include <utility>

namespace platform {

// Starts a thread that runs the body; throws std::system_error, as
// std::thread does, when no thread can be made.
template <typename Body> [[nodiscard]] std::thread startThread(Body body) {
    return std::thread([body = std::move(body)]() mutable {
        // A thread without one runs on: only its own overflow would go untold.
        (void)giveThreadAFaultStack();
        body();
    });
}

} // namespace platform
