/*
 * Splits a byte stream into units by judging the front of m_pending. feed adds one byte at a time,
 * and settle calls examine until the front is an unfinished frame or nothing is left. Bytes that
 * cannot start a unit move to m_junk, which is flushed before the next unit so that arrival order
 * holds. feed never looks at the timeout, so the caller has to call expire as time passes.
 */
#include "sim/device/FrameSplitter.h"

#include "sim/device/RequestCodes.h"

namespace sim {

namespace {

constexpr std::size_t kRequestHeader = 5;   // code three times, 16-bit length
constexpr std::size_t kRequestOverhead = 7; // header and the closing FF FF
constexpr std::size_t kOlderReadSize = 9;
constexpr std::size_t kOlderWriteHeader = 7;   // code three times, command, count, address
constexpr std::size_t kOlderWriteOverhead = 9; // header, check byte, FF
constexpr std::size_t kStartSize = 12;
constexpr std::uint16_t kStartAddress = 0xFFFD;
constexpr std::uint8_t kStartDataCount = 2;

enum class Verdict { Incomplete, Complete, Filler, Invalid };

struct Examination {
    Verdict verdict;
    UnitKind kind = UnitKind::Junk;
    std::size_t size = 0;
};

// Compares just the bytes present, so a lone first byte passes, while 10 10 20 fails at its third.
bool codeRepeated(const Bytes& p) {
    for (std::size_t i = 1; i < 3 && i < p.size(); ++i)
        if (p[i] != p[0])
            return false;
    return true;
}

Examination sized(const Bytes& p, UnitKind kind, std::size_t size) {
    return p.size() >= size ? Examination{Verdict::Complete, kind, size} : Examination{Verdict::Incomplete};
}

Examination examineRequest(const Bytes& p) {
    if (p.size() < kRequestHeader)
        return {Verdict::Incomplete};
    // The length counts the payload alone: 10 10 10 00 00 FF FF has length 0 and ends after 0 + 7
    // bytes.
    const std::size_t length = p[3] | p[4] << 8;
    return sized(p, UnitKind::Request, length + kRequestOverhead);
}

Examination examineOlderWrite(const Bytes& p) {
    if (p.size() < kOlderWriteHeader)
        return {Verdict::Incomplete};
    const std::uint8_t count = p[4];
    const std::uint16_t address = static_cast<std::uint16_t>(p[5] << 8 | p[6]);
    // Address 0xFFFD with count 2 marks the start frame, which is one byte longer than the 2 + 9 =
    // 11 of an ordinary write.
    if (address == kStartAddress && count == kStartDataCount)
        return sized(p, UnitKind::StartCommunication, kStartSize);
    return sized(p, UnitKind::OlderWrite, count + kOlderWriteOverhead);
}

// Needs at least one byte, which the loop in settle ensures. Filler and wake values count only at
// the front; inside a frame they are ordinary bytes.
Examination examine(const Bytes& p) {
    const std::uint8_t first = p[0];
    if (first == kFiller)
        return {Verdict::Filler, UnitKind::Junk, 1};
    if (first == kWakeByte)
        return {Verdict::Complete, UnitKind::WakeByte, 1};
    const bool framed = first == kOlderReadCode || first == kOlderWriteCode || isRequestCode(first);
    if (!framed || !codeRepeated(p))
        return {Verdict::Invalid};
    if (first == kOlderReadCode)
        return sized(p, UnitKind::OlderRead, kOlderReadSize);
    if (first == kOlderWriteCode)
        return examineOlderWrite(p);
    return examineRequest(p);
}

} // namespace

std::vector<ReceivedUnit> FrameSplitter::feed(std::span<const std::uint8_t> bytes, TimePoint now) {
    std::vector<ReceivedUnit> units;
    if (!bytes.empty())
        m_lastByte = now;
    for (std::uint8_t byte : bytes) {
        m_pending.push_back(byte);
        settle(units);
    }
    // While a frame is pending the junk is held back, because the pending bytes may yet join the
    // same run.
    if (m_pending.empty())
        flushJunk(units);
    return units;
}

void FrameSplitter::settle(std::vector<ReceivedUnit>& units) {
    while (!m_pending.empty()) {
        const Examination found = examine(m_pending);
        switch (found.verdict) {
        case Verdict::Incomplete:
            return;
        case Verdict::Invalid:
            // Only one byte is given up at a time, so a frame that starts at the next byte is
            // still found.
            m_junk.push_back(m_pending.front());
            m_pending.erase(m_pending.begin());
            continue;
        case Verdict::Filler:
            flushJunk(units);
            m_pending.erase(m_pending.begin());
            continue;
        case Verdict::Complete:
            flushJunk(units);
            units.push_back({found.kind, Bytes(m_pending.begin(), m_pending.begin() + found.size)});
            m_pending.erase(m_pending.begin(), m_pending.begin() + found.size);
            continue;
        }
    }
}

void FrameSplitter::flushJunk(std::vector<ReceivedUnit>& units) {
    if (m_junk.empty())
        return;
    units.push_back({UnitKind::Junk, std::move(m_junk)});
    m_junk.clear();
}

std::optional<ReceivedUnit> FrameSplitter::expire(TimePoint now) {
    // Returning early strands no junk, since feed flushes it whenever nothing is pending.
    if (m_pending.empty() || now - m_lastByte <= m_frameTimeout)
        return std::nullopt;
    m_junk.insert(m_junk.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    ReceivedUnit unit{UnitKind::Junk, std::move(m_junk)};
    m_junk.clear();
    return unit;
}

std::optional<FrameSplitter::TimePoint> FrameSplitter::deadline() const {
    if (m_pending.empty())
        return std::nullopt;
    return m_lastByte + m_frameTimeout;
}

void FrameSplitter::clear() {
    m_pending.clear();
    m_junk.clear();
}

} // namespace sim
