/*
 * Does the socket work of the server with poll and plain blocking calls. Reads, pauses and the
 * wait for a client also poll the stop descriptor; it is never read here, so once raised it ends
 * later waits too. A listener hands each accepted client on as a connection carrying that same
 * descriptor. Reads work against a deadline fixed at the start, so interruptions and slow peers do
 * not stretch them.
 */
#include "sim/server/TcpConnection.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

enum class Readiness { Ready, TimedOut, Stopped };

// Waits for the socket's event or the stop descriptor, until the deadline.
Readiness waitFor(int socket, short events, int stopFd, Clock::time_point deadline) {
    for (;;) {
        // Rounded up, so that a last 0.4 ms is waited out as 1 ms instead of counting as already
        // over.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Readiness::TimedOut;
        std::array<pollfd, 2> fds{pollfd{socket, events, 0}, pollfd{stopFd, POLLIN, 0}};
        const int ready = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        // A signal broke the wait; the next round works out the time left afresh from the
        // deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        // The stop is looked at before the socket, so it wins when both are ready. A poll that
        // fails for another reason also ends the wait as Stopped.
        if (ready < 0 || fds[1].revents != 0)
            return Readiness::Stopped;
        // Any event counts, including a hang-up or error that poll reports unasked; the recv that
        // follows then finds out which it was.
        if (fds[0].revents != 0)
            return Readiness::Ready;
    }
}

std::string failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

ReadEnd TcpConnection::readExact(std::size_t count, Bytes& into, std::chrono::milliseconds timeout) {
    into.clear();
    // One deadline covers the whole read, so a peer that trickles single bytes cannot extend it.
    const auto deadline = Clock::now() + timeout;
    while (into.size() < count) {
        switch (waitFor(m_socket.get(), POLLIN, m_stopFd, deadline)) {
        case Readiness::TimedOut:
            return ReadEnd::TimedOut;
        case Readiness::Stopped:
            return ReadEnd::Stopped;
        case Readiness::Ready:
            break;
        }
        std::array<std::uint8_t, 1024> buffer;
        // Never asks for more than is missing, so later bytes stay in the socket for the next
        // read. A count of 1500 takes at most 1024 bytes first, then the rest.
        const ssize_t n =
            ::recv(m_socket.get(), buffer.data(), std::min(buffer.size(), count - into.size()), 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the peer's orderly end and a negative value an error such as a reset; both are
        // reported as Closed.
        if (n <= 0)
            return ReadEnd::Closed;
        into.insert(into.end(), buffer.begin(), buffer.begin() + n);
    }
    return ReadEnd::Complete;
}

// Never returns Complete: it goes on until the peer closes, the limit passes or the server stops.
ReadEnd TcpConnection::holdSilent(std::chrono::milliseconds limit, Bytes& stray) {
    stray.clear();
    const auto deadline = Clock::now() + limit;
    for (;;) {
        Bytes piece;
        // Reads one byte at a time because a read that ends early returns without copying piece.
        // With a count of 1, piece is then empty and nothing is lost.
        const ReadEnd end =
            readExact(1, piece, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
        if (end != ReadEnd::Complete)
            return end;
        stray.insert(stray.end(), piece.begin(), piece.end());
    }
}

bool TcpConnection::send(std::span<const std::uint8_t> bytes, const SplitDelivery& split) {
    if (split.pieceSize == 0)
        return sendAll(bytes);
    // Sends 278 bytes in pieces of 100 as 100, 100 and 78, with a gap before the second and the
    // third but none after the last.
    for (std::size_t offset = 0; offset < bytes.size(); offset += split.pieceSize) {
        if (offset > 0 && !pause(split.gap))
            return false;
        if (!sendAll(bytes.subspan(offset, std::min(split.pieceSize, bytes.size() - offset))))
            return false;
    }
    return true;
}

bool TcpConnection::pause(std::chrono::milliseconds gap) const {
    pollfd stop{m_stopFd, POLLIN, 0};
    // poll gives 0 only when the full gap went by without the stop being raised.
    return poll(&stop, 1, static_cast<int>(gap.count())) == 0;
}

bool TcpConnection::sendAll(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return; without it SIGPIPE could end the whole program.
        const ssize_t n = ::send(m_socket.get(), bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void TcpConnection::reset() {
    // A zero linger time makes close send a reset and drop unsent data.
    const linger abort{1, 0};
    setsockopt(m_socket.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    m_socket.reset();
}

void TcpConnection::close() {
    shutdown(m_socket.get(), SHUT_WR);
    m_socket.reset();
}

std::optional<TcpListener> TcpListener::listen(std::uint16_t port, std::string& error) {
    platform::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) {
        error = failure("socket");
        return std::nullopt;
    }
    const int on = 1;
    // Has to be set before bind. It lets a restarted server take its port again while old
    // connections still linger in TIME_WAIT.
    setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The port named: a fixed one may be held by another program.
        error = failure(("bind to port " + std::to_string(port)).c_str());
        return std::nullopt;
    }
    // Clients that arrive during a session wait in this short queue until the next accept.
    if (::listen(socket.get(), 4) != 0) {
        error = failure("listen");
        return std::nullopt;
    }
    socklen_t size = sizeof address;
    // Reads back the address actually bound, since with port 0 the system has chosen the number
    // that port() must report.
    if (getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        error = failure("getsockname");
        return std::nullopt;
    }
    return TcpListener(std::move(socket), ntohs(address.sin_port));
}

std::optional<TcpConnection> TcpListener::accept(int stopFd) const {
    for (;;) {
        std::array<pollfd, 2> fds{pollfd{m_socket.get(), POLLIN, 0}, pollfd{stopFd, POLLIN, 0}};
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return std::nullopt;
        if (fds[1].revents != 0)
            return std::nullopt;
        // An interrupted poll reports no event on either descriptor, so the loop simply waits
        // again.
        if (fds[0].revents == 0)
            continue;
        platform::UniqueFd client(::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // The client may have gone between poll and accept; that is no reason to stop serving.
        if (!client)
            continue;
        // Pieces of a split command must leave as they are written.
        const int on = 1;
        // Without this the kernel may hold a small piece back until the one before is
        // acknowledged, and send it joined with later ones.
        setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return TcpConnection(std::move(client), stopFd);
    }
}

} // namespace sim
