/*
 * Opens a terminal device exclusively and then configures, reads, writes, drains, purges and
 * closes it through one owned descriptor, reporting failures as Win32 numbers. open hands out an
 * object only once the port is locked and its descriptor blocks again; configure has to follow
 * before the line has a known format. Reads and writes do their waiting in poll, through waitUntil
 * and a steady-clock deadline taken from the time-outs. Closing empties the descriptor, and that
 * emptiness is what the other port operations test first.
 */
#include "platform/serial/SerialPort.h"

#include "platform/errors/Win32Errors.h"
#include "platform/serial/SerialControl.h"
#include "platform/serial/SerialLine.h"
#include "platform/serial/SerialRate.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace platform::serial {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A port somebody else holds is "in use" as Windows says it: access denied.
DWORD openError(int err) {
    // EBUSY comes from opening a terminal in exclusive mode, EWOULDBLOCK from flock when another
    // holder has the lock.
    return err == EBUSY || err == EWOULDBLOCK ? DWORD{ERROR_ACCESS_DENIED} : errorFromErrno(err);
}

// Returns 0 or the errno, leaving the other status flags as they were.
int clearNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return errno;
    return 0;
}

// Waits until the descriptor is ready for `events` or the deadline passes;
// revents is 0 on time-out.
DWORD waitUntil(int fd, short events, SteadyClock::time_point deadline, short& revents) {
    for (;;) {
        // Worked out anew on each pass, so an interrupted poll does not lengthen the wait.
        // Rounding up turns 0.4 ms left into a 1 ms wait; rounding down would give 0 and end the
        // wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        pollfd entry{fd, events, 0};
        // A deadline already past is clamped to 0, which still checks the descriptor once. A
        // negative value would make poll wait for ever.
        const int result =
            poll(&entry, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return errorFromErrno(errno);
        // May hold POLLHUP or POLLERR as well, which poll reports without being asked; the caller
        // must not take a nonzero value for `events` alone.
        revents = result == 0 ? 0 : entry.revents;
        return (revents & POLLNVAL) ? DWORD{ERROR_INVALID_HANDLE} : DWORD{ERROR_SUCCESS};
    }
}

// A write must not wait in the driver past its own time-out, so it runs
// non-blocking and waits in poll instead; the descriptor stays blocking otherwise.
class NonBlockingScope {
public:
    explicit NonBlockingScope(int fd) : m_fd(fd), m_flags(fcntl(fd, F_GETFL)) {
        // Keeps the errno for error(), which the caller must check before relying on the mode.
        m_error = m_flags < 0 || fcntl(fd, F_SETFL, m_flags | O_NONBLOCK) != 0 ? errno : 0;
    }
    // Puts back the flags saved at construction, but only if the constructor managed to change
    // them.
    ~NonBlockingScope() {
        if (m_error == 0)
            (void)fcntl(m_fd, F_SETFL, m_flags);
    }
    NonBlockingScope(const NonBlockingScope&) = delete;
    NonBlockingScope& operator=(const NonBlockingScope&) = delete;
    [[nodiscard]] int error() const { return m_error; }

private:
    int m_fd;
    int m_flags;
    int m_error = 0;
};

// Indexed by the value of PurgeQueue, so the order must match that enum: both is 2 and picks
// TCIOFLUSH.
constexpr int kQueueSelectors[] = {TCIFLUSH, TCOFLUSH, TCIOFLUSH};

} // namespace

std::unique_ptr<SerialPort> SerialPort::open(const std::string& path, DWORD& error) {
    // Non-blocking, so that opening does not wait for a carrier.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) {
        error = openError(errno);
        return nullptr;
    }
    // An ordinary file or another kind of device opens without complaint, so it is turned away
    // here, before any terminal request is made on it.
    if (!isatty(fd.get())) {
        error = ERROR_NOT_SUPPORTED;
        return nullptr;
    }
    if (const int err = takeExclusiveUse(fd.get()); err != 0) {
        error = openError(err);
        return nullptr;
    }
    if (const int err = clearNonBlocking(fd.get()); err != 0) {
        // Undone by hand, because no SerialPort exists yet whose destructor would do it.
        releaseExclusiveUse(fd.get());
        error = errorFromErrno(err);
        return nullptr;
    }
    error = ERROR_SUCCESS;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<SerialPort>(new SerialPort(path, std::move(fd)));
}

// After close the descriptor is empty and there is nothing left to release.
SerialPort::~SerialPort() {
    if (m_fd)
        releaseExclusiveUse(m_fd.get());
}

