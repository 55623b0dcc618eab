#pragma once
// The simulated device at work on a pseudo-terminal: a thread that
// announces the device, answers what arrives and goes back to waiting when
// the host closes the line or falls silent. What it announces while nobody
// holds the slave open stays queued for the next host, as a USB-serial
// converter keeps it.
// Tests run it in-process; the torva-sim program is a thin shell around it.

#include "sim/common/StopSignal.h"
#include "sim/device/AnnouncementSchedule.h"
#include "sim/device/DeviceOptions.h"
#include "sim/device/PseudoTerminal.h"

#include <memory>
#include <mutex>
#include <thread>

namespace sim {

class LineWriter;

class PtyDevice {
public:
    // nullptr and a reason when the options or the pseudo-terminal fail.
    [[nodiscard]] static std::unique_ptr<PtyDevice> start(const DeviceOptions& options, std::string& error);
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    [[nodiscard]] const std::string& slavePath() const { return m_terminal.slavePath(); }

    // Replaces the faults still to come.
    void setFaults(const FaultPlan& faults);
    [[nodiscard]] std::vector<std::string> receivedFrames() const;
    [[nodiscard]] Bytes settingsBlock() const;
    [[nodiscard]] SessionState session() const;
    // Announcements put on the line so far; a test reads exactly those.
    [[nodiscard]] std::size_t announcementsSent() const;
    [[nodiscard]] DeviceProfile profile() const;
    [[nodiscard]] LineSettings line() const;
    // The mileage log, the waypoints and the firmware last programmed.
    [[nodiscard]] DeviceContent content() const;

private:
    PtyDevice(PseudoTerminal terminal, DeviceCore core, const DeviceOptions& options);

    using Clock = std::chrono::steady_clock;
    enum class LineState { Up, Closed, Stopping };

    void run();
    // Serves one host from the moment it opened the slave until it closes it.
    [[nodiscard]] LineState serveHost();
    // Waits for bytes until the deadline and answers them.
    [[nodiscard]] LineState answerHost(const LineWriter& writer, std::optional<Clock::time_point> deadline);
    // Announces into the converter's buffer while no host holds the line; false when stopped.
    [[nodiscard]] bool waitForHost(const LineWriter& writer);
    // False when the device is to stop.
    [[nodiscard]] bool announceIfDue(const LineWriter& writer, AnnouncementSchedule& schedule);
    // When a woken device next gives its host up for silence.
    [[nodiscard]] std::optional<Clock::time_point> silenceDeadline() const;
    [[nodiscard]] std::chrono::nanoseconds outputInterval();
    // The answers on the line, in the device's blocks when it was told to send so.
    [[nodiscard]] bool sendAnswer(const LineWriter& writer, const Bytes& answer);
    // Holds received bytes back until the line could have carried them; false when stopped.
    [[nodiscard]] bool awaitLineInput(const LineWriter& writer, std::size_t count);
    // Whether the host's end of the line runs at the rate the device requires.
    [[nodiscard]] bool hostRateMatches(std::optional<std::uint32_t> required) const;

    PseudoTerminal m_terminal;
    StopSignal m_stop;
    bool m_announce;
    std::chrono::milliseconds m_announceInterval;
    std::chrono::milliseconds m_silenceTimeout;
    Clock::time_point m_lastHeard{}; // the last byte from the host
    bool m_paceOutput;
    bool m_paceInput;
    Clock::time_point m_inputLineFree{}; // when the last byte taken has come over the line

    mutable std::mutex m_mutex; // guards m_core
    DeviceCore m_core;
    std::size_t m_announcementsSent = 0; // guarded by m_mutex
    std::thread m_thread;
};

} // namespace sim
