#pragma once
// A fault handler runs on a stack of the faulting thread's own, so that a
// thread that overflowed its stack can still tell its fault. The suite's
// threads are given one as they start (StartThread.h), and the thread that
// installs a handler asks for its own. A library's own thread has none: its
// overflow ends the program by the system's default action.

#include <cstdint>

namespace platform {

// Gives the calling thread a fault stack, with a page below it that nothing
// may touch, for as long as the thread runs, unless it has one already (a
// sanitizer's, say). False when it has none.
[[nodiscard]] bool giveThreadAFaultStack();

// Whether the address lies in the guard region below the calling thread's
// own stack, where an overflow of that stack faults: the guard page of a
// thread, the gap the kernel keeps below the main thread's stack limit.
// Known for a thread that was given a fault stack; safe in a signal handler.
[[nodiscard]] bool isInStackGuard(std::uintptr_t address);

} // namespace platform
