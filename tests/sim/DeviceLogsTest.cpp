// The mileage log and the waypoints: how the device makes them up and the
// answers that carry them, read here byte by byte.

#include "sim/device/DeviceClock.h"
#include "sim/device/MileageLog.h"
#include "tests/sim/DeviceFixture.h"
#include "tests/sim/TestFrames.h"

#include <tuple>

namespace sim_tests {
namespace {

// Reads four bytes, lowest first, so 2D 00 00 00 gives 45. The top byte is widened to unsigned
// before its shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int. The
// caller makes sure that at + 3 lies inside the answer.
std::uint32_t le32(const sim::Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The start date is a packed time, sent lowest byte first as the four-byte body of request 36.
sim::Bytes mileageRequest(std::uint32_t startDate) {
    return requestFrame(36, {static_cast<std::uint8_t>(startDate), static_cast<std::uint8_t>(startDate >> 8),
                             static_cast<std::uint8_t>(startDate >> 16),
                             static_cast<std::uint8_t>(startDate >> 24)});
}

const sim::Bytes kWaypointRequest = hex("23 23 23 00 00 FF FF");

TEST(MileageLogTest, TheSameSeedMakesTheSameLogOfJourneys) {
    const sim::MileageLogOptions options{.seed = 7, .points = 2000, .firstYear = 2024};
    const auto log = sim::generateMileageLog(options);
    ASSERT_EQ(log.size(), 2000u);
    EXPECT_EQ(sim::generateMileageLog(options).back().latitude, log.back().latitude);
    EXPECT_NE(sim::generateMileageLog({.seed = 8, .points = 2000}).front().latitude, log.front().latitude);

    // The first point has no predecessor whose type it could continue, so it must open a journey
    // itself.
    EXPECT_EQ(log.front().flags & sim::kJourneyStartFlag, sim::kJourneyStartFlag);
    int journeys = 0;
    int tracked = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        journeys += (log[i].flags & sim::kJourneyStartFlag) != 0;
        tracked += (log[i].flags & sim::kTrackFlag) != 0;
        if (i == 0)
            continue;
        // The low two bits of the flags may change only at a point that starts a journey; any
        // other point has to repeat those of the point before it.
        if ((log[i].flags & sim::kJourneyStartFlag) == 0) {
            EXPECT_EQ(log[i].flags & 0x03, log[i - 1].flags & 0x03) << "one type for a whole journey";
        }
        // Packed times compare as plain integers in calendar order, because the year sits in the
        // highest bits and the seconds in the lowest. Strict growth also means that no two points
        // share a time, so a start date picks out one clear place in the log.
        EXPECT_GT(sim::packedTime(log[i].time), sim::packedTime(log[i - 1].time)) << "point " << i;
    }
    EXPECT_GT(journeys, 5);
    EXPECT_GT(tracked, 0);
    EXPECT_EQ(log.front().time.year, 2024);
}

TEST(MileageLogTest, TheDeviceClockCountsCalendarDays) {
    struct Case {
        std::int64_t seconds;
        sim::DeviceClockTime time;
    };
    // Seconds count from the start of 2000. In the second row 59 days pass over January's 31 and
    // 28 days of February, which lands on the 29th, and 3661 seconds add 01:01:01. In the last row
    // 36525 days are the hundred years to 2100, 25 of them leap years.
    const Case cases[] = {
        {0, {2000, 1, 1, 0, 0, 0}},
        {59 * 86400 + 3661, {2000, 2, 29, 1, 1, 1}},   // a leap day
        {366 * 86400 - 1, {2000, 12, 31, 23, 59, 59}}, // the leap year's last second
        {(366 + 365) * 86400 + 59 * 86400, {2002, 3, 1, 0, 0, 0}},
        {36525LL * 86400 + 59 * 86400, {2100, 3, 1, 0, 0, 0}}, // 2100 has no 29 February
    };
    for (const Case& c : cases) {
        const sim::DeviceClockTime t = sim::clockTimeAt(c.seconds);
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second),
                  std::tie(c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute, c.time.second))
            << c.seconds;
    }
}

TEST(MileageLogTest, ALogCanBeginInAnyYearOfThePackedDates) {
    const auto log = sim::generateMileageLog({.seed = 3, .points = 1, .firstYear = 2040});
    EXPECT_EQ(log.front().time.year, 2040) << "a log can lie beyond 2038";
    // Six bits hold the years since 2000, then come four for the month, five each for day and
    // hour, and six each for minute and second. From 2032 on the year reaches the top bit, so
    // packed times have to stay unsigned.
    EXPECT_EQ(sim::packedTime({2024, 2, 29, 13, 5, 9}),
              (24u << 26) | (2u << 22) | (29u << 17) | (13u << 12) | (5u << 6) | 9u);
}

