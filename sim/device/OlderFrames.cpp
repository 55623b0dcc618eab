#include "sim/device/OlderFrames.h"

#include "sim/device/RequestCodes.h"

namespace sim {

namespace {

// Offsets shared by the read and write frames.
constexpr std::size_t kCommand = 3;
constexpr std::size_t kCount = 4;
constexpr std::size_t kAddressHigh = 5;
constexpr std::size_t kAddressLow = 6;
constexpr std::size_t kData = 7;
// START COMMUNICATION: its two data bytes, and one more 0xFF after the frame.
constexpr std::size_t kStartValueA = 7;
constexpr std::size_t kStartValueB = 8;

std::uint16_t addressOf(std::span<const std::uint8_t> frame) {
    return static_cast<std::uint16_t>(frame[kAddressHigh] << 8 | frame[kAddressLow]);
}

// The check byte follows the covered bytes; the end marker follows it.
bool checkHolds(std::span<const std::uint8_t> frame, std::size_t checkAt, ConnectionValues values) {
    const auto covered = frame.subspan(kCommand, checkAt - kCommand);
    return frame[checkAt + 1] == kFiller && frame[checkAt] == frameCheckByte(covered, values);
}

} // namespace

std::optional<ConnectionValues> openStartCommunication(std::span<const std::uint8_t> frame) {
    auto values = connectionValues(frame[kStartValueA], frame[kStartValueB]);
    const std::size_t checkAt = kStartValueB + 1;
    if (!values || frame.back() != kFiller || !checkHolds(frame, checkAt, *values))
        return std::nullopt;
    return values;
}

std::optional<OlderRead> openOlderRead(std::span<const std::uint8_t> frame, ConnectionValues values) {
    if (!checkHolds(frame, kData, values))
        return std::nullopt;
    return OlderRead{frame[kCommand], frame[kCount], addressOf(frame)};
}

std::optional<OlderWrite> openOlderWrite(std::span<const std::uint8_t> frame, ConnectionValues values) {
    const std::size_t count = frame[kCount];
    if (!checkHolds(frame, kData + count, values))
        return std::nullopt;
    const auto data = frame.subspan(kData, count);
    return OlderWrite{frame[kCommand], addressOf(frame), Bytes(data.begin(), data.end())};
}

} // namespace sim
