#include "sim/device/PtyDevice.h"

#include "sim/device/LineWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// How often a device without a host looks whether one has opened the line.
constexpr std::chrono::milliseconds kHostCheck{20};
// The longest the serving loop sleeps without looking at the time.
constexpr std::chrono::milliseconds kLongestPoll{100};

int pollTimeout(Clock::time_point now, std::optional<Clock::time_point> deadline) {
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kLongestPoll);
    if (deadline)
        wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*deadline - now),
                          std::chrono::milliseconds::zero(), wait);
    return static_cast<int>(wait.count());
}

std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a, std::optional<Clock::time_point> b) {
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

} // namespace

std::unique_ptr<PtyDevice> PtyDevice::start(const DeviceOptions& options, std::string& error) {
    auto core = buildDeviceCore(options, error);
    if (!core)
        return nullptr;
    auto terminal = PseudoTerminal::open(error);
    if (!terminal)
        return nullptr;
    std::unique_ptr<PtyDevice> device(new PtyDevice(std::move(*terminal), std::move(*core), options));
    if (!device->m_stop.valid()) {
        error = std::string("eventfd: ") + std::strerror(errno);
        return nullptr;
    }
    device->m_thread = std::thread([raw = device.get()] { raw->run(); });
    return device;
}

PtyDevice::PtyDevice(PseudoTerminal terminal, DeviceCore core, const DeviceOptions& options)
    : m_terminal(std::move(terminal)), m_announce(options.announce),
      m_announceInterval(options.announceInterval), m_paceOutput(options.paceOutput),
      m_lineRate(options.lineRate), m_core(std::move(core)) {}

PtyDevice::~PtyDevice() {
    m_stop.raise();
    if (m_thread.joinable())
        m_thread.join();
}

void PtyDevice::setFaults(const FaultPlan& faults) {
    std::lock_guard lock(m_mutex);
    m_core.faults() = faults;
}

std::vector<std::string> PtyDevice::receivedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_core.receivedFrames();
}

Bytes PtyDevice::settingsBlock() const {
    std::lock_guard lock(m_mutex);
    return m_core.settingsBlock();
}

SessionState PtyDevice::session() const {
    std::lock_guard lock(m_mutex);
    return m_core.session();
}

std::chrono::nanoseconds PtyDevice::outputInterval() {
    const std::chrono::nanoseconds lineTime =
        m_paceOutput ? LineWriter::byteTime(m_lineRate) : std::chrono::nanoseconds::zero();
    return std::max<std::chrono::nanoseconds>(lineTime, m_core.faults().byteDelay);
}

void PtyDevice::run() {
    const LineWriter stopWatch(m_terminal.master(), m_stop.fd());
    for (;;) {
        if (!m_terminal.slaveOpen()) {
            if (!stopWatch.waitUntil(Clock::now() + kHostCheck))
                return;
            continue;
        }
        const bool goOn = serveHost();
        {
            std::lock_guard lock(m_mutex);
            m_core.lineDropped();
        }
        m_terminal.discardUnread();
        if (!goOn)
            return;
    }
}

bool PtyDevice::serveHost() {
    const LineWriter writer(m_terminal.master(), m_stop.fd());
    auto nextAnnouncement = Clock::now();
    bool wasAnnouncing = true;
    for (;;) {
        auto now = Clock::now();
        std::optional<Clock::time_point> deadline;
        {
            std::lock_guard lock(m_mutex);
            deadline = m_core.frameDeadline();
            if (m_announce && m_core.announcing())
                deadline = earliest(deadline, nextAnnouncement);
        }
        std::array<pollfd, 2> fds{pollfd{m_terminal.master(), POLLIN, 0}, pollfd{m_stop.fd(), POLLIN, 0}};
        if (poll(fds.data(), fds.size(), pollTimeout(now, deadline)) < 0 && errno != EINTR)
            return false;
        if (fds[1].revents != 0)
            return false;
        if ((fds[0].revents & POLLIN) != 0) {
            std::array<std::uint8_t, 4096> buffer;
            const ssize_t n = ::read(m_terminal.master(), buffer.data(), buffer.size());
            if (n < 0 && errno == EIO)
                return true; // the host closed the slave, and everything it sent has been read
            if (n > 0) {
                Bytes answer;
                std::chrono::nanoseconds interval;
                {
                    std::lock_guard lock(m_mutex);
                    answer = m_core.receive(std::span(buffer.data(), static_cast<std::size_t>(n)), Clock::now());
                    interval = outputInterval();
                }
                if (!writer.send(answer, interval))
                    return false;
            }
        } else if ((fds[0].revents & POLLHUP) != 0) {
            return true;
        }

        now = Clock::now();
        Bytes announcement;
        std::chrono::nanoseconds interval;
        {
            std::lock_guard lock(m_mutex);
            m_core.expireFrame(now);
            const bool announcing = m_core.announcing();
            // A session that just ended announces again after one interval.
            if (announcing && !wasAnnouncing)
                nextAnnouncement = now + m_announceInterval;
            wasAnnouncing = announcing;
            if (m_announce && announcing && now >= nextAnnouncement) {
                announcement = m_core.announcement();
                nextAnnouncement = now + m_announceInterval;
            }
            interval = outputInterval();
        }
        if (!writer.send(announcement, interval))
            return false;
    }
}

} // namespace sim
