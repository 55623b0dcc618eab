#pragma once
// The host's end of the simulated device's line: the pseudo-terminal slave,
// opened in raw mode as a serial port would be.

#include "platform/fs/UniqueFd.h"
#include "sim/common/HexText.h"

#include <chrono>
#include <string>
#include <thread>

namespace sim_tests {

using namespace std::chrono_literals;

class PtyClient {
public:
    explicit PtyClient(const std::string& path);

    void send(const sim::Bytes& bytes) const;
    void sendHex(const std::string& hex) const;
    // Reads until count bytes arrived or the time-out passed.
    [[nodiscard]] sim::Bytes read(std::size_t count, std::chrono::milliseconds timeout = 2s) const;
    // Everything that arrives within the time.
    [[nodiscard]] sim::Bytes readFor(std::chrono::milliseconds time) const;
    void close() { m_fd.reset(); }
    // The line rate of the host's end, as a serial port would be switched.
    void setRate(std::uint32_t bitsPerSecond) const;

private:
    platform::UniqueFd m_fd;
};

// Polls the condition until it holds or the time-out passes.
template <typename Condition> bool eventually(Condition condition, std::chrono::milliseconds timeout = 2s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

[[nodiscard]] sim::Bytes hex(const std::string& text);

} // namespace sim_tests
