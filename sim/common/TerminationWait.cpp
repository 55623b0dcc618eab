/*
 * Turns signals, a call to end() and the end of standard input into readable descriptors, so that
 * a single poll can wait for all of them.
 */
#include "sim/common/TerminationWait.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace sim {

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

TerminationWait::TerminationWait() {
    sigset_t set = terminationSignals();
    // Blocking comes first: an unblocked signal would take its default action and kill the process
    // instead of waiting in the descriptor.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_signals.reset(signalfd(-1, &set, SFD_CLOEXEC));
}

void TerminationWait::end() {
    m_ended.raise();
}

void TerminationWait::wait(bool endOnStdinEof) {
    std::array<pollfd, 3> fds{pollfd{m_signals.get(), POLLIN, 0}, pollfd{m_ended.fd(), POLLIN, 0},
                              pollfd{STDIN_FILENO, POLLIN, 0}};
    const nfds_t count = endOnStdinEof ? 3 : 2;
    for (;;) {
        if (poll(fds.data(), count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0 || fds[1].revents != 0)
            return;
        // A closed pipe also shows up here, and read then returns 0. Real input is thrown away so
        // that poll can sleep again.
        if (fds[2].revents != 0) {
            char discard[256];
            if (read(STDIN_FILENO, discard, sizeof discard) <= 0)
                return;
        }
    }
}

} // namespace sim
