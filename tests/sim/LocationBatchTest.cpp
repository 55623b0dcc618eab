// Batches that load the location database: one acknowledgement per item,
// the records kept by id, and input taken at the line rate.

#include "tests/sim/DeviceFixture.h"
#include "tests/sim/TestFrames.h"

namespace sim_tests {
namespace {

// Code 02, a word count of 5 (its own word and 8 record bytes), the record:
// the id and four bytes of its own.
sim::Bytes locationItem(std::uint8_t id, std::uint8_t fill) {
    return {0x02, 5, 0, id, 0, 0, 0, fill, fill, fill, fill};
}

sim::Bytes recordOf(std::uint8_t id, std::uint8_t fill) {
    return {id, 0, 0, 0, fill, fill, fill, fill};
}

sim::Bytes concat(std::initializer_list<sim::Bytes> parts) {
    sim::Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(DeviceFixture, ABatchOfLocationsIsAcknowledgedPerItemAndKept) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    const sim::Bytes batch = concat({locationItem(7, 0x11), locationItem(9, 0x22), hex("1E 32 33 00")});
    EXPECT_EQ(exchange(compressedFrame(0x09, batch), 5), hex("02 BB BB BB FF"));
    const auto locations = device->content().locations;
    EXPECT_EQ(locations,
              (std::map<std::uint32_t, sim::Bytes>{{7, recordOf(7, 0x11)}, {9, recordOf(9, 0x22)}}));
    EXPECT_EQ(device->session().progress, 50);
}

TEST_F(DeviceFixture, ALaterRecordOfTheSameIdReplacesTheFirst) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    EXPECT_EQ(exchange(compressedFrame(0x09, locationItem(7, 0x11)), 3), hex("02 BB FF"));
    EXPECT_EQ(exchange(compressedFrame(0x09, locationItem(7, 0x33)), 3), hex("02 BB FF"));
    EXPECT_EQ(device->content().locations.at(7), recordOf(7, 0x33));
}

TEST_F(DeviceFixture, ALocationThatRunsPastTheBatchRefusesTheBatch) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    const sim::Bytes batch = concat({locationItem(7, 0x11), hex("02 40 00 01 00 00 00")});
    EXPECT_EQ(exchange(compressedFrame(0x09, batch), 2), hex("FC FF"));
    EXPECT_TRUE(device->content().locations.empty());
}

// A lower bound only: paced input can never be faster than the line.
TEST_F(DeviceFixture, PacedInputIsNoFasterThanTheLine) {
    options.paceInput = true;
    options.lineRate = 9600; // about 1 ms a byte
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    sim::Bytes keepAlives;
    sim::Bytes acknowledgements;
    for (int i = 0; i < 20; ++i) {
        keepAlives = concat({keepAlives, hex(kKeepAlive)});
        acknowledgements = concat({acknowledgements, hex("BB FF")});
    }
    const auto start = std::chrono::steady_clock::now();
    host->send(keepAlives);
    // The bytes themselves and what the device heard, so that a short answer
    // shows on which side of the line it fell short.
    EXPECT_EQ(host->read(acknowledgements.size(), 5s), acknowledgements)
        << testing::PrintToString(device->receivedFrames());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 140 * 10 * 1000ms / 9600);
}

} // namespace
} // namespace sim_tests
