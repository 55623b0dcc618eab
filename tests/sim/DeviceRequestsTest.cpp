/*
 * Single requests are sent over the pseudo-terminal, and both the answer bytes and the state they
 * leave in the device are checked: the settings block, its file, the frame log and the session.
 * Options are filled in first, then startDevice opens device and host, and connect wakes the
 * device where a test wants a session. In the refusals here FE FF answers a damaged frame, while
 * FC FF answers an intact one whose request or content is not accepted.
 */
#include "tests/sim/DeviceFixture.h"
#include "tests/sim/TestFrames.h"

#include <numeric>
#include <string>
#include <thread>

namespace sim_tests {
namespace {

struct TypeCase {
    int type;
    const char* answer;
};

// Each parameter pairs a device type with the two bytes that must answer both START COMMUNICATION
// and a keep-alive.
class DeviceTypeTest : public DeviceFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DeviceTypeTest, AnswersStartCommunicationAndKeepAliveWithItsTypeBytes) {
    options.deviceType = GetParam().type;
    startDevice();
    EXPECT_EQ(connect(), hex(GetParam().answer));
    EXPECT_EQ(exchange(kKeepAlive, 2), hex(GetParam().answer));
}

INSTANTIATE_TEST_SUITE_P(RequestFramedTypes, DeviceTypeTest,
                         ::testing::Values(TypeCase{0, "BB FF"}, TypeCase{2, "DD FF"}, TypeCase{3, "BC FF"},
                                           TypeCase{6, "BE FF"}));

TEST_F(DeviceFixture, DetailsAnswerIsTheCheckedEighteenBytes) {
    // Chosen so that the number, sent lowest byte first, reads 12 34 56 78 in the answer.
    options.details.serialNumber = 0x78563412;
    options.details.firmwareMajor = 2;
    options.details.firmwareMinor = 7;
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    const auto answer = exchange(kGetDetails, 18);
    ASSERT_EQ(answer.size(), 18u);
    EXPECT_EQ(answer[0], 0x01);
    EXPECT_EQ(sim::Bytes(answer.begin() + 1, answer.begin() + 5), hex("12 34 56 78"));
    // Major and minor version share one byte, four bits each: 2.7 is sent as 0x27.
    EXPECT_EQ(answer[5], 0x27);
    EXPECT_EQ(answer[6] & 0x08, 0) << "the application firmware is there";
    // Three code bytes, two of length, 1024 of block, two of checksum and two of end marker make
    // 1033.
    EXPECT_GE(answer[13] | answer[14] << 8, 1033) << "a whole settings write fits in a frame";
    EXPECT_TRUE(checkedAnswerHolds(answer));
}

TEST_F(DeviceFixture, DetailsTellADeviceWithoutFirmware) {
    options.details.noFirmware = true;
    startDevice();
    // No connect comes before this: the details request is answered without START COMMUNICATION.
    const auto answer = exchange(kGetDetails, 18);
    ASSERT_EQ(answer.size(), 18u);
    EXPECT_EQ(answer[6] & 0x08, 0x08);
}

TEST_F(DeviceFixture, SettingsAnswerCarriesTheFactoryBlockWithItsChecksum) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    const auto answer = exchange(kGetSettings, 1028);
    ASSERT_EQ(answer.size(), 1028u);
    EXPECT_EQ(answer[0], 0x03);
    EXPECT_TRUE(checkedAnswerHolds(answer));
    // The block follows the type byte; behind it come two checksum bytes and the end marker, 1028
    // bytes in all.
    const sim::Bytes block(answer.begin() + 1, answer.begin() + 1025);
    EXPECT_EQ(block, device->settingsBlock());
    EXPECT_EQ(block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24, 1234567)
        << "the unit's serial number";
    // The block is kept in the settings file from the start.
    EXPECT_EQ(sim::bytesOf(testing_support::readFile(options.settingsFile)), block);
}

// Bytes count from 0 and wrap after 255, so the pattern repeats four times. That makes the block
// easy to compress, and its first bytes 00 01 02 03 differ from the stored serial number.
sim::Bytes aNewBlock() {
    sim::Bytes block(1024);
    std::iota(block.begin(), block.end(), 0);
    return block;
}

// Bytes 0..3 are the unit's serial number, which a write never changes.
sim::Bytes asStored(sim::Bytes block) {
    const sim::Bytes serial = hex("87 D6 12 00"); // 1234567
    std::copy(serial.begin(), serial.end(), block.begin());
    return block;
}

TEST_F(DeviceFixture, SettingsWriteIsStoredWhetherCompressedOrNot) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    auto block = aNewBlock();
    EXPECT_EQ(exchange(requestFrame(0x05, block), 2), hex("BB FF"));
    EXPECT_EQ(device->settingsBlock(), asStored(block));

    // Changing one byte (it was 0xF4) makes the second write differ from the first; otherwise a
    // compressed write that was acknowledged but not stored would go unnoticed.
    block[500] = 0xEE;
    const auto compressed = compressedFrame(0x05, block);
    // Makes sure the frame really is compressed, since a plain one would take 1033 bytes.
    ASSERT_LT(compressed.size(), 1024u);
    EXPECT_EQ(exchange(compressed, 2), hex("BB FF"));
    EXPECT_EQ(device->settingsBlock(), asStored(block));
    EXPECT_EQ(sim::bytesOf(testing_support::readFile(options.settingsFile)), asStored(block));
    // Byte 500 of the block is byte 501 of the answer, behind the type byte.
    EXPECT_EQ(exchange(kGetSettings, 1028).at(501), 0xEE);
}

