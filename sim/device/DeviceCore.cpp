/*
 * Turns received bytes into answer bytes. The splitter cuts the input into units; each is logged,
 * and frames go on, through the fault plan where it applies, to the function for their framing.
 * Request handlers work directly on the core's state through a session of references. A rate
 * switch stays pending until the caller reports the answers sent, so lineSent must follow once the
 * bytes from receive are out.
 */
#include "sim/device/DeviceCore.h"

#include "sim/device/OlderMemory.h"
#include "sim/device/RequestCodes.h"
#include "sim/device/RequestHandlers.h"

namespace sim {

namespace {

constexpr std::string_view kApplicationAnnouncement = "ATV0\r\n";
constexpr std::string_view kBootLoaderAnnouncement = "AT\r\n";

} // namespace

DeviceCore::DeviceCore(DeviceProfile profile, SettingsStore settings, FrameLog log,
                       std::chrono::milliseconds frameTimeout, DeviceContent content)
    : m_profile(profile), m_settings(std::move(settings)), m_log(std::move(log)), m_splitter(frameTimeout),
      m_line(LineSettings::startingAt(profile.initialLineRate)), m_content(std::move(content)) {}

// Lends the handlers the core's own members, so what they change takes effect at once. The session
// must not outlive the core.
DeviceSession DeviceCore::handlerContext() {
    return DeviceSession{m_profile, m_settings, m_state, m_line, m_content};
}

Bytes DeviceCore::receive(std::span<const std::uint8_t> bytes, TimePoint now) {
    Bytes line;
    // One call may complete several units or none; the answers are joined in the order the units
    // arrived.
    for (const auto& unit : m_splitter.feed(bytes, now)) {
        m_log.record(unit);
        const Bytes answer = answerUnit(unit);
        line.insert(line.end(), answer.begin(), answer.end());
    }
    return line;
}

void DeviceCore::mishear(std::span<const std::uint8_t> bytes) {
    // A half-received frame is dropped too, or bytes that follow the garbage could complete it.
    m_splitter.clear();
    m_log.record(ReceivedUnit{UnitKind::Junk, Bytes(bytes.begin(), bytes.end())});
}

void DeviceCore::lineSent() {
    if (m_line.nextRate)
        m_line.rate = *m_line.nextRate;
    // Cleared so that a later call without a new switch leaves the rate alone.
    m_line.nextRate.reset();
}

std::optional<std::uint32_t> DeviceCore::requiredHostRate() const {
    return m_line.rateSwitched ? std::optional(m_line.rate) : std::nullopt;
}

Bytes DeviceCore::answerUnit(const ReceivedUnit& unit) {
    if (unit.kind == UnitKind::Junk)
        return {};
    // Set before any fault applies, so even a silenced request stops the announcements.
    m_state.awake = true;
    if (unit.kind == UnitKind::WakeByte)
        return {};
    // The emptiness test must come before bytes[0] is read. The mask keeps bits outside the
    // request code from spoiling the match.
    const bool faultsKeptForAnother =
        m_faults.onlyRequest && (unit.kind != UnitKind::Request || unit.bytes.empty() ||
                                 (unit.bytes[0] & kRequestBits) != *m_faults.onlyRequest);
    if (faultsKeptForAnother)
        return answer(unit).bytes;
    // The answer is made inside the lambda, so a silenced or refused request never reaches its
    // handler and changes no settings.
    return answerWithFaults(m_faults, [&] { return answer(unit); });
}

Reply DeviceCore::answer(const ReceivedUnit& unit) {
    switch (unit.kind) {
    case UnitKind::StartCommunication:
        return answerStart(unit.bytes);
    case UnitKind::Request:
        return answerRequest(unit.bytes);
    case UnitKind::OlderRead:
    case UnitKind::OlderWrite:
        return m_profile.mode == DeviceMode::BootLoader ? noReply() : answerOlder(unit);
    // answerUnit has already returned for these two kinds, so neither uses up a fault count.
    case UnitKind::WakeByte:
    case UnitKind::Junk:
        break;
    }
    return noReply();
}

Reply DeviceCore::answerStart(std::span<const std::uint8_t> frame) {
    auto values = openStartCommunication(frame);
    // A damaged frame leaves the values of an earlier START COMMUNICATION in force.
    if (!values)
        return shortAnswer(kRefusalCorrupt);
    m_state.connection = values;
    return shortAnswer(m_profile.type->answerByte);
}

Reply DeviceCore::answerRequest(std::span<const std::uint8_t> frame) {
    if (m_profile.type->framing != Framing::Requests)
        return noReply();
    auto opened = openRequestFrame(frame);
    const auto* request = std::get_if<Request>(&opened);
    if (request == nullptr)
        return shortAnswer(kRefusalCorrupt);
    const auto* handler = findRequestHandler(request->request());
    if (handler == nullptr || (m_profile.mode == DeviceMode::BootLoader && !handler->bootLoader))
        return shortAnswer(kErrorChar);
    auto context = handlerContext();
    return handler->answer(context, *request);
}

Reply DeviceCore::answerOlder(const ReceivedUnit& unit) {
    if (m_profile.type->framing != Framing::OlderMemory)
        return shortAnswer(kErrorChar);
    // Without START COMMUNICATION there are no values to check the frame with.
    if (!m_state.connection)
        return shortAnswer(kRefusalCorrupt);
    auto context = handlerContext();
    if (unit.kind == UnitKind::OlderRead) {
        auto read = openOlderRead(unit.bytes, *m_state.connection);
        return read ? answerOlderRead(context, *read, *m_state.connection) : shortAnswer(kRefusalCorrupt);
    }
    auto write = openOlderWrite(unit.bytes, *m_state.connection);
    return write ? answerOlderWrite(context, *write) : shortAnswer(kRefusalCorrupt);
}

void DeviceCore::expireFrame(TimePoint now) {
    if (auto junk = m_splitter.expire(now))
        m_log.record(*junk);
}

bool DeviceCore::announcing() const {
    return !m_state.awake;
}

Bytes DeviceCore::announcement() const {
    return bytesOf(m_profile.mode == DeviceMode::BootLoader ? kBootLoaderAnnouncement
                                                            : kApplicationAnnouncement);
}

void DeviceCore::lineDropped() {
    // Ends the session and any rate switch. Settings, content, faults, the log and the current
    // mode stay as they are.
    m_splitter.clear();
    m_state = SessionState{};
    m_line = LineSettings::startingAt(m_profile.initialLineRate);
}

} // namespace sim
