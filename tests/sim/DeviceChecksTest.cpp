/*
 * Checks the check bytes and the sum checksum the simulator computes, against values worked out by
 * hand. Both check bytes combine the byte sum with the two connection values, which is why zero is
 * refused for either.
 */
#include "sim/device/Checksums.h"
#include "tests/sim/PtyClient.h"

#include <gtest/gtest.h>

namespace sim_tests {
namespace {

struct CheckCase {
    const char* bytes;
    std::uint8_t a;
    std::uint8_t b;
    std::uint8_t expected;
};

// Covered bytes of START COMMUNICATION (bytes 3..8) and of a read frame (3..6).
TEST(FrameCheckByte, MatchesTheWorkedExamples) {
    // The result is a times the byte sum, divided by b without remainder, low byte only. The first
    // sum is 517, and 1034 / 5 gives 206, or 0xCE.
    const CheckCase cases[] = {
        {"00 02 FF FD 02 05", 2, 5, 0xCE}, // 2 x 517 / 5 = 206.8
        {"00 02 FF FD 01 02", 1, 2, 0x00}, // 513 / 2 = 256, low byte 0
        {"00 09 00 7D", 1, 3, 0x2C},       // 134 / 3 = 44.67
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim::frameCheckByte(hex(c.bytes), {c.a, c.b}), c.expected) << c.bytes;
}

TEST(AnswerCheckByte, CoversTheThreeBranches) {
    // D is the byte sum times b, and the larger of D and a is divided by the smaller. D = 0 gives
    // 0 without a division.
    const CheckCase cases[] = {
        {"01 02 03", 3, 5, 0x0A}, // D = 30 >= A: 30 / 3
        {"00 00", 3, 5, 0x00},    // D = 0
        {"01", 3, 2, 0x01},       // D = 2 < A: 3 / 2
        {"80 80", 1, 255, 0x00},  // D = 256 x 255 = 65280, / 1, low byte 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim::answerCheckByte(hex(c.bytes), {c.a, c.b}), c.expected) << c.bytes;
}

TEST(SumChecksum, CountsTheBytesAndTheirSum) {
    EXPECT_EQ(sim::sumChecksum(hex("32")), 0x0033);
    EXPECT_EQ(sim::sumChecksum({}), 0);
    // 300 + 76500 is 76800, which wraps at 16 bits to 11264.
    EXPECT_EQ(sim::sumChecksum(sim::Bytes(300, 0xFF)), (300 + 300 * 255) % 65536);
}

TEST(ConnectionValues, RefuseZeroBecauseTheChecksDivideByThem) {
    // The answer check can divide by the first value, the frame check divides by the second.
    EXPECT_FALSE(sim::connectionValues(0, 5));
    EXPECT_FALSE(sim::connectionValues(2, 0));
    EXPECT_TRUE(sim::connectionValues(2, 5));
}

} // namespace
} // namespace sim_tests
