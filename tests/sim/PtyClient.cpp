/*
 * The host's end of a pseudo-terminal, used by tests as a serial port. The constructor puts the
 * line in raw mode, after which send and read move plain bytes; a read is bounded by a byte count
 * and a deadline, and readFor is the same read with a count that is never reached. Failures to
 * open, write or set the rate throw.
 */
#include "tests/sim/PtyClient.h"

#include <algorithm>
#include <fcntl.h>
#include <iterator>
#include <limits>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace sim_tests {

// O_NOCTTY keeps the line from becoming the test process's controlling terminal.
PtyClient::PtyClient(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    termios settings{};
    if (!m_fd || tcgetattr(m_fd.get(), &settings) != 0)
        throw std::runtime_error("cannot open " + path);
    // Without raw mode the terminal would echo, hold input until a newline and translate control
    // bytes, which breaks binary frames.
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    tcsetattr(m_fd.get(), TCSANOW, &settings);
}

void PtyClient::send(const sim::Bytes& bytes) const {
    if (::write(m_fd.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("short write to the device");
}

void PtyClient::sendHex(const std::string& text) const {
    send(hex(text));
}

sim::Bytes PtyClient::read(std::size_t count, std::chrono::milliseconds timeout) const {
    sim::Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{m_fd.get(), POLLIN, 0};
        // Time-out, error and hang-up all end the loop; the caller gets what arrived so far and
        // judges by its size.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        std::uint8_t buffer[2048];
        const ssize_t n = ::read(m_fd.get(), buffer, std::min(sizeof buffer, count - got.size()));
        if (n <= 0)
            break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

void PtyClient::setRate(std::uint32_t bitsPerSecond) const {
    struct Rate {
        std::uint32_t bitsPerSecond;
        speed_t speed;
    };
    constexpr Rate kRates[] = {{1200, B1200},   {9600, B9600},     {19200, B19200},  {38400, B38400},
                               {57600, B57600}, {115200, B115200}, {230400, B230400}};
    // termios takes B constants, not plain numbers, so only the rates in this table can be set.
    const auto* rate = std::find_if(std::begin(kRates), std::end(kRates), [bitsPerSecond](const Rate& r) {
        return r.bitsPerSecond == bitsPerSecond;
    });
    termios settings{};
    // The end check must come first: it guards rate->speed, and an unlisted rate throws with the
    // line unchanged.
    if (rate == std::end(kRates) || tcgetattr(m_fd.get(), &settings) != 0 ||
        cfsetspeed(&settings, rate->speed) != 0 || tcsetattr(m_fd.get(), TCSANOW, &settings) != 0)
        throw std::runtime_error("cannot set the line rate");
}

sim::Bytes PtyClient::readFor(std::chrono::milliseconds time) const {
    return read(std::numeric_limits<std::size_t>::max(), time);
}

// Throws on bad text, so a typing error in a test cannot pass as an empty frame.
sim::Bytes hex(const std::string& text) {
    auto bytes = sim::parseHex(text);
    if (!bytes)
        throw std::invalid_argument("bad hex in test: " + text);
    return *bytes;
}

} // namespace sim_tests
