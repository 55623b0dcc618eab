#include "platform/process/StartSignals.h"

#include <csignal>

namespace platform::process {

int setStartSignals(posix_spawnattr_t& attributes, short furtherFlags) {
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    int result = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (result == 0)
        result = ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (result == 0)
        result = ::posix_spawnattr_setflags(
            &attributes, static_cast<short>(furtherFlags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    return result;
}

} // namespace platform::process
