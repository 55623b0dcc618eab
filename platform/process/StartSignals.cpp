/*
 * Gives a started program an empty signal mask and default handling of SIGXFSZ, by spawn
 * attributes or directly in a forked child. Both ways take their set from signalsAtDefault, so a
 * signal added there reaches both.
 */
#include "platform/process/StartSignals.h"

#include <csignal>

namespace platform::process {
namespace {

sigset_t signalsAtDefault() {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    return defaults;
}

} // namespace

int setStartSignals(posix_spawnattr_t& attributes, short furtherFlags) {
    sigset_t none;
    sigemptyset(&none);
    const sigset_t defaults = signalsAtDefault();
    int result = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (result == 0)
        result = ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The mask and the default set take effect only with their flags. Setting flags replaces
    // earlier ones, so the caller's must be passed in here.
    if (result == 0)
        result = ::posix_spawnattr_setflags(
            &attributes, static_cast<short>(furtherFlags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    return result;
}

void takeStartSignals() {
    const sigset_t defaults = signalsAtDefault();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    // Signal numbers begin at 1; those outside the set keep their handling.
    for (int signal = 1; signal < NSIG; ++signal)
        if (sigismember(&defaults, signal) == 1)
            (void)::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
}

} // namespace platform::process
