/*
 * Checks that an 18-byte details answer is split into its fields and that a malformed one changes
 * nothing. answerWith builds the well-formed bytes and lets a test choose firmware, capabilities
 * and packet size, while the rest stays fixed and the two checksum bytes are zero. The refusal
 * test derives its bad answers from a good one, each wrong in a single respect.
 */
#include "records/DeviceDetails.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 01, serial 12 34 56 78, firmware, capabilities, four raw bytes, two 16-bit values, checksum, FF
DetailsAnswer answerWith(BYTE firmware, BYTE capabilities, BYTE packetLow, BYTE packetHigh) {
    return {0x01, 0x12, 0x34, 0x56, 0x78,      firmware,   capabilities, 0xA1, 0xB2,
            0xC3, 0xD4, 0x05, 0x80, packetLow, packetHigh, 0x00,         0x00, 0xFF};
}

TEST(DeviceDetails, AnAnswerFillsEveryField) {
    DevDetails details;
    ASSERT_TRUE(ParseDetailsAnswer(answerWith(0x27, 0x0A, 0x00, 0x01), details));
    // Multi-byte values arrive low byte first, so 12 34 56 78 reads as 0x78563412.
    EXPECT_EQ(details.dwSerialNumber, 0x78563412u);
    EXPECT_EQ(details.dwFirmwareMajor, 2u);
    EXPECT_EQ(details.dwFirmwareMinor, 7u);
    EXPECT_EQ(details.abRawBytes, (std::array<BYTE, 4>{0xA1, 0xB2, 0xC3, 0xD4}));
    // 0x0A is binary 1010, so bits 1 and 3 are set, and bit 3 is dwNoFirmware.
    EXPECT_EQ(details.dwCapability0, 0u);
    EXPECT_EQ(details.dwCapability1, 1u);
    EXPECT_EQ(details.dwCapability2, 0u);
    EXPECT_EQ(details.dwNoFirmware, 1u);
    EXPECT_EQ(details.dwFirstValue, 0x8005u);
    EXPECT_EQ(details.dwPacketSize, 256u);
}

TEST(DeviceDetails, OnlyTheLowFourCapabilityBitsCount) {
    DevDetails details;
    ASSERT_TRUE(ParseDetailsAnswer(answerWith(0x10, 0xF8, 0x40, 0x00), details));
    EXPECT_EQ(details.dwCapability0, 0u);
    EXPECT_EQ(details.dwCapability1, 0u);
    EXPECT_EQ(details.dwCapability2, 0u);
    EXPECT_EQ(details.dwNoFirmware, 1u);
    EXPECT_EQ(details.dwPacketSize, 64u);
}

TEST(DeviceDetails, MalformedAnswersLeaveTheRecordAsItWas) {
    const DetailsAnswer good = answerWith(0x27, 0x0A, 0x00, 0x01);
    std::vector<BYTE> endsFE(good.begin(), good.end());
    endsFE.back() = 0xFE;
    std::vector<BYTE> startsWith2(good.begin(), good.end());
    startsWith2.front() = 2;
    // Dropping the first byte and making the next one 1 keeps both ends right, so only the length
    // of 17 is wrong.
    std::vector<BYTE> oneShort(good.begin() + 1, good.end());
    oneShort.front() = 1;
    for (const auto& answer : {endsFE, startsWith2, oneShort}) {
        DevDetails details;
        details.dwSerialNumber = 42;
        EXPECT_FALSE(ParseDetailsAnswer(answer, details));
        EXPECT_EQ(details.dwSerialNumber, 42u);
        EXPECT_EQ(details.dwPacketSize, 0u);
    }
}

} // namespace