DWORD SerialPort::configure(const SerialSettings& settings) {
    if (!m_fd)
        return ERROR_INVALID_HANDLE;
    if (settings.baudRate == 0)
        return ERROR_INVALID_PARAMETER;
    // Starts from the port's present settings, because FlowControl::asReported keeps the
    // flow-control flags found in them.
    termios tio{};
    if (tcgetattr(m_fd.get(), &tio) != 0)
        return errorFromErrno(errno);
    if (const DWORD error = applyLineSettings(settings, tio); error != ERROR_SUCCESS)
        return error;
    // The first step that changes the port; a bad code or a zero rate has been refused by now.
    // TCSANOW applies the change without waiting for pending output.
    if (tcsetattr(m_fd.get(), TCSANOW, &tio) != 0)
        return errorFromErrno(errno);
    // After tcsetattr, which knows only the B constants.
    if (const int err = setLineRate(m_fd.get(), settings.baudRate); err != 0)
        return errorFromErrno(err);
    for (const auto& [line, action] :
         {std::pair{TIOCM_DTR, settings.dtr}, std::pair{TIOCM_RTS, settings.rts}})
        if (const int err = applyModemLine(m_fd.get(), line, action); err != 0)
            return errorFromErrno(err);
    // Returns nothing to check: a driver that refuses still leaves a usable port.
    requestLowLatency(m_fd.get());
    return ERROR_SUCCESS;
}

DWORD SerialPort::setBaudRate(DWORD rate) {
    if (!m_fd)
        return ERROR_INVALID_HANDLE;
    if (rate == 0)
        return ERROR_INVALID_PARAMETER;
    const int err = setLineRate(m_fd.get(), rate);
    return err == 0 ? DWORD{ERROR_SUCCESS} : errorFromErrno(err);
}

DWORD SerialPort::baudRate(DWORD& rate) const {
    if (!m_fd)
        return ERROR_INVALID_HANDLE;
    const int err = lineRate(m_fd.get(), rate);
    return err == 0 ? DWORD{ERROR_SUCCESS} : errorFromErrno(err);
}

// Waits for the first bytes, then makes one successful read and returns what it gave. With 5 bytes
// waiting and a count of 64, the result is 5 bytes at once.
IoResult SerialPort::read(BYTE* buffer, DWORD count) {
    if (!m_fd)
        return {0, ERROR_INVALID_HANDLE};
    // Answered before the wait, which could otherwise last the whole read time-out for nothing.
    if (count == 0)
        return {};
    short revents = 0;
    if (const DWORD error = waitUntil(m_fd.get(), POLLIN, SteadyClock::now() + m_timeouts.read, revents))
        return {0, error};
    if (revents == 0)
        return {};
    for (;;) {
        const ssize_t n = ::read(m_fd.get(), buffer, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {0, errorFromErrno(errno)};
        // Nothing to read although poll said so: the line was hung up.
        if (n == 0 && (revents & POLLHUP))
            return {0, ERROR_DEVICE_NOT_CONNECTED};
        // Zero bytes without POLLHUP counts as silence, not as an error: with VMIN and VTIME at 0
        // the driver returns 0 when its queue is empty.
        return {static_cast<DWORD>(n), ERROR_SUCCESS};
    }
}

// Alternates between waiting for room and writing what fits, until all is written, time runs out
// or an error occurs. Errors also carry the number of bytes already accepted.
IoResult SerialPort::write(const BYTE* buffer, DWORD count) {
    if (!m_fd)
        return {0, ERROR_INVALID_HANDLE};
    const NonBlockingScope nonBlocking(m_fd.get());
    if (nonBlocking.error() != 0)
        return {0, errorFromErrno(nonBlocking.error())};
    // One deadline for the whole call: with 1500 ms allowed, 1000 ms spent on the first part
    // leaves 500 ms for the rest.
    const auto deadline = SteadyClock::now() + m_timeouts.write;
    DWORD written = 0;
    while (written < count) {
        short revents = 0;
        if (const DWORD error = waitUntil(m_fd.get(), POLLOUT, deadline, revents))
            return {written, error};
        // Time is up; the short count goes back with ERROR_SUCCESS.
        if (revents == 0)
            break;
        const ssize_t n = ::write(m_fd.get(), buffer + written, count - written);
        // The room that poll saw can be gone by now. Nothing was written, so the loop waits again
        // under the same deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return {written, errorFromErrno(errno)};
        written += static_cast<DWORD>(n);
    }
    return {written, ERROR_SUCCESS};
}

DWORD SerialPort::drain() {
    if (!m_fd)
        return ERROR_INVALID_HANDLE;
    int result;
    // A signal restarts the wait. The write time-out plays no part here, so this lasts as long as
    // the driver needs.
    while ((result = tcdrain(m_fd.get())) != 0 && errno == EINTR) {
    }
    return result == 0 ? DWORD{ERROR_SUCCESS} : errorFromErrno(errno);
}

DWORD SerialPort::purge(PurgeQueue queue) {
    if (!m_fd)
        return ERROR_INVALID_HANDLE;
    return tcflush(m_fd.get(), kQueueSelectors[static_cast<int>(queue)]) == 0 ? DWORD{ERROR_SUCCESS}
                                                                              : errorFromErrno(errno);
}

DWORD SerialPort::close() {
    if (!m_fd)
        return ERROR_INVALID_HANDLE;
    // Has to come before ::close, since the request needs an open descriptor. release() then
    // empties m_fd, so a failed ::close is not tried again by the destructor.
    releaseExclusiveUse(m_fd.get());
    return ::close(m_fd.release()) == 0 ? DWORD{ERROR_SUCCESS} : errorFromErrno(errno);
}

} // namespace platform::serial
