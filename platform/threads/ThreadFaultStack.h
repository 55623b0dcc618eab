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

// Whether a fault is the overflow of the calling thread's own stack: its
// stack pointer has left that stack by no more than the stack's size,
// whatever the address; or the address lies just below the pointer, or
// between it and the top where nothing is mapped (a main thread's stack that
// could not grow), as a frame that ran out of stack touches it. A stray
// access below the stack with the pointer far above is no overflow, nor is
// any fault with the pointer far below. Known for a thread that was given a
// fault stack; safe in a signal handler.
[[nodiscard]] bool isStackOverflow(std::uintptr_t faultAddress, std::uintptr_t stackPointer,
                                   bool addressUnmapped);

} // namespace platform
