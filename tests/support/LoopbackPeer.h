#pragma once
// A TCP listener on 127.0.0.1 and, once connected, the peer's end of the
// connection, so that tests can play the server over a real socket.

#include "platform/fs/UniqueFd.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>

namespace testing_support {

class LoopbackPeer {
public:
    // backlog 0 leaves room for one connection that nobody accepts.
    explicit LoopbackPeer(int backlog = 4) : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (!m_listener ||
            ::bind(m_listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener.get(), backlog) != 0 ||
            ::getsockname(m_listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback listener");
        m_port = ntohs(address.sin_port);
    }

    [[nodiscard]] std::uint16_t port() const { return m_port; }

    // Takes the connection the client made.
    void accept() { m_peer.reset(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC)); }
    [[nodiscard]] int peer() const { return m_peer.get(); }

    void send(std::string_view bytes) const {
        if (::send(m_peer.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("peer send failed");
    }
    void close() { m_peer.reset(); }
    // Closes with a reset instead of an orderly end.
    void reset() {
        const linger abort{1, 0};
        ::setsockopt(m_peer.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        m_peer.reset();
    }
    // True when nothing at all has arrived from the client.
    [[nodiscard]] bool receivedNothing() const {
        char byte;
        return ::recv(m_peer.get(), &byte, 1, MSG_DONTWAIT | MSG_PEEK) < 0;
    }

private:
    platform::UniqueFd m_listener;
    platform::UniqueFd m_peer;
    std::uint16_t m_port = 0;
};

} // namespace testing_support
