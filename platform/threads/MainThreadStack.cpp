#include "platform/threads/MainThreadStack.h"

namespace platform {

void boundMainThreadStack() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY)
        return;
    limit.rlim_cur = kDefaultStackLimit;
    (void)::setrlimit(RLIMIT_STACK, &limit);
}

} // namespace platform
