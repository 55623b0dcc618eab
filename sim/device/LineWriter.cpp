#include "sim/device/LineWriter.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr int kBitsPerByte = 10;

timespec toTimespec(std::chrono::nanoseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

} // namespace

std::chrono::nanoseconds LineWriter::byteTime(std::uint32_t bitsPerSecond) {
    return std::chrono::nanoseconds(std::chrono::seconds(kBitsPerByte)) / bitsPerSecond;
}

bool LineWriter::waitUntil(std::chrono::steady_clock::time_point deadline) const {
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero())
            return true;
        pollfd stop{m_stopFd, POLLIN, 0};
        const timespec timeout = toTimespec(left);
        const int ready = ppoll(&stop, 1, &timeout, nullptr);
        if (ready > 0)
            return false;
        if (ready < 0 && errno != EINTR)
            return true;
    }
}

bool LineWriter::send(std::span<const std::uint8_t> bytes, std::chrono::nanoseconds interval) const {
    if (interval <= std::chrono::nanoseconds::zero())
        return writeAll(bytes);
    // Bytes go out in the chunks that are due, so that a fast rate does not
    // cost a system call per byte.
    const auto start = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const std::size_t due = std::min<std::size_t>(bytes.size(), 1 + elapsed / interval);
        if (due > sent) {
            if (!writeAll(bytes.subspan(sent, due - sent)))
                return false;
            sent = due;
        } else if (!waitUntil(start + interval * sent)) {
            return false;
        }
    }
    return true;
}

bool LineWriter::writeAll(std::span<const std::uint8_t> bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return true; // the line is down; what was sent is lost, as on a wire
        // The host is not reading: wait for room, or for the stop signal.
        std::array<pollfd, 2> fds{pollfd{m_fd, POLLOUT, 0}, pollfd{m_stopFd, POLLIN, 0}};
        if (poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        if (fds[1].revents != 0)
            return false;
        if ((fds[0].revents & POLLHUP) != 0)
            return true;
    }
    return true;
}

} // namespace sim
