/*
 * Runs a device core on its own thread behind a pseudo-terminal. The thread waits until some
 * process opens the slave, then serves that host in a loop: poll for bytes, pass them to the core,
 * write the answer, then see to timeouts and announcements. When the host closes the line it tells
 * the core and goes back to waiting. The core and the announcement count are shared with callers
 * under m_mutex, which is released before a paced wait or a write, so a slow line does not hold up
 * the accessors. Raising m_stop ends the thread's waits.
 */
#include "sim/device/PtyDevice.h"

#include "platform/serial/SerialRate.h"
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
// Announcements a closed line keeps, as much as a converter's buffer holds.
constexpr std::size_t kQueuedAnnouncements = 64;

// Rounds up, because rounding down would make the last fraction of a millisecond a zero timeout
// and spin until the deadline. With 0.4 ms left it gives 1, with 250 ms left 100, and with a
// deadline already past 0.
int pollTimeout(Clock::time_point now, std::optional<Clock::time_point> deadline) {
    auto wait = kLongestPoll;
    if (deadline)
        wait = std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*deadline - now),
                          std::chrono::milliseconds::zero(), wait);
    return static_cast<int>(wait.count());
}

// An empty deadline means no limit, so the other one wins; two empty ones give an empty result.
std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a,
                                          std::optional<Clock::time_point> b) {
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
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<PtyDevice> device(new PtyDevice(std::move(*terminal), std::move(*core), options));
    // Checked before the thread exists, since without this descriptor nothing could wake it for
    // shutdown.
    if (!device->m_stop.valid()) {
        error = std::string("eventfd: ") + std::strerror(errno);
        return nullptr;
    }
    // Started last, when all members are built. The raw pointer stays good because the device is
    // neither copied nor moved and its destructor joins the thread.
    device->m_thread = std::thread([raw = device.get()] { raw->run(); });
    return device;
}

PtyDevice::PtyDevice(PseudoTerminal terminal, DeviceCore core, const DeviceOptions& options)
    : m_terminal(std::move(terminal)), m_announce(options.announce),
      m_announceInterval(options.announceInterval), m_silenceTimeout(options.silenceTimeout),
      m_paceOutput(options.paceOutput), m_paceInput(options.paceInput), m_core(std::move(core)) {}

PtyDevice::~PtyDevice() {
    // Must come before the join, which would otherwise wait for a thread that has no reason to
    // end.
    m_stop.raise();
    if (m_thread.joinable())
        m_thread.join();
}

void PtyDevice::setFaults(const FaultPlan& faults) {
    std::lock_guard lock(m_mutex);
    m_core.faults() = faults;
}

// Returns a copy made under the lock, as the accessors below do, so the caller holds nothing the
// serving thread can change.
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

DeviceProfile PtyDevice::profile() const {
    std::lock_guard lock(m_mutex);
    return m_core.profile();
}

std::size_t PtyDevice::announcementsSent() const {
    std::lock_guard lock(m_mutex);
    return m_announcementsSent;
}

LineSettings PtyDevice::line() const {
    std::lock_guard lock(m_mutex);
    return m_core.line();
}

DeviceContent PtyDevice::content() const {
    std::lock_guard lock(m_mutex);
    return m_core.content();
}

// The caller must hold m_mutex; locking here would deadlock, as the mutex is not recursive. The
// slower of line pace and byte delay wins, they are not added: 87 us and 500 us give 500 us. A
// rate of zero means no line pace.
std::chrono::nanoseconds PtyDevice::outputInterval() {
    const std::uint32_t rate = m_core.line().rate;
    const std::chrono::nanoseconds lineTime =
        m_paceOutput && rate > 0 ? LineWriter::byteTime(rate) : std::chrono::nanoseconds::zero();
    return std::max<std::chrono::nanoseconds>(lineTime, m_core.faults().byteDelay);
}

void PtyDevice::run() {
    const LineWriter stopWatch(m_terminal.master(), m_stop.fd());
    for (;;) {
        if (!waitForHost(stopWatch))
            return;
        const LineState end = serveHost();
        {
            // Done after a stop as well as after a hang-up, and before another host is waited for,
            // so no host meets the state of the one before.
            std::lock_guard lock(m_mutex);
            m_core.lineDropped();
        }
        if (end == LineState::Stopping)
            return;
    }
}

bool PtyDevice::waitForHost(const LineWriter& writer) {
    AnnouncementSchedule schedule(m_announce, m_announceInterval, Clock::now());
    std::size_t queued = 0;
    while (!m_terminal.slaveOpen()) {
        // Once the limit is reached the device stays quiet but goes on looking for a host.
        if (queued < kQueuedAnnouncements) {
            // announceIfDue only reports whether to go on, so the change in the count shows
            // whether something was sent.
            const std::size_t before = announcementsSent();
            if (!announceIfDue(writer, schedule))
                return false;
            queued += announcementsSent() - before;
        }
        if (!writer.waitUntil(Clock::now() + kHostCheck))
            return false;
    }
    return true;
}

// The caller must hold m_mutex for m_core; m_lastHeard needs no lock, as the serving thread alone
// uses it. An announcing device has no host to give up, hence no deadline.
std::optional<PtyDevice::Clock::time_point> PtyDevice::silenceDeadline() const {
    return m_core.announcing() ? std::nullopt : std::optional(m_lastHeard + m_silenceTimeout);
}

