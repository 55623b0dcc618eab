#pragma once
// The device's behaviour without its line: bytes in, bytes out. The
// announcement it repeats while it waits for a host, the wake byte, START
// COMMUNICATION, the requests of its framing, and the faults it is told to
// show. Time comes from the caller, so the behaviour is the same however
// the bytes are delivered.
//
// Frames it cannot accept are answered so:
//   - damaged on the way (wrong checksum or check byte, bad end marker,
//     a compressed block that does not unpack): FE FF, "send it again";
//   - well formed but not served (unknown request, wrong payload size,
//     memory outside the block, a framing the type does not speak):
//     the error character, FC FF.
// The older device (type 5) does not know request framing and keeps
// silent on such frames. The encryption flag of a request code is not
// looked at: nothing is ever enciphered. The boot loader answers START
// COMMUNICATION and the requests its table marks, and ignores the older
// framing.
//
// The line rate is the device's business too: a rate switch takes effect
// once its acknowledgement is out (lineSent), and from then on the line
// carries only what a host at the same rate sends (misheard).

#include "sim/device/DeviceSession.h"
#include "sim/device/FaultPlan.h"
#include "sim/device/FrameLog.h"
#include "sim/device/FrameSplitter.h"

namespace sim {

class DeviceCore {
public:
    using TimePoint = FrameSplitter::TimePoint;

    DeviceCore(DeviceProfile profile, SettingsStore settings, FrameLog log,
               std::chrono::milliseconds frameTimeout, DeviceContent content);

    [[nodiscard]] Bytes receive(std::span<const std::uint8_t> bytes, TimePoint now);
    // Bytes sent at another rate than the device's: garbage that starts nothing.
    void mishear(std::span<const std::uint8_t> bytes);
    // The answers just received are on the line: a rate switch they acknowledged holds now.
    void lineSent();
    // The rate a host must use to be heard; nothing until the rate was switched.
    [[nodiscard]] std::optional<std::uint32_t> requiredHostRate() const;
    [[nodiscard]] const LineSettings& line() const { return m_line; }
    // Gives up a frame left unfinished too long.
    void expireFrame(TimePoint now);
    [[nodiscard]] std::optional<TimePoint> frameDeadline() const { return m_splitter.deadline(); }

    [[nodiscard]] bool announcing() const;
    [[nodiscard]] Bytes announcement() const;
    // The host closed the line or fell silent: the device waits for a host again.
    void lineDropped();

    [[nodiscard]] FaultPlan& faults() { return m_faults; }
    [[nodiscard]] const Bytes& settingsBlock() const { return m_settings.block(); }
    [[nodiscard]] const std::vector<std::string>& receivedFrames() const { return m_log.lines(); }
    [[nodiscard]] const SessionState& session() const { return m_state; }
    [[nodiscard]] const DeviceProfile& profile() const { return m_profile; }
    [[nodiscard]] const DeviceContent& content() const { return m_content; }

private:
    [[nodiscard]] Bytes answerUnit(const ReceivedUnit& unit);
    [[nodiscard]] Reply answer(const ReceivedUnit& unit);
    [[nodiscard]] Reply answerStart(std::span<const std::uint8_t> frame);
    [[nodiscard]] Reply answerRequest(std::span<const std::uint8_t> frame);
    [[nodiscard]] Reply answerOlder(const ReceivedUnit& unit);
    [[nodiscard]] DeviceSession handlerContext();

    DeviceProfile m_profile;
    SettingsStore m_settings;
    FrameLog m_log;
    FrameSplitter m_splitter;
    SessionState m_state;
    LineSettings m_line;
    DeviceContent m_content;
    FaultPlan m_faults;
};

} // namespace sim
