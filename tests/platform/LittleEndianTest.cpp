/*
 * Checks that 16, 24 and 32-bit numbers are read and written low byte first at an offset in a byte
 * vector.
 */
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LittleEndian, ReadsTheLowByteFirstAtTheOffset) {
    const std::vector<BYTE> bytes = {0xEE, 0x01, 0x02, 0x03, 0x84};
    EXPECT_EQ(ReadLe16(bytes, 1), 0x0201);
    EXPECT_EQ(ReadLe24(bytes, 1), 0x030201u);
    EXPECT_EQ(ReadLe32(bytes, 1), 0x84030201u);
}

TEST(LittleEndian, WritesTheLowByteFirstAndReadsBackWhatItWrote) {
    EXPECT_EQ(Le16Bytes(0x8102), (std::array<BYTE, 2>{0x02, 0x81}));
    EXPECT_EQ(Le32Bytes(0x84030201), (std::array<BYTE, 4>{0x01, 0x02, 0x03, 0x84}));

    // PutLe16 fills bytes 1 and 2 and PutLe32 bytes 3 to 6, so byte 0 must keep its 0xEE.
    std::vector<BYTE> bytes(7, 0xEE);
    PutLe16(bytes, 1, 0xFF01);
    PutLe32(bytes, 3, 0x80000002);
    EXPECT_EQ(bytes, (std::vector<BYTE>{0xEE, 0x01, 0xFF, 0x02, 0x00, 0x00, 0x80}));
    EXPECT_EQ(ReadLe16(bytes, 1), 0xFF01);
    EXPECT_EQ(ReadLe32(bytes, 3), 0x80000002u);
}

} // namespace
