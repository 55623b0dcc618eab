#pragma once
// The fault handler runs on a stack of the faulting thread's own, so that a
// thread that overflowed its stack can still tell its fault. Every thread
// started through pthread_create, by the program or by a library, is given
// one as it starts; the thread that installs the handler asks for its own.

// Gives the calling thread a fault stack for as long as it runs, unless it
// has one already (a sanitizer's, say). False when it has none.
[[nodiscard]] bool GiveThreadAFaultStack();