struct RejectionCase {
    const char* name;
    sim::Bytes frame;
    const char* answer;
};

std::vector<RejectionCase> rejectionCases() {
    const auto block = aNewBlock();
    auto badChecksum = requestFrame(0x05, block);
    // The body starts after three code bytes and two length bytes, so this index is the first
    // checksum byte.
    badChecksum[5 + 1024] ^= 0x01;
    auto badEnd = requestFrame(0x05, block);
    badEnd.back() = 0xFE;
    // The checksum is damaged before compression, so the frame and the compressed data are both
    // well formed and the error shows only after unpacking.
    auto innerChecksumWrong = withChecksum(block);
    innerChecksumWrong.back() ^= 0x01;
    auto truncated = nrv2b(withChecksum(block));
    // The frame is built around the shortened data with a matching length, so the fault lies in
    // the compressed data and not in the framing.
    truncated.resize(truncated.size() - 10);
    return {
        {"checksum", badChecksum, "FE FF"},
        {"end marker", badEnd, "FE FF"},
        {"compressed checksum", framed(0x85, nrv2b(innerChecksumWrong)), "FE FF"},
        {"truncated compressed block", framed(0x85, truncated), "FE FF"},
        {"length 1", framed(0x10, hex("00")), "FE FF"},
        {"short settings block", requestFrame(0x05, sim::Bytes(10, 1)), "FC FF"},
        {"request not served", hex("06 06 06 00 00 FF FF"), "FC FF"},
        {"older framing", hex("F0 F0 F0 00 09 00 7D 2C FF"), "FC FF"},
    };
}

TEST_F(DeviceFixture, RefusesDamagedAndUnservedFramesAndKeepsItsBlock) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    const auto before = device->settingsBlock();
    for (const auto& c : rejectionCases()) {
        EXPECT_EQ(exchange(c.frame, 2), hex(c.answer)) << c.name;
        EXPECT_EQ(device->settingsBlock(), before) << c.name;
        // The keep-alive shows that nothing of the refused frame is left over to be taken for the
        // start of the next one.
        EXPECT_EQ(exchange(kKeepAlive, 2), hex("BB FF")) << "still serving after " << c.name;
    }
}

TEST_F(DeviceFixture, OdometerResetLandsInTheSettingsBlock) {
    startDevice();
    ASSERT_EQ(exchange(requestFrame(29, hex("00 00 48 42")), 2), hex("BB FF")); // 50.0f
    const auto block = device->settingsBlock();
    EXPECT_EQ(sim::Bytes(block.begin() + 403, block.begin() + 407), hex("00 00 48 42"));
}

TEST_F(DeviceFixture, LogsEveryFrameItReceivedAsOneHexLine) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    // Two bytes that start no frame are logged together as one line behind "! ", ahead of the
    // keep-alive that follows them.
    host->sendHex("4C 4F");
    ASSERT_EQ(exchange(kKeepAlive, 2), hex("BB FF"));
    const std::vector<std::string> expected{"AA", kStartCommunication, "! 4C 4F", kKeepAlive};
    EXPECT_EQ(device->receivedFrames(), expected);
    EXPECT_EQ(testing_support::readFile(options.frameLogFile),
              "AA\n" + std::string(kStartCommunication) + "\n! 4C 4F\n" + kKeepAlive + "\n");
}

TEST_F(DeviceFixture, AnEndedSessionAnnouncesAgain) {
    options.announce = true;
    options.announceInterval = 30ms;
    startDevice();
    ASSERT_EQ(host->read(6), sim::bytesOf("ATV0\r\n"));
    host->sendHex("AA");
    ASSERT_TRUE(eventually([&] { return device->session().awake; }));
    // The announcements sent before the wake byte arrived; the pseudo-terminal
    // may hand them over late, so exactly those are read, however long they take.
    const std::size_t announced = device->announcementsSent();
    ASSERT_GE(announced, 1u);
    std::string before;
    // Counting starts at 1 because one announcement has already been read. If three were sent, two
    // are still due, which is 12 bytes.
    for (std::size_t i = 1; i < announced; ++i)
        before += "ATV0\r\n";
    EXPECT_EQ(host->read(before.size()), sim::bytesOf(before));
    // Time for the announcements an awake device must not send; none may come
    // ahead of the answer either.
    std::this_thread::sleep_for(3 * options.announceInterval);
    EXPECT_EQ(device->announcementsSent(), announced) << "an awake device does not announce";
    EXPECT_EQ(exchange(kStartCommunication, 2), hex("BB FF"));
    // Request 0x0B ends the session: it is still acknowledged, and only then do the announcements
    // resume.
    EXPECT_EQ(exchange("0B 0B 0B 00 00 FF FF", 2), hex("BB FF"));
    EXPECT_EQ(host->read(12), sim::bytesOf("ATV0\r\nATV0\r\n"));
}

} // namespace
} // namespace sim_tests