PtyDevice::LineState PtyDevice::serveHost() {
    const LineWriter writer(m_terminal.master(), m_stop.fd());
    AnnouncementSchedule schedule(m_announce, m_announceInterval, Clock::now());
    for (;;) {
        std::optional<Clock::time_point> deadline;
        {
            std::lock_guard lock(m_mutex);
            // Whichever comes first ends the poll: an unfinished frame running out, the next
            // announcement or the host's silence. announceIfDue then acts on it.
            deadline = earliest(earliest(m_core.frameDeadline(), schedule.next(m_core.announcing())),
                                silenceDeadline());
        }
        if (const LineState state = answerHost(writer, deadline); state != LineState::Up)
            return state;
        if (!announceIfDue(writer, schedule))
            return LineState::Stopping;
    }
}

PtyDevice::LineState PtyDevice::answerHost(const LineWriter& writer,
                                           std::optional<Clock::time_point> deadline) {
    std::array<pollfd, 2> fds{pollfd{m_terminal.master(), POLLIN, 0}, pollfd{m_stop.fd(), POLLIN, 0}};
    // An interrupted poll leaves revents at zero and falls through to Up, so the caller works out
    // a new deadline and polls again.
    if (poll(fds.data(), fds.size(), pollTimeout(Clock::now(), deadline)) < 0 && errno != EINTR)
        return LineState::Stopping;
    if (fds[1].revents != 0)
        return LineState::Stopping;
    // Input is looked for before the hang-up, so bytes sent just before the host closed are still
    // read and handled.
    if ((fds[0].revents & POLLIN) == 0)
        return (fds[0].revents & POLLHUP) != 0 ? LineState::Closed : LineState::Up;
    std::array<std::uint8_t, 4096> buffer;
    const ssize_t n = ::read(m_terminal.master(), buffer.data(), buffer.size());
    if (n < 0 && errno == EIO)
        return LineState::Closed; // the host closed the slave, and everything it sent has been read
    // The master is non-blocking, so a read may find nothing; the line is still up.
    if (n <= 0)
        return LineState::Up;
    const std::span<const std::uint8_t> received(buffer.data(), static_cast<std::size_t>(n));
    // Set before the rate is checked, so misheard bytes also count as a sign of life.
    m_lastHeard = Clock::now();
    if (!awaitLineInput(writer, received.size()))
        return LineState::Stopping;
    Bytes answer;
    {
        std::lock_guard lock(m_mutex);
        // At the wrong rate the bytes reach the core as misheard and get no answer.
        if (!hostRateMatches(m_core.requiredHostRate())) {
            m_core.mishear(received);
            return LineState::Up;
        }
        answer = m_core.receive(received, Clock::now());
    }
    return sendAnswer(writer, answer) ? LineState::Up : LineState::Stopping;
}

bool PtyDevice::awaitLineInput(const LineWriter& writer, std::size_t count) {
    std::uint32_t rate = 0;
    {
        std::lock_guard lock(m_mutex);
        rate = m_core.line().rate;
    }
    if (!m_paceInput || rate == 0)
        return true;
    // Bytes queue behind those still on the line. If 10 bytes arrive at time 0 and 10 more after 4
    // byte times, the second lot is complete at 20 byte times, not 14. After an idle spell the
    // count starts from now.
    m_inputLineFree = std::max(m_inputLineFree, Clock::now()) + LineWriter::byteTime(rate) * count;
    return writer.waitUntil(m_inputLineFree);
}

bool PtyDevice::hostRateMatches(std::optional<std::uint32_t> required) const {
    DWORD hostRate = 0;
    // Without a required rate any host matches; a rate that cannot be read counts as a mismatch.
    return !required ||
           (platform::serial::lineRate(m_terminal.master(), hostRate) == 0 && hostRate == *required);
}

bool PtyDevice::sendAnswer(const LineWriter& writer, const Bytes& answer) {
    std::chrono::nanoseconds interval;
    LineSettings line;
    {
        // Pace and block settings are taken together, so one answer goes out under one set of them
        // even if the faults are replaced meanwhile.
        std::lock_guard lock(m_mutex);
        interval = outputInterval();
        line = m_core.line();
    }
    // Block size 0 means the whole answer at once. Ten bytes in blocks of 4 go out as 4, 4 and 2,
    // with the pause before the second and third.
    const std::size_t block = line.blockSize == 0 ? answer.size() : line.blockSize;
    const auto pause = std::chrono::microseconds(line.blockPauseMicroseconds);
    for (std::size_t sent = 0; sent < answer.size(); sent += block) {
        if (sent > 0 && pause.count() > 0 && !writer.waitUntil(Clock::now() + pause))
            return false;
        const std::size_t size = std::min(block, answer.size() - sent);
        if (!writer.send(std::span(answer).subspan(sent, size), interval))
            return false;
    }
    // The core hears that the line is sent after the last block, and for an empty answer too, but
    // not when the device was stopped midway.
    std::lock_guard lock(m_mutex);
    m_core.lineSent();
    return true;
}

bool PtyDevice::announceIfDue(const LineWriter& writer, AnnouncementSchedule& schedule) {
    Bytes announcement;
    std::chrono::nanoseconds interval;
    {
        std::lock_guard lock(m_mutex);
        const auto now = Clock::now();
        m_core.expireFrame(now);
        // Comes before the schedule is asked, so that the schedule sees the state lineDropped
        // leaves behind.
        if (const auto silent = silenceDeadline(); silent && now >= *silent)
            m_core.lineDropped();
        if (schedule.due(m_core.announcing(), now))
            announcement = m_core.announcement();
        interval = outputInterval();
    }
    if (!writer.send(announcement, interval))
        return false;
    // Counted after the write succeeded, so a reader of the count never expects bytes not yet
    // written.
    if (!announcement.empty()) {
        std::lock_guard lock(m_mutex);
        ++m_announcementsSent;
    }
    return true;
}

} // namespace sim
