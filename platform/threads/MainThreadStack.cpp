#include "platform/threads/MainThreadStack.h"

#include <pthread.h>

namespace platform {
namespace {

// The C library sized its threads' stacks by the limit the program started
// under; under none it took a fixed 2 MiB, a quarter of what the default
// limit gives.
void giveThreadsTheDefaultStack() {
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) != 0)
        return;
    if (::pthread_attr_setstacksize(&attributes, kDefaultStackLimit) == 0)
        (void)::pthread_setattr_default_np(&attributes);
    (void)::pthread_attr_destroy(&attributes);
}

} // namespace

void boundMainThreadStack() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY)
        return;
    limit.rlim_cur = kDefaultStackLimit;
    (void)::setrlimit(RLIMIT_STACK, &limit);
    giveThreadsTheDefaultStack();
}

} // namespace platform
