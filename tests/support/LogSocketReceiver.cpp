/*
 * Binds a Unix datagram socket in a temporary folder and points the event log at its path, so that
 * a test can read what is logged. Both receive() and isEmpty() take a waiting datagram off the
 * socket. A restart keeps the path and changes only the socket behind it.
 */
#include "tests/support/LogSocketReceiver.h"

#include "platform/eventlog/EventLog.h"

#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {
namespace {

std::optional<std::string> receiveWithin(int socket, int milliseconds) {
    pollfd waiting{socket, POLLIN, 0};
    if (::poll(&waiting, 1, milliseconds) != 1)
        return std::nullopt;
    // recv() drops what exceeds the buffer, here 65536 bytes. An empty datagram gives an empty
    // string, not nothing.
    std::string datagram(65536, '\0');
    const ssize_t got = ::recv(socket, datagram.data(), datagram.size(), 0);
    if (got < 0)
        return std::nullopt;
    datagram.resize(static_cast<std::size_t>(got));
    return datagram;
}

} // namespace

LogSocketReceiver::LogSocketReceiver() : m_path(m_folder.file("log")) {
    bindSocket();
    platform::eventlog::setLogSocketPath(m_path);
}

LogSocketReceiver::~LogSocketReceiver() {
    platform::eventlog::setLogSocketPath({});
}

void LogSocketReceiver::bindSocket() {
    // Closing a socket leaves its name in the folder, and bind() fails on a name that exists, so
    // the name is removed too.
    m_socket.reset();
    ::unlink(m_path.c_str());
    m_socket.reset(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing NUL: with the 108 bytes Linux gives sun_path, 107
    // characters are the most.
    if (!m_socket || m_path.size() >= sizeof(address.sun_path))
        throw std::runtime_error("cannot make the log socket");
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    if (::bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        throw std::runtime_error("cannot bind the log socket");
}

std::optional<std::string> LogSocketReceiver::receive() {
    return receiveWithin(m_socket.get(), 1000);
}

bool LogSocketReceiver::isEmpty() {
    return !receiveWithin(m_socket.get(), 0);
}

void LogSocketReceiver::restart() {
    bindSocket();
}

void LogSocketReceiver::stop() {
    m_socket.reset();
    ::unlink(m_path.c_str());
}

} // namespace testing_support
