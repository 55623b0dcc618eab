#pragma once
// The server's sockets on the loopback interface. Every wait also watches a
// stop descriptor, so that a stopping server never hangs in a read.

#include "platform/fs/UniqueFd.h"
#include "sim/common/HexText.h"
#include "sim/server/ServerScript.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

enum class ReadEnd { Complete, TimedOut, Closed, Stopped };

class TcpConnection {
public:
    TcpConnection(platform::UniqueFd socket, int stopFd) : m_socket(std::move(socket)), m_stopFd(stopFd) {}

    // Reads until count bytes arrived, the time-out passed since the call,
    // the peer closed or the server stops; what arrived is in `into`.
    [[nodiscard]] ReadEnd readExact(std::size_t count, Bytes& into, std::chrono::milliseconds timeout);
    // False when the peer is gone or the server stops.
    [[nodiscard]] bool send(std::span<const std::uint8_t> bytes, const SplitDelivery& split);
    // Waits, sending nothing, until the peer closes or the limit passes;
    // whatever the peer sends meanwhile is kept in `stray`.
    [[nodiscard]] ReadEnd holdSilent(std::chrono::milliseconds limit, Bytes& stray);
    // Waits, sending nothing; false when the server stops first.
    [[nodiscard]] bool pause(std::chrono::milliseconds gap) const;
    // Closes at once with a reset instead of an orderly end.
    void reset();
    // Orderly end: no more sending, then close.
    void close();

private:
    [[nodiscard]] bool sendAll(std::span<const std::uint8_t> bytes);

    platform::UniqueFd m_socket;
    int m_stopFd;
};

class TcpListener {
public:
    // Listens on 127.0.0.1; port 0 takes any free port.
    [[nodiscard]] static std::optional<TcpListener> listen(std::uint16_t port, std::string& error);

    [[nodiscard]] std::uint16_t port() const { return m_port; }
    // The next client, or nullopt when the server stops.
    [[nodiscard]] std::optional<TcpConnection> accept(int stopFd) const;

private:
    TcpListener(platform::UniqueFd socket, std::uint16_t port) : m_socket(std::move(socket)), m_port(port) {}

    platform::UniqueFd m_socket;
    std::uint16_t m_port;
};

} // namespace sim
