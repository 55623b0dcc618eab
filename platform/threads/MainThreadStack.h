#pragma once
// A main thread's stack grows as far as the soft stack limit lets it, read
// by the kernel as the stack grows. Without a limit (ulimit -s unlimited) a
// runaway recursion takes all the memory there is before anything tells it.

#include <sys/resource.h>

namespace platform {

// The stack limit Linux gives a program by default.
inline constexpr rlim_t kDefaultStackLimit = rlim_t{8} << 20;

// Where the soft stack limit is unlimited, makes it the default, so that the
// main thread's overflow is a fault like any other, and gives the threads the
// program starts the stack they get under the default limit. Called first
// thing in a program, before its stack has grown, before its fault stack is
// given and before it starts a thread.
void boundMainThreadStack();

} // namespace platform
