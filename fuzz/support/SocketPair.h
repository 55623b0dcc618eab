#pragma once
// Two connected stream sockets: the suite holds one end, the fuzz target
// plays the server on the other and writes its whole input before the run.

#include "platform/fs/UniqueFd.h"

#include <span>
#include <sys/socket.h>

namespace fuzzing {

class SocketPair {
public:
    SocketPair() {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
            m_suite.reset(ends[0]);
            m_server.reset(ends[1]);
        }
    }

    [[nodiscard]] int suite() const { return m_suite.get(); }
    [[nodiscard]] int server() const { return m_server.get(); }

    // The server's bytes, then its end of sending: the suite reads them and then the close.
    void sendAndClose(std::span<const unsigned char> bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_server.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(m_server.get(), SHUT_WR);
    }

private:
    platform::UniqueFd m_suite;
    platform::UniqueFd m_server;
};

} // namespace fuzzing
