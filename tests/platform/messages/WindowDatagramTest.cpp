/*
 * Pins the byte form of a posted window message, eight little-endian bytes each for message,
 * wParam and lParam, and shows that decoding restores the values and goes by the exact length.
 */
#include "platform/messages/WindowDatagram.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(WindowDatagramTest, IsTwentyFourLittleEndianBytes) {
    const auto bytes = encodeWindowDatagram({0x0000029B, 0x0102030405060708, -2});
    // In two's complement -2 is FE followed by seven FF.
    const std::vector<BYTE> expected = {0x9B, 0x02, 0,    0,    0,    0,    0,    0,
                                        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
                                        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), expected);

    const auto decoded = decodeWindowDatagram(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->message, 0x29Bu);
    EXPECT_EQ(decoded->wParam, 0x0102030405060708u);
    EXPECT_EQ(decoded->lParam, -2);
}

TEST(WindowDatagramTest, OnlyExactlyOneDatagramDecodes) {
    const std::vector<BYTE> bytes(25, 0);
    // The bytes stay zero throughout, so only the length, 23, 25 or 24, decides the outcome.
    EXPECT_FALSE(decodeWindowDatagram(std::span(bytes).first(23)));
    EXPECT_FALSE(decodeWindowDatagram(bytes));
    EXPECT_TRUE(decodeWindowDatagram(std::span(bytes).first(24)));
}

} // namespace
