#include "tests/sim/DeviceFixture.h"

namespace sim_tests {
namespace {

class DeviceLineTest : public DeviceFixture {
protected:
    DeviceLineTest() {
        options.announce = true;
        options.announceInterval = 30ms;
    }
};

TEST_F(DeviceLineTest, ApplicationAnnouncesItselfAgainAndAgain) {
    startDevice();
    EXPECT_EQ(host->read(18), sim::bytesOf("ATV0\r\nATV0\r\nATV0\r\n"));
}

TEST_F(DeviceLineTest, BootLoaderAnnouncesItselfUntilWokenAndThenAnswers) {
    options.mode = sim::DeviceMode::BootLoader;
    startDevice();
    EXPECT_EQ(host->read(8), sim::bytesOf("AT\r\nAT\r\n"));
    host->sendHex("AA");
    host->sendHex(kStartCommunication);
    const auto after = host->readFor(200ms);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(sim::Bytes(after.end() - 2, after.end()), hex("BB FF")) << sim::toHex(after);
    EXPECT_EQ((after.size() - 2) % 4, 0u)
        << "only whole announcements before the answer: " << sim::toHex(after);
    EXPECT_TRUE(host->readFor(100ms).empty()) << "a woken boot loader is quiet";
}

TEST_F(DeviceLineTest, SilentPortSendsNothing) {
    options.announce = false;
    startDevice();
    EXPECT_TRUE(host->readFor(150ms).empty());
}

// The converter keeps what the device sent while the port was closed: the
// unread answer, then the announcements of a device waiting for a host.
TEST_F(DeviceLineTest, ClosingTheLineEndsTheSessionAndKeepsWhatTheConverterHolds) {
    startDevice();
    ASSERT_EQ(host->read(6), sim::bytesOf("ATV0\r\n"));
    host->sendHex("AA");
    ASSERT_TRUE(eventually([&] { return device->session().awake; }));
    host->sendHex(kStartCommunication); // its answer is never read
    ASSERT_TRUE(eventually([&] { return device->session().connection.has_value(); }));
    host->close();
    ASSERT_TRUE(eventually([&] { return !device->session().awake; }));

    PtyClient again(device->slavePath());
    sim::Bytes expected = hex("BB FF");
    for (const auto& announcement : {"ATV0\r\n", "ATV0\r\n"}) {
        const sim::Bytes bytes = sim::bytesOf(announcement);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(again.read(expected.size()), expected);
}

// A host that died mid-transfer never closed the line for the device: after
// its own silence time-out the device announces again, for the next host.
TEST_F(DeviceLineTest, AWokenDeviceAnnouncesAgainAfterItsSilenceTimeOut) {
    options.announceInterval = 30ms;
    options.silenceTimeout = 200ms;
    startDevice();
    ASSERT_EQ(host->read(6), sim::bytesOf("ATV0\r\n"));
    host->sendHex("AA");
    ASSERT_TRUE(eventually([&] { return device->session().awake; }));
    ASSERT_TRUE(eventually([&] { return !device->session().awake; }));
    const std::size_t announced = device->announcementsSent();
    EXPECT_TRUE(eventually([&] { return device->announcementsSent() > announced; }));
}

TEST_F(DeviceLineTest, AFrameLeftUnfinishedIsGivenUp) {
    options.announce = false;
    options.frameTimeout = 50ms;
    startDevice();
    host->sendHex("10 10 10 00");
    ASSERT_TRUE(eventually([&] { return device->receivedFrames().size() == 1; }));
    EXPECT_EQ(device->receivedFrames()[0], "! 10 10 10 00");
    EXPECT_EQ(exchange(kKeepAlive, 2), hex("BB FF"));
}

} // namespace
} // namespace sim_tests
