#include "sim/device/PseudoTerminal.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>

namespace sim {

namespace {

std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

std::optional<PseudoTerminal> PseudoTerminal::open(std::string& error) {
    platform::UniqueFd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master) {
        error = failure("posix_openpt");
        return std::nullopt;
    }
    std::array<char, 128> name{};
    if (grantpt(master.get()) != 0 || unlockpt(master.get()) != 0 ||
        ptsname_r(master.get(), name.data(), name.size()) != 0) {
        error = failure("pseudo-terminal set-up");
        return std::nullopt;
    }
    // The master's terminal settings are the slave's: raw, so that no byte
    // of the protocol is taken for a line-editing or signal character.
    termios settings{};
    if (tcgetattr(master.get(), &settings) != 0) {
        error = failure("tcgetattr");
        return std::nullopt;
    }
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(master.get(), TCSANOW, &settings) != 0) {
        error = failure("tcsetattr");
        return std::nullopt;
    }
    const int flags = fcntl(master.get(), F_GETFL);
    if (flags < 0 || fcntl(master.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        error = failure("fcntl");
        return std::nullopt;
    }
    PseudoTerminal terminal(std::move(master), name.data());
    // Until the slave has been open once, the master cannot tell whether
    // anybody holds it; one open and close puts it in the hung-up state.
    terminal.discardUnread();
    return terminal;
}

bool PseudoTerminal::slaveOpen() const {
    pollfd probe{m_master.get(), POLLOUT, 0};
    if (poll(&probe, 1, 0) < 0)
        return false;
    return (probe.revents & POLLHUP) == 0;
}

void PseudoTerminal::discardUnread() const {
    platform::UniqueFd slave(::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (slave)
        tcflush(slave.get(), TCIFLUSH);
}

} // namespace sim
