/*
 * Checks the frames sent to older devices and the check byte of their answers against bytes worked
 * out by hand. Two connection values, a and b, scale a byte sum into the check: a request carries
 * a x S / b, and an answer is checked with the division the other way round. The values are drawn
 * from the clock's second, so the start-frame tests hold the clock still to get the same frame
 * again.
 */
#include "Zorelo/frames/OlderDeviceFrames.h"
#include "Zorelo/frames/StartCommunication.h"
#include "platform/clock/Clock.h"
#include "tests/support/ProgramLogFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Bytes = std::vector<BYTE>;

constexpr std::time_t kSomeSecond = 1797318000;

// S is the sum of the five bytes from 0x02 to 0x05: 2 + 255 + 253 + 2 + 5 = 517. Then 2 x 517 / 5
// = 206, which is 0xCE.
TEST(StartCommunication, CarriesTheValuesAndTheirCheckByte) {
    Bytes frame(12);
    DWORD length = 12;
    ASSERT_TRUE(BuildStartCommunication({2, 5}, frame.data(), length));
    EXPECT_EQ(length, 12u);
    EXPECT_THAT(frame, ElementsAre(0xF1, 0xF1, 0xF1, 0x00, 0x02, 0xFF, 0xFD, 0x02, 0x05, 0xCE, 0xFF, 0xFF));

    // S = 513; 513 / 2 = 256 keeps only its low byte.
    ASSERT_TRUE(BuildStartCommunication({1, 2}, frame.data(), length));
    EXPECT_EQ(frame[9], 0x00);
}

// The needed size is reported whether the given length is too small or, with no buffer, too large,
// so a caller can ask for it first.
TEST(StartCommunication, ShortBufferGetsNothingAndTheLengthIs12EitherWay) {
    Bytes frame(11, 0xAB);
    DWORD length = 11;
    EXPECT_FALSE(BuildStartCommunication({2, 5}, frame.data(), length));
    EXPECT_EQ(length, 12u);
    EXPECT_EQ(frame, Bytes(11, 0xAB));
    length = 100;
    EXPECT_FALSE(BuildStartCommunication({2, 5}, nullptr, length));
    EXPECT_EQ(length, 12u);
}

// Asks for 5000 seconds in a row: each pair must have a from 1 to 3 and b above a up to 15, and
// together they must reach each allowed pair.
TEST(ConnectionValues, StayInTheirRangesAndCoverThemOverManySeconds) {
    std::set<std::pair<int, int>> seen;
    for (std::time_t second = kSomeSecond; second < kSomeSecond + 5000; ++second) {
        const ConnectionValues values = DrawConnectionValues(second);
        ASSERT_GE(values.a, 1);
        ASSERT_LE(values.a, 3);
        ASSERT_LT(values.a, values.b);
        ASSERT_LE(values.b, 15);
        seen.insert({values.a, values.b});
    }
    // Every pair the ranges allow: 14 + 13 + 12.
    EXPECT_EQ(seen.size(), 39u);
}

class StartRequestTest : public device_testing::ProgramLogFixture {
protected:
    // Stands still unless a test moves it, so frames built in one test share a second and with it
    // their values.
    platform::ManualClock clock{kSomeSecond};
    platform::ScopedClock useClock{clock};

    Bytes startFrame() {
        Bytes frame(START_FRAME_SIZE);
        DWORD length = START_FRAME_SIZE;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(CreateRequest(frame.data(), length));
        return frame;
    }
};

TEST_F(StartRequestTest, FramesOfOneSecondCarryTheSameValues) {
    const Bytes first = startFrame();
    EXPECT_EQ(startFrame(), first);
    const ConnectionValues drawn = DrawConnectionValues(kSomeSecond);
    EXPECT_EQ(first[START_VALUE_A_OFFSET], drawn.a);
    EXPECT_EQ(first[START_VALUE_B_OFFSET], drawn.b);
    EXPECT_THAT(takeLog(), HasSubstr("CreateRequest: START COMMUNICATION"));

    // Building the frame straight from the drawn values must give the same bytes, which ties
    // CreateRequest to the two functions tested above.
    Bytes expected(START_FRAME_SIZE);
    DWORD length = START_FRAME_SIZE;
    ASSERT_TRUE(BuildStartCommunication(drawn, expected.data(), length));
    EXPECT_EQ(first, expected);
}

