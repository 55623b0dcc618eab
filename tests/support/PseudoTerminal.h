#pragma once
// A pseudo-terminal whose master the test holds: the program under test opens
// the slave path as its serial port, the test plays the device on the master.

#include "platform/fs/UniqueFd.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace testing_support {

class PseudoTerminal {
public:
    PseudoTerminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        char name[PATH_MAX];
        if (!m_master || grantpt(m_master.get()) != 0 || unlockpt(m_master.get()) != 0 ||
            ptsname_r(m_master.get(), name, sizeof name) != 0)
            throw std::runtime_error("no pseudo-terminal");
        m_slavePath = name;
    }

    [[nodiscard]] const std::string& slavePath() const { return m_slavePath; }
    [[nodiscard]] int master() const { return m_master.get(); }

    // What the device sends.
    void send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::write(m_master.get(), bytes.data(), bytes.size());
            if (n <= 0)
                throw std::runtime_error("pseudo-terminal write failed");
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    }

    // What the port sent: up to `count` bytes, as many as came before the time-out.
    [[nodiscard]] std::string
    receive(size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) const {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (bytes.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{m_master.get(), POLLIN, 0};
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
                break;
            char chunk[4096];
            const ssize_t n = ::read(m_master.get(), chunk, std::min(sizeof chunk, count - bytes.size()));
            if (n <= 0)
                break;
            bytes.append(chunk, static_cast<size_t>(n));
        }
        return bytes;
    }

    // The device goes away: the slave is hung up.
    void hangUp() { m_master.reset(); }

private:
    platform::UniqueFd m_master;
    std::string m_slavePath;
};

} // namespace testing_support
