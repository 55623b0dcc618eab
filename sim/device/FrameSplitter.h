#pragma once
// Cuts the bytes arriving on the line into the units the device reacts to:
// the wake byte, request frames, the older framing's reads and writes
// (START COMMUNICATION among them) and runs of bytes that start none of
// these. Whether a frame's checks hold is decided later; this only finds
// where each one ends. Filler bytes 0xFF between units are dropped.

#include "sim/common/HexText.h"

#include <chrono>
#include <optional>
#include <vector>

namespace sim {

enum class UnitKind { WakeByte, Request, StartCommunication, OlderRead, OlderWrite, Junk };

struct ReceivedUnit {
    UnitKind kind;
    Bytes bytes;
};

class FrameSplitter {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // A frame left unfinished for longer than this is given up as junk.
    explicit FrameSplitter(std::chrono::milliseconds frameTimeout) : m_frameTimeout(frameTimeout) {}

    [[nodiscard]] std::vector<ReceivedUnit> feed(std::span<const std::uint8_t> bytes, TimePoint now);
    [[nodiscard]] std::optional<ReceivedUnit> expire(TimePoint now);
    [[nodiscard]] std::optional<TimePoint> deadline() const;
    // The line went down: whatever was half received is forgotten.
    void clear();

private:
    void settle(std::vector<ReceivedUnit>& units);
    void flushJunk(std::vector<ReceivedUnit>& units);

    std::chrono::milliseconds m_frameTimeout;
    Bytes m_pending;
    Bytes m_junk;
    TimePoint m_lastByte{};
};

} // namespace sim
