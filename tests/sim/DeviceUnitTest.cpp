// Reboots between application and boot loader, the boot loader's answers,
// serial-number writes and firmware programming.

#include "tests/sim/DeviceFixture.h"
#include "tests/sim/TestFrames.h"

namespace sim_tests {
namespace {

const sim::Bytes kRebootToApplication = requestFrame(13, {0});
// 0x25 is request 37; it has no body, so it carries no checksum either.
const sim::Bytes kRebootToBootLoader = hex("25 25 25 00 00 FF FF");

class DeviceUnitTest : public DeviceFixture {
protected:
    // The two serial numbers differ so that a details answer shows which of them it was built
    // from.
    DeviceUnitTest() {
        options.announce = true;
        options.announceInterval = 40ms;
        options.details.serialNumber = 0x00112233;
        options.details.pcbSerialNumber = 0x00445566;
    }

    // Wakes the device with START COMMUNICATION, skipping announcements already on their way.
    void wake() {
        // The fixture's connect would take the first two bytes it hears, which could belong to an
        // announcement. Here everything heard in 150 ms is collected and the last two bytes are
        // checked: a woken device stops announcing, so its answer comes last.
        host->sendHex("AA");
        host->sendHex(kStartCommunication);
        const auto heard = host->readFor(150ms);
        ASSERT_GE(heard.size(), 2u);
        ASSERT_EQ(sim::Bytes(heard.end() - 2, heard.end()), hex("BB FF"));
    }

    sim::Bytes firmwareRecord(std::uint8_t fill, std::uint16_t length) {
        // Six header bytes come before the data: the fill byte, three zeros and the length, low
        // byte first. A fill of 0x22 and a length of 200 give 22 00 00 00 C8 00 and then 200 bytes
        // of 0x22.
        sim::Bytes record = {
            fill, 0, 0, 0, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
        record.insert(record.end(), length, fill);
        return record;
    }
};

TEST_F(DeviceUnitTest, RebootsIntoTheBootLoaderAndBackWithTheirBanners) {
    startDevice();
    wake();
    EXPECT_EQ(exchange(kRebootToBootLoader, 4), sim::bytesOf("AT\r\n"));
    EXPECT_EQ(device->profile().mode, sim::DeviceMode::BootLoader);
    EXPECT_EQ(host->read(4), sim::bytesOf("AT\r\n")) << "announcing again until woken";
    wake();
    const auto details = exchange(kGetDetails, 18);
    ASSERT_EQ(details.size(), 18u);
    // The boot loader reports pcbSerialNumber, 0x00445566, lowest byte first, where the
    // application reports the unit's serial number.
    EXPECT_EQ(sim::Bytes(details.begin() + 1, details.begin() + 5), hex("66 55 44 00"))
        << "the board's number";
    EXPECT_EQ(exchange(kGetSettings, 2), hex("FC FF")) << "the boot loader keeps no settings";

    EXPECT_EQ(exchange(kRebootToApplication, 6), sim::bytesOf("ATV0\r\n"));
    EXPECT_EQ(device->profile().mode, sim::DeviceMode::Application);
    EXPECT_EQ(host->read(4), sim::bytesOf("ATV0"));
    // Both directions count as a reboot.
    EXPECT_EQ(device->content().reboots, 2);
}

TEST_F(DeviceUnitTest, ASerialNumberWriteChangesTheDetailsAndTheBlock) {
    options.announce = false;
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    EXPECT_EQ(exchange(requestFrame(14, hex("78 56 34 12")), 2), hex("BB FF"));
    EXPECT_EQ(device->profile().details.serialNumber, 0x12345678u);
    const sim::Bytes block = device->settingsBlock();
    // A settings write leaves these four bytes alone; request 14 is what changes them, together
    // with the number in the details.
    EXPECT_EQ(sim::Bytes(block.begin(), block.begin() + 4), hex("78 56 34 12"));
    EXPECT_EQ(exchange(requestFrame(14, hex("78 56")), 2), hex("FC FF"));
}

TEST_F(DeviceUnitTest, FirmwareRecordsBetweenStartAndEndBecomeTheImage) {
    options.announce = false;
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    const sim::Bytes first = firmwareRecord(0x11, 3);
    const sim::Bytes second = firmwareRecord(0x22, 200);
    // Each record is introduced by code 32, and the batch ends with a progress item of code 30.
    sim::Bytes batch = {32};
    batch.insert(batch.end(), first.begin(), first.end());
    batch.push_back(32);
    batch.insert(batch.end(), second.begin(), second.end());
    batch.insert(batch.end(), {30, 50, 51, 0}); // progress 50 %, checksum 1 + 50

    // Between 02 and FF the answer has one byte for each item in the batch. Before programming
    // starts the two records are refused with FC, while the progress item is still accepted with
    // BB.
    EXPECT_EQ(exchange(compressedFrame(9, batch), 5), hex("02 FC FC BB FF")) << "no programming started";
    EXPECT_EQ(exchange(hex("1F 1F 1F 00 00 FF FF"), 2), hex("BB FF"));
    EXPECT_EQ(exchange(compressedFrame(9, batch), 5), hex("02 BB BB BB FF"));
    EXPECT_EQ(device->session().progress, 50);
    // Two bytes cannot fill the six-byte record header, so the whole batch is refused with a plain
    // FC FF. The image check below shows that nothing of it was kept.
    EXPECT_EQ(exchange(compressedFrame(9, {32, 1, 2}), 2), hex("FC FF")) << "a record cut short";
    EXPECT_EQ(exchange(hex("21 21 21 00 00 FF FF"), 2), hex("BB FF"));

    // The image keeps the records with their headers but without the item codes and the progress.
    // Each record appears once, so the batch refused before the start left no trace.
    sim::Bytes image = first;
    image.insert(image.end(), second.begin(), second.end());
    EXPECT_EQ(device->content().firmware, image);
    EXPECT_EQ(exchange(hex("21 21 21 00 00 FF FF"), 2), hex("FC FF")) << "nothing to end";
}

} // namespace
} // namespace sim_tests
