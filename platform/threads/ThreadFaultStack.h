#pragma once
// A fault handler runs on a stack of the faulting thread's own, so that a
// thread that overflowed its stack can still tell its fault. The suite's
// threads are given one as they start (StartThread.h), and the thread that
// installs a handler asks for its own. A library's own thread has none: its
// overflow ends the program by the system's default action.

namespace platform {

// Gives the calling thread a fault stack, with a page below it that nothing
// may touch, for as long as the thread runs, unless it has one already (a
// sanitizer's, say). False when it has none.
[[nodiscard]] bool giveThreadAFaultStack();

} // namespace platform
