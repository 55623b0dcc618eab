/*
 * Opens a TCP connection with a limit on the wait. The socket starts non-blocking so that connect
 * returns at once, poll then waits until the deadline, and blocking mode is restored before the
 * socket is handed over. Every outcome is also recorded as the thread's last socket error. The
 * caller's socket is assigned only on success.
 */
#include "platform/net/TcpConnect.h"

#include "platform/errors/Win32Errors.h"
#include "platform/net/SocketIo.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace platform::net {
namespace {

using SteadyClock = std::chrono::steady_clock;

DWORD fail(DWORD code) {
    setLastSocketError(code);
    return code;
}

// Changes only O_NONBLOCK and keeps the other status flags; returns 0 or the errno.
int setNonBlocking(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0)
        return errno;
    return 0;
}

// Waits for a non-blocking connect to finish; 0 when connected, else the errno.
int awaitConnection(int fd, SteadyClock::time_point deadline) {
    for (;;) {
        // A deadline already passed gives a negative time, which poll would take as waiting for
        // ever; the clamp makes it 0, a single look.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        pollfd entry{fd, POLLOUT, 0};
        const int result =
            ::poll(&entry, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX)));
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return errno;
        if (result == 0)
            return ETIMEDOUT;
        // Readiness alone does not mean connected, since a refused connect also wakes poll.
        // SO_ERROR holds the real outcome, 0 for success.
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return errno;
        return error;
    }
}

} // namespace

DWORD connectTcp(const std::string& dottedAddress, std::uint16_t port, std::chrono::milliseconds timeout,
                 UniqueFd& socket) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, dottedAddress.c_str(), &address.sin_addr) != 1)
        return fail(ERROR_INVALID_PARAMETER);

    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return fail(errorFromErrno(errno));
    // Taken before connect, so that the time spent there counts towards the time-out.
    const auto deadline = SteadyClock::now() + timeout;
    int err =
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
    // A connect interrupted by a signal goes on in the background, so it is awaited like one in
    // progress instead of being called again.
    if (err == EINPROGRESS || err == EINTR)
        err = awaitConnection(fd.get(), deadline);
    // Reads and writes wait in the kernel; time-outs are the callers' polls.
    if (err == 0)
        err = setNonBlocking(fd.get(), false);
    if (err != 0)
        return fail(errorFromErrno(err));
    socket = std::move(fd);
    setLastSocketError(ERROR_SUCCESS);
    return ERROR_SUCCESS;
}

} // namespace platform::net
