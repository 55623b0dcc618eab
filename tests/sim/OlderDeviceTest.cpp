/*
 * Tests of the simulated device as type 5, which takes frames opened by three F0 (read) or F1
 * (write, start) bytes and closed by FF. A start frame hands over two values, A and B, and the
 * check byte of later requests is the byte sum times A, divided by B, low byte kept. The device
 * answers AA when it accepts, FE when it cannot check a frame and FC when the range does not fit.
 * The frames are worked out by hand, so the tests do not lean on the device's own arithmetic.
 */
#include "tests/sim/DeviceFixture.h"

namespace sim_tests {
namespace {

// START COMMUNICATION frames: S = 2 + 255 + 253 + A + B over bytes 3..8.
constexpr const char* kStartA1B3 = "F1 F1 F1 00 02 FF FD 01 03 AB FF FF"; // 514 / 3 = 171
// The product comes before the division: 518 / 5 x 3 would give 309 and a low byte of 0x35.
constexpr const char* kStartA3B5 = "F1 F1 F1 00 02 FF FD 03 05 36 FF FF"; // 3 x 518 / 5 = 310, low byte 0x36

class OlderDeviceTest : public DeviceFixture {
protected:
    OlderDeviceTest() { options.deviceType = 5; }
};

// The read asks for 9 bytes from 0x7D = 125, so it ends at 133, the last serial byte. Its check: S
// = 9 + 125 = 134, / 3 = 44 = 0x2C.
TEST_F(OlderDeviceTest, AnswersStartCommunicationAndItsSerialNumberRead) {
    startDevice();
    ASSERT_EQ(connect(kStartA1B3), hex("AA FF"));
    // The factory block holds day 75 at 127..128 and the serial 1234567 at 131..133;
    // the check byte: S = 0x4B + 0x87 + 0xD6 + 0x12 = 442, D = 442 x 3 = 1326, / 1 -> 0x2E.
    EXPECT_EQ(exchange("F0 F0 F0 00 09 00 7D 2C FF", 12), hex("AA 00 00 4B 00 00 00 87 D6 12 2E FF"));
}

TEST_F(OlderDeviceTest, WritesAndReadsBackMemoryWithTheConnectionValues) {
    startDevice();
    ASSERT_EQ(connect(kStartA3B5), hex("AA FF"));
    // Write 01 02 03 at 0: S = 3 + 6 = 9, 3 x 9 / 5 = 5. Read 3 at 0: S = 3, 3 x 3 / 5 = 1.
    EXPECT_EQ(exchange("F1 F1 F1 00 03 00 00 01 02 03 05 FF", 2), hex("AA FF"));
    // The answer's check swaps the two values: S = 6, 6 x 5 / 3 = 10 = 0x0A.
    EXPECT_EQ(exchange("F0 F0 F0 00 03 00 00 01 FF", 6), hex("AA 01 02 03 0A FF"));
    // The write has to be in the settings file by the time the read is answered, not only in
    // memory.
    EXPECT_EQ(testing_support::readFile(options.settingsFile).substr(0, 3), "\x01\x02\x03");
}

TEST_F(OlderDeviceTest, FourBlockReadsGiveTheWholeSettingsBlock) {
    startDevice();
    ASSERT_EQ(connect(kStartA1B3), hex("AA FF"));
    // Read frames of 40 bytes: S = 40 + address, check = S / 3.
    const char* reads[] = {"F0 F0 F0 00 28 00 00 0D FF", "F0 F0 F0 00 28 00 28 1A FF",
                           "F0 F0 F0 00 28 00 50 28 FF", "F0 F0 F0 00 28 00 78 35 FF"};
    sim::Bytes block;
    for (const char* read : reads) {
        const auto answer = exchange(read, 43);
        ASSERT_EQ(answer.size(), 43u) << read;
        ASSERT_EQ(answer.front(), 0xAA);
        // Of the 43 bytes only the 40 in the middle are data; AA goes before them, the check byte
        // and FF after.
        block.insert(block.end(), answer.begin() + 1, answer.begin() + 41);
    }
    EXPECT_EQ(block, device->settingsBlock());
    EXPECT_EQ(block.size(), 160u);
}

TEST_F(OlderDeviceTest, RefusesWhatItCannotCheckOrHold) {
    startDevice();
    // 2C is the right check for A = 1 and B = 3, so only the missing start frame can cause this
    // refusal.
    EXPECT_EQ(exchange("F0 F0 F0 00 09 00 7D 2C FF", 2), hex("FE FF")) << "no connection values yet";
    ASSERT_EQ(connect(kStartA1B3), hex("AA FF"));
    const auto before = device->settingsBlock();
    EXPECT_EQ(exchange("F0 F0 F0 00 09 00 7D 2D FF", 2), hex("FE FF")) << "wrong check byte";
    EXPECT_EQ(exchange("F1 F1 F1 00 01 00 00 07 03 FF", 2), hex("FE FF")) << "wrong check byte";
    // The check byte is right here (190 / 3 = 63 = 0x3F), so the range alone is refused, with FC
    // instead of FE.
    EXPECT_EQ(exchange("F0 F0 F0 00 28 00 96 3F FF", 2), hex("FC FF")) << "150 + 40 is past the block";
    EXPECT_EQ(device->settingsBlock(), before);
    host->sendHex(kKeepAlive);
    EXPECT_TRUE(host->readFor(200ms).empty()) << "request framing means nothing to the older device";
}

// The write is acknowledged like any other, yet the serial bytes keep their value.
TEST_F(OlderDeviceTest, AWriteNeverChangesTheUnitsSerialNumber) {
    startDevice();
    ASSERT_EQ(connect(kStartA1B3), hex("AA FF"));
    // Three zero bytes at 131 (0x83): S = 3 + 0x83 = 134, / 3 = 44.
    EXPECT_EQ(exchange("F1 F1 F1 00 03 00 83 00 00 00 2C FF", 2), hex("AA FF"));
    const auto block = device->settingsBlock();
    EXPECT_EQ(sim::Bytes(block.begin() + 131, block.begin() + 134), hex("87 D6 12"));
}

// 0x01000000 is the first value that needs a 25th bit; the block has three bytes for the serial.
TEST_F(OlderDeviceTest, ASerialNumberBeyondTwentyFourBitsIsRefused) {
    options.details.serialNumber = 0x01000000;
    std::string error;
    EXPECT_FALSE(sim::PtyDevice::start(options, error));
    EXPECT_NE(error.find("24 bits"), std::string::npos) << error;
}

} // namespace
} // namespace sim_tests
