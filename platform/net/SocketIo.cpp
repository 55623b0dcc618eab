/*
 * Wraps send, recv and poll so that interrupted calls are repeated and failures end up as a code
 * kept for each thread. Success and time-out leave that code as it was, so it is meaningful only
 * right after a failure.
 */
#include "platform/net/SocketIo.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/socket.h>

namespace platform::net {
namespace {

thread_local DWORD t_lastSocketError = ERROR_SUCCESS;

// Counts beyond an int's range come back as ints; take them in pieces.
std::size_t clampLength(std::size_t length) {
    // The callers return the count as an int, so a longer request is cut to INT_MAX and the rest
    // is left for another call.
    return std::min<std::size_t>(length, INT_MAX);
}

int failWithErrno() {
    // errno must be read before another library call can change it.
    t_lastSocketError = errorFromErrno(errno);
    return SOCKET_ERROR;
}

} // namespace

DWORD lastSocketError() {
    return t_lastSocketError;
}

void setLastSocketError(DWORD code) {
    t_lastSocketError = code;
}

int socketSend(SOCKET socket, const void* data, std::size_t length, int flags) {
    for (;;) {
        // The count may be less than length; the caller has to send the remainder.
        const ssize_t n = ::send(socket, data, clampLength(length), flags | MSG_NOSIGNAL);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno != EINTR)
            return failWithErrno();
    }
}

int socketRecv(SOCKET socket, void* data, std::size_t length, int flags) {
    for (;;) {
        const ssize_t n = ::recv(socket, data, clampLength(length), flags);
        if (n >= 0)
            return static_cast<int>(n);
        if (errno != EINTR)
            return failWithErrno();
    }
}

WaitResult waitReadable(SOCKET socket, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The time left is worked out again after each interruption, so signals cannot stretch the
        // wait. Rounding up turns 0.4 ms into 1 rather than 0, which would time out early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{socket, POLLIN, 0};
        const int result =
            ::poll(&entry, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX)));
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0) {
            failWithErrno();
            return WaitResult::failed;
        }
        if (result == 0)
            return WaitResult::timedOut;
        // poll reports a descriptor that is not open through revents, not through a negative
        // result, so errno says nothing here.
        if (entry.revents & POLLNVAL) {
            t_lastSocketError = ERROR_INVALID_HANDLE;
            return WaitResult::failed;
        }
        return WaitResult::readable;
    }
}

} // namespace platform::net