TEST_F(DeviceFixture, MileageAnswerCarriesTheThirteenBytePointsWithTheirChecksum) {
    options.mileage = {.seed = 11, .points = 3};
    startDevice();
    // The same options give the same log, so the test can work out the points the device holds
    // without asking it for them.
    const auto log = sim::generateMileageLog(options.mileage);
    ASSERT_EQ(connect(), hex("BB FF"));
    // Five bytes of type and length, three points of 13 bytes, then two checksum bytes and the end
    // marker make 47.
    const auto answer = exchange(mileageRequest(0), 5 + 3 * 13 + 3);
    ASSERT_EQ(answer.size(), 47u);
    EXPECT_EQ(answer[0], 0x0A);
    EXPECT_EQ(le32(answer, 1), 45u) << "the bytes between the type byte and the end marker";
    EXPECT_TRUE(checkedAnswerHolds(answer));
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = 5 + 13 * i;
        // Coordinates are compared as bit patterns, so a float must arrive exactly and not just
        // nearly. Within a point they sit at offsets 0 and 4, the packed time at 8 and the flags
        // at 12.
        EXPECT_EQ(le32(answer, at), std::bit_cast<std::uint32_t>(log[i].latitude));
        EXPECT_EQ(le32(answer, at + 4), std::bit_cast<std::uint32_t>(log[i].longitude));
        EXPECT_EQ(le32(answer, at + 8), sim::packedTime(log[i].time));
        EXPECT_EQ(answer[at + 12], log[i].flags);
    }
}

TEST_F(DeviceFixture, MileageAnswerHoldsThePointsSinceTheStartDate) {
    options.mileage = {.seed = 11, .points = 3};
    startDevice();
    const auto log = sim::generateMileageLog(options.mileage);
    ASSERT_EQ(connect(), hex("BB FF"));
    // A start date equal to a point's own time still includes that point. One point makes 5 + 13 +
    // 3 = 21 bytes, and its time is found at 5 + 8 = 13.
    const auto answer = exchange(mileageRequest(sim::packedTime(log[2].time)), 21);
    ASSERT_EQ(answer.size(), 21u);
    EXPECT_EQ(le32(answer, 1), 19u);
    EXPECT_EQ(le32(answer, 13), sim::packedTime(log[2].time));

    EXPECT_EQ(exchange(mileageRequest(sim::packedTime(log[2].time) + 1), 6), hex("0A 00 00 00 00 FF"))
        << "no points: a zero length and one filler byte";
}

TEST_F(DeviceFixture, WaypointsComeOnePerRequestUntilTheEndMarker) {
    options.waypoints = 3;
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    // Names: empty, "Speed camera N", 255 letters.
    const std::size_t nameLengths[] = {0, 0, 255};
    for (std::size_t i = 0; i < 3; ++i) {
        host->send(kWaypointRequest);
        // The shortest answer, with an empty name, has 28 bytes, so 25 can be read before the
        // length is known without waiting for bytes that never come.
        sim::Bytes answer = host->read(25);
        ASSERT_EQ(answer.size(), 25u);
        EXPECT_EQ(answer[0], 0x09);
        // The length counts 16-bit words and leaves out the type byte and the end marker. An empty
        // name gives 13 words and 28 bytes; 255 letters and their pad byte give 141 words and 284
        // bytes.
        const std::size_t total = 2 * (answer[1] | answer[2] << 8) + 2;
        const auto rest = host->read(total - 25);
        answer.insert(answer.end(), rest.begin(), rest.end());
        ASSERT_EQ(answer.size(), total);
        EXPECT_EQ(total % 2, 0u);
        EXPECT_EQ(total, 28 + answer[14] + answer[14] % 2) << "fields, name, pad byte, checksum, end marker";
        // The second name's length is not pinned down here, so its entry in the table is not used.
        if (i != 1) {
            EXPECT_EQ(answer[14], nameLengths[i]);
        }
        EXPECT_TRUE(checkedAnswerHolds(answer));
    }
    EXPECT_EQ(exchange(kWaypointRequest, 4), hex("09 00 00 FF"));
    EXPECT_EQ(exchange(kWaypointRequest, 3).front(), 0x09) << "the list starts again";
}

TEST_F(DeviceFixture, ABaudRateSwitchIsAcknowledgedAtTheOldRateAndHeardOnlyAtTheNew) {
    startDevice();
    host->setRate(57600);
    ASSERT_EQ(connect(), hex("BB FF"));
    // A refused code must leave the rate alone, which shows in the next request still being
    // answered at 57600.
    EXPECT_EQ(exchange(requestFrame(27, {99}), 2), hex("FC FF")) << "no such rate code";
    EXPECT_EQ(exchange(requestFrame(27, {12}), 2), hex("BB FF"));
    // The new rate is taken up once the acknowledgement is out, which the host may read first.
    EXPECT_TRUE(eventually([&] { return device->line().rate == 115200u; })) << device->line().rate;

    // This must come after the wait above, or the device could still hear the keep-alive at the
    // old rate. The frame is logged with its bytes intact but behind the "! " of input that was
    // not accepted.
    EXPECT_TRUE(exchange(kKeepAlive, 2).empty()) << "a host still at 57600 is not understood";
    EXPECT_EQ(device->receivedFrames().back(), "! 10 10 10 00 00 FF FF");
    host->setRate(115200);
    EXPECT_EQ(exchange(kKeepAlive, 2), hex("BB FF"));
}

TEST_F(DeviceFixture, ReceiveParametersSetTheBlocksOfLongAnswers) {
    startDevice();
    ASSERT_EQ(connect(), hex("BB FF"));
    // Two 32-bit values, lowest byte first: 00 04 00 00 is a block size of 1024 and F4 01 00 00 a
    // pause of 500 microseconds. A body holding less than both is refused.
    EXPECT_EQ(exchange(requestFrame(41, hex("00 04 00 00 F4 01 00 00")), 2), hex("BB FF"));
    EXPECT_EQ(device->line().blockSize, 1024u);
    EXPECT_EQ(device->line().blockPauseMicroseconds, 500u);
    EXPECT_EQ(exchange(requestFrame(41, hex("00 04")), 2), hex("FC FF"));
}

} // namespace
} // namespace sim_tests
