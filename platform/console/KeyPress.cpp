/*
 * Waits for one byte from a descriptor, holding a terminal in single-key mode only while the wait
 * lasts.
 */
#include "platform/console/KeyPress.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace platform::console {
namespace {

// Puts a terminal into single-key mode for its lifetime, then back as it was.
class SingleKeyMode {
public:
    explicit SingleKeyMode(int fd) : m_fd(fd) {
        // For a pipe or file m_active stays false, so the destructor has nothing to restore.
        if (::isatty(fd) != 1 || ::tcgetattr(fd, &m_saved) != 0)
            return;
        termios raw = m_saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // At least one byte and no timer: read blocks until a key comes.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        m_active = ::tcsetattr(fd, TCSANOW, &raw) == 0;
    }
    ~SingleKeyMode() {
        if (m_active)
            ::tcsetattr(m_fd, TCSANOW, &m_saved);
    }
    SingleKeyMode(const SingleKeyMode&) = delete;
    SingleKeyMode& operator=(const SingleKeyMode&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

} // namespace

bool waitForKeyPress(int fd) {
    const SingleKeyMode mode(fd);
    char key = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &key, 1);
        // A signal that interrupts the read is not the end of input, so the wait goes on.
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1;
    }
}

} // namespace platform::console
