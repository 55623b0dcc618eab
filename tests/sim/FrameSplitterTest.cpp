/*
 * Byte streams are fed straight to the splitter, and the units it cuts out are compared by kind
 * and content, with no device or terminal involved. The time is passed in with each call, so the
 * time-out can be tested to the millisecond without waiting. A splitter keeps unfinished bytes
 * between calls, which is why the size of the pieces must not change the result.
 */
#include "sim/device/FrameSplitter.h"
#include "tests/sim/PtyClient.h"

#include <gtest/gtest.h>

namespace sim_tests {
namespace {

using sim::UnitKind;

// The bytes are kept as hex text so that a failed comparison can be read in the test output.
struct Unit {
    UnitKind kind;
    std::string bytes;
    bool operator==(const Unit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Unit& unit) {
    return out << static_cast<int>(unit.kind) << ":" << unit.bytes;
}

const auto kStart = sim::FrameSplitter::TimePoint{};

// Cuts the stream into pieces of chunk bytes, the last one shorter if need be: 11 bytes in fives
// go in as 5, 5 and 1. A chunk of 0 would never advance. All pieces carry the same time, so the
// time-out plays no part.
std::vector<Unit> split(const sim::Bytes& stream, std::size_t chunk) {
    sim::FrameSplitter splitter(1000ms);
    std::vector<Unit> units;
    for (std::size_t i = 0; i < stream.size(); i += chunk) {
        const auto piece = std::span(stream).subspan(i, std::min(chunk, stream.size() - i));
        for (auto& unit : splitter.feed(piece, kStart))
            units.push_back({unit.kind, sim::toHex(unit.bytes)});
    }
    return units;
}

TEST(FrameSplitter, FindsEveryKindOfUnitHoweverTheBytesArrive) {
    // The two leading FF bytes yield no unit at all, not even junk. START COMMUNICATION and the
    // older write begin with the same five bytes, F1 F1 F1 00 02, and differ from the sixth on.
    const sim::Bytes stream = hex("FF FF AA"
                                  " F1 F1 F1 00 02 FF FD 02 05 CE FF FF"
                                  " 10 10 10 00 00 FF FF"
                                  " 1E 1E 1E 03 00 32 33 00 FF FF"
                                  " F0 F0 F0 00 09 00 7D 2C FF"
                                  " F1 F1 F1 00 02 00 28 01 02 05 FF"
                                  " 85 85 85 03 00 01 02 03 FF FF");
    const std::vector<Unit> expected{
        {UnitKind::WakeByte, "AA"},
        {UnitKind::StartCommunication, "F1 F1 F1 00 02 FF FD 02 05 CE FF FF"},
        {UnitKind::Request, "10 10 10 00 00 FF FF"},
        {UnitKind::Request, "1E 1E 1E 03 00 32 33 00 FF FF"},
        {UnitKind::OlderRead, "F0 F0 F0 00 09 00 7D 2C FF"},
        {UnitKind::OlderWrite, "F1 F1 F1 00 02 00 28 01 02 05 FF"},
        {UnitKind::Request, "85 85 85 03 00 01 02 03 FF FF"},
    };
    // Single bytes put a break at every possible place, fives let pieces straddle two units, and
    // the full size delivers all units in one call.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, stream.size()})
        EXPECT_EQ(split(stream, chunk), expected) << "chunks of " << chunk;
}

// The skipped bytes come out as one unit, ahead of the frame. The search has to move on byte by
// byte: dropping all of 05 05 04 would lose the first byte of the real frame.
TEST(FrameSplitter, SkipsBytesThatStartNoFrameAndResynchronises) {
    // "05 05 04" is no code triple; the frame starts at the first of the three 04.
    EXPECT_EQ(
        split(hex("41 54 05 05 04 04 04 00 00 FF FF"), 1),
        (std::vector<Unit>{{UnitKind::Junk, "41 54 05 05"}, {UnitKind::Request, "04 04 04 00 00 FF FF"}}));
}

TEST(FrameSplitter, GivesUpAFrameLeftUnfinished) {
    sim::FrameSplitter splitter(100ms);
    EXPECT_TRUE(splitter.feed(hex("04 04 04 00"), kStart).empty());
    ASSERT_TRUE(splitter.deadline());
    // The limit itself is still in time: at 100 ms nothing is given up, at 101 ms the bytes come
    // back as junk and the deadline is cleared.
    EXPECT_FALSE(splitter.expire(kStart + 100ms));
    auto junk = splitter.expire(kStart + 101ms);
    ASSERT_TRUE(junk);
    EXPECT_EQ(junk->kind, UnitKind::Junk);
    EXPECT_EQ(sim::toHex(junk->bytes), "04 04 04 00");
    EXPECT_FALSE(splitter.deadline());
    // The next frame is read afresh.
    ASSERT_EQ(splitter.feed(hex("10 10 10 00 00 FF FF"), kStart + 200ms).size(), 1u);
}

} // namespace
} // namespace sim_tests