// The check sums count and address, 9 + 0x7D = 134, the other bytes being 0. Then 1 x 134 / 3 =
// 44, or 0x2C.
TEST(OlderDeviceFrames, ReadFrameChecksCommandCountAndAddress) {
    Bytes frame(9);
    DWORD length = 9;
    ASSERT_TRUE(CreateReadFrame(0x7D, 0, 9, 1, 3, frame.data(), length));
    EXPECT_THAT(frame, ElementsAre(0xF0, 0xF0, 0xF0, 0x00, 0x09, 0x00, 0x7D, 0x2C, 0xFF));

    length = 8;
    EXPECT_FALSE(CreateReadFrame(0x7D, 0, 9, 1, 3, frame.data(), length));
    EXPECT_EQ(length, 9u);
}

TEST(OlderDeviceFrames, WriteFrameCarriesItsDataUnderTheCheck) {
    Bytes data(40);
    // The bytes 1 to 40 add up to 820 and differ from each other, so a shifted copy would be
    // noticed.
    std::iota(data.begin(), data.end(), BYTE{1});
    Bytes frame(49);
    DWORD length = 49;
    ASSERT_TRUE(CreateWriteFrame(80, 0, data, 2, 7, frame.data(), length));
    EXPECT_EQ(length, 49u);
    EXPECT_THAT(Bytes(frame.begin(), frame.begin() + 7), ElementsAre(0xF1, 0xF1, 0xF1, 0x00, 40, 0x00, 80));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), frame.begin() + 7));
    // The check covers the 44 bytes from the command on: 40 + 80 + 820.
    EXPECT_EQ(frame[47], static_cast<BYTE>(2 * 940 / 7));
    EXPECT_EQ(frame[48], 0xFF);

    length = 48;
    EXPECT_FALSE(CreateWriteFrame(80, 0, data, 2, 7, frame.data(), length));
    EXPECT_EQ(length, 49u);
}

// 260 bytes leave 260 - 256 = 4, so the frame holds four data bytes and nine others. The 64-byte
// buffer is enough for that and the length drops to 13.
TEST(OlderDeviceFrames, WriteFrameTakesItsCountModulo256) {
    const Bytes data(260, 0x01);
    Bytes frame(64);
    DWORD length = 64;
    ASSERT_TRUE(CreateWriteFrame(0, 0, data, 1, 2, frame.data(), length));
    EXPECT_EQ(length, 13u);
    EXPECT_EQ(frame[4], 4);
}

// S sums the data between the first byte and the check, and D = S x B. The check is D / A when D
// is at least A, otherwise A / D, and 0 when D is 0, which avoids a division by zero.
TEST(OlderDeviceAnswers, CheckByteComesFromTheDataSum) {
    const Bytes good = {0xAA, 0x01, 0x02, 0x03, 0x0A, 0xFF}; // S 6, D 30, 30 / 3
    EXPECT_EQ(AnswerCheckByte(good, 3, 5), 0x0A);
    EXPECT_TRUE(IsAnswerCheckGood(good, 3, 5));
    // With A = 1 the check would be 30, not 0x0A.
    EXPECT_FALSE(IsAnswerCheckGood(good, 1, 5));

    // D below A divides the other way round: S 1, D 2, 3 / 2.
    EXPECT_EQ(AnswerCheckByte(Bytes{0xAA, 0x01, 0x00, 0xFF}, 3, 2), 1);

    const Bytes zeroSum = {0xAA, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(AnswerCheckByte(zeroSum, 3, 5), 0);
    EXPECT_TRUE(IsAnswerCheckGood(zeroSum, 3, 5));
    // D wraps to 0: 4096 x 16 = 65536.
    Bytes wrapping = {0xAA};
    // The data is 16 x 255 + 16 = 4096; the last two bytes are check and end and stay out of the
    // sum.
    wrapping.insert(wrapping.end(), 16, 0xFF);
    wrapping.insert(wrapping.end(), {0x10, 0x00, 0xFF});
    EXPECT_EQ(AnswerCheckByte(wrapping, 1, 16), 0);
}

// Three bytes are the least an answer can have: start, check and end. Without data the expected
// check is 0, so a 0 passes; two bytes or none leave no room for a check and fail.
TEST(OlderDeviceAnswers, ShortAnswersHaveNoDataAndNeverReadPastTheirEnd) {
    EXPECT_EQ(AnswerCheckByte(Bytes{0xAA, 0x00, 0xFF}, 3, 5), 0);
    EXPECT_TRUE(IsAnswerCheckGood(Bytes{0xAA, 0x00, 0xFF}, 3, 5));
    EXPECT_FALSE(IsAnswerCheckGood(Bytes{0xAA, 0xFF}, 3, 5));
    EXPECT_FALSE(IsAnswerCheckGood(Bytes{}, 3, 5));
}

} // namespace
