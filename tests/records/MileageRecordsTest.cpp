// Mileage points and waypoint records: their wire forms, their calendar
// times and the buffers the programs hand each other.

#include "records/MileagePoint.h"
#include "records/WaypointRecord.h"

#include "tests/support/LondonTime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

using Bytes = std::vector<BYTE>;

// Builds the 32-bit time: 6 bits of years since 2000, 4 of month, 5 of day, 5 of hour, 6 of minute
// and 6 of second, highest first. Nothing is range-checked, so a test can pass month 13, which
// still fits its 4 bits. The casts come before the shifts because years from 2032 on set the top
// bit, as 45 << 26 does.
PackedDateTime packed(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<DWORD>(year - 2000) << 26 | static_cast<DWORD>(month) << 22 |
           static_cast<DWORD>(day) << 17 | static_cast<DWORD>(hour) << 12 | static_cast<DWORD>(minute) << 6 |
           static_cast<DWORD>(second);
}

// Gives the expected time for a local calendar reading. The -1 in tm_isdst leaves it to mktime to
// find out whether summer time applies, and mktime also rolls over fields outside their ranges.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void putLe32(Bytes& bytes, DWORD value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Lays out one 13-byte wire record: latitude, longitude and packed time at offsets 0, 4 and 8,
// then the flags at 12. bit_cast keeps the float bits unchanged, so the tests can compare
// coordinates exactly.
Bytes record(float latitude, float longitude, PackedDateTime time, BYTE flags) {
    Bytes bytes;
    putLe32(bytes, std::bit_cast<DWORD>(latitude));
    putLe32(bytes, std::bit_cast<DWORD>(longitude));
    putLe32(bytes, time);
    bytes.push_back(flags);
    return bytes;
}

// The expected times depend on the zone mktime uses and on London's clock changes, so the fixture
// holds a LondonTime while each test runs.
class MileageRecordsTest : public testing::Test {
protected:
    device_testing::LondonTime london;
};

TEST_F(MileageRecordsTest, WholeRecordsBecomePointsInOrder) {
    Bytes data;
    for (int i = 0; i < 3; ++i) {
        const Bytes one =
            record(51.5f + i, -0.1f, packed(2024, 3, 31, 0, 59, 58 + i % 2), static_cast<BYTE>(i));
        data.insert(data.end(), one.begin(), one.end());
    }
    std::vector<MileagePoint> points;
    AppendMileageRecords(data, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].latitude, 53.5f);
    EXPECT_EQ(points[1].longitude, -0.1f);
    EXPECT_EQ(points[1].packedTime, packed(2024, 3, 31, 0, 59, 59));
    EXPECT_EQ(points[1].time, localTime(2024, 3, 31, 0, 59, 59));

    // The 39 bytes less one leave two whole records and 12 bytes over. The points are cleared next
    // because AppendMileageRecords adds to what the vector already holds.
    data.resize(data.size() - 1);
    points.clear();
    AppendMileageRecords(data, points);
    EXPECT_EQ(points.size(), 2u) << "a record cut short is not a point";
}

TEST_F(MileageRecordsTest, FlagsTellJourneyStartTrackAndType) {
    struct Case {
        BYTE flags;
        bool start;
        bool track;
        DWORD type;
    };
    // Bit 7 marks a journey start, bit 6 is the track flag and the low two bits are the type, so
    // 0xC2 gives both flags and type 2. 0x3C sets just the four bits between them, which must not
    // affect any of the three results.
    const Case cases[] = {
        {0xC2, true, true, 2}, {0x3C, false, false, 0}, {0x81, true, false, 1}, {0x43, false, true, 3}};
    for (const Case& c : cases) {
        std::vector<MileagePoint> points;
        AppendMileageRecords(record(0, 0, packed(2024, 1, 1, 0, 0, 0), c.flags), points);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].flags, c.flags);
        EXPECT_EQ(points[0].StartOfJourney(), c.start);
        EXPECT_EQ(points[0].TrackFlag(), c.track);
        EXPECT_EQ(points[0].JourneyType(), c.type);
    }
}

// Fields outside their ranges roll over as in mktime: a packed 0 is month 0, so December 1999, and
// day 0 of that, so 30 November. In the repeated autumn hour the expected value comes from mktime
// as well, so the test does not fix which of the two readings is meant.
TEST_F(MileageRecordsTest, FixTimesAreReadAsTheCalendarReadsTheirFields) {
    struct Case {
        const char* what;
        PackedDateTime time;
        std::time_t expected;
    };
    const Case cases[] = {
        {"summer time", packed(2024, 7, 1, 12, 0, 0), localTime(2024, 7, 1, 12, 0, 0)},
        {"the hour after the clocks went back", packed(2024, 10, 27, 1, 30, 0),
         localTime(2024, 10, 27, 1, 30, 0)},
        {"month 13 rolls into the next year", packed(2024, 13, 5, 8, 0, 0), localTime(2025, 1, 5, 8, 0, 0)},
        {"after 2038", packed(2045, 6, 1, 9, 15, 0), localTime(2045, 6, 1, 9, 15, 0)},
        {"no date: day 0 of month 0 of 2000", 0, localTime(1999, 11, 30, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        std::vector<MileagePoint> points;
        AppendMileageRecords(record(1, 2, c.time, 0), points);
        ASSERT_EQ(points.size(), 1u) << c.what;
        EXPECT_EQ(points[0].time, c.expected) << c.what;
    }
    // mktime returns -1 for a time it cannot represent, so this makes sure the 2045 case compares
    // a real time beyond 32 bits and not two equal failures.
    EXPECT_GT(localTime(2045, 6, 1, 9, 15, 0), std::time_t{0x7FFFFFFF});
}

// What the device thread hands the dialog keeps the time it computed, also
// for a point whose packed time is 0 (stored before as 1970-01-01).
TEST_F(MileageRecordsTest, PointsReachTheDialogWithTheirComputedTime) {
    std::vector<MileagePoint> points;
    AppendMileageRecords(record(51.5f, -0.1f, 0, 0xC2), points);
    AppendMileageRecords(record(52.0f, 4.3f, packed(2024, 7, 1, 12, 0, 0), 0), points);
    ASSERT_EQ(points.size(), 2u);
    const std::vector<BYTE> carried = MileagePointBytes(points);
    EXPECT_EQ(MileagePointsOf(carried), points);
    EXPECT_EQ(MileagePointsOf(carried)[0].time, localTime(1999, 11, 30, 0, 0, 0));
    EXPECT_TRUE(MileagePointsOf({}).empty());
    EXPECT_EQ(MileagePointsOf(std::span(carried).first(carried.size() - 1)).size(), 1u)
        << "a partial record is left out";
}

TEST_F(MileageRecordsTest, SerializedPointsParseBackWhole) {
    std::vector<MileagePoint> points;
    AppendMileageRecords(record(51.25f, -1.5f, packed(2030, 2, 28, 23, 59, 59), 0xC1), points);
    AppendMileageRecords(record(52.0f, 0.5f, packed(2030, 3, 1, 0, 0, 1), 0x00), points);
    Bytes buffer;
    ASSERT_TRUE(SerializeMileagePoints(points, buffer));
    ASSERT_EQ(buffer.size(), 1u + 26u + 3u);
    EXPECT_EQ(buffer.front(), 3);
    EXPECT_EQ(Bytes(buffer.end() - 3, buffer.end()), (Bytes{0, 0, 0xFF}));
    EXPECT_EQ(Bytes(buffer.begin() + 1, buffer.begin() + 14),
              record(51.25f, -1.5f, packed(2030, 2, 28, 23, 59, 59), 0xC1));

    std::vector<MileagePoint> parsed;
    ASSERT_TRUE(ParseMileagePoints(buffer, parsed));
    EXPECT_EQ(parsed, points);

    // An empty list is refused here, whereas FlattenWaypointList accepts one and reports length 0.
    Bytes empty;
    EXPECT_FALSE(SerializeMileagePoints({}, empty));
    EXPECT_TRUE(empty.empty());
    buffer[0] = 4;
    EXPECT_FALSE(ParseMileagePoints(buffer, parsed));
    EXPECT_FALSE(ParseMileagePoints(Bytes{3, 1, 2}, parsed)) << "no whole record";
}

// On this path a packed time of 0 becomes time 0, while AppendMileageRecords gives 30 November
// 1999 for the same record. Code that looks for a missing date must know which of the two filled
// the points.
TEST_F(MileageRecordsTest, ParsedPointsWithoutADateHaveTheEmptyTime) {
    Bytes buffer{3};
    const Bytes one = record(1, 2, 0, 0);
    buffer.insert(buffer.end(), one.begin(), one.end());
    buffer.insert(buffer.end(), {0, 0, 0xFF});
    std::vector<MileagePoint> points;
    ASSERT_TRUE(ParseMileagePoints(buffer, points));
    EXPECT_EQ(points.at(0).time, 0);
}

// A waypoint answer laid out as the device sends it.
Bytes waypointAnswer(DWORD field1, BYTE field2, BYTE field3, BYTE field6, DWORD field4, DWORD field5,
                     const std::string& name) {
    // field1 lies at offset 3, field2, field3 and field6 at 8 to 10, the name length at 14, field4
    // at 17, field5 at 21 and the name from 25, followed by three closing bytes. The 0xEE fillers
    // differ from the field values the tests use, so a read at a wrong offset shows.
    Bytes answer = {0x09, 0x00, 0x00};
    putLe32(answer, field1);
    answer.insert(answer.end(), {0xEE, field2, field3, field6, 0xEE, 0xEE, 0xEE,
                                 static_cast<BYTE>(name.size()), 0xEE, 0xEE});
    putLe32(answer, field4);
    putLe32(answer, field5);
    answer.insert(answer.end(), name.begin(), name.end());
    answer.insert(answer.end(), {0x12, 0x34, 0xFF});
    // Set last because it depends on the whole size: with "Home" the answer has 32 bytes, which
    // gives (32 - 2) / 2 = 15. Being non-zero, it also keeps the answer from reading as the end
    // marker.
    answer[1] = static_cast<BYTE>((answer.size() - 2) / 2);
    return answer;
}

TEST(WaypointRecordTest, AnAnswerFillsEveryFieldAndTheName) {
    const auto record =
        ParseWaypointAnswer(waypointAnswer(0x11223344, 5, 6, 7, 0x55667788, 0x99AABBCC, "Home"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->field1, 0x11223344u);
    EXPECT_EQ(record->field2, 5u);
    EXPECT_EQ(record->field3, 6u);
    EXPECT_EQ(record->field4, 0x55667788u);
    EXPECT_EQ(record->field5, 0x99AABBCCu);
    EXPECT_EQ(record->field6, 7u);
    EXPECT_STREQ(record->name.data(), "Home");
}

// 255 is the most a one-byte length can state, and the name then needs a 256th element for its
// terminator.
TEST(WaypointRecordTest, ALongestNameKeepsItsTerminator) {
    const auto record = ParseWaypointAnswer(waypointAnswer(1, 2, 3, 4, 5, 6, std::string(255, 'x')));
    ASSERT_TRUE(record);
    EXPECT_EQ(std::strlen(record->name.data()), 255u);
    EXPECT_EQ(record->name[255], '\0');
}

TEST(WaypointRecordTest, ANameIsCutAtTheChecksumAndShortAnswersAreRefused) {
    Bytes answer = waypointAnswer(1, 2, 3, 4, 5, 6, "Camera");
    // The stated length must give way to the bytes present: the copy stops before the last three,
    // which are not part of the name.
    answer[14] = 200; // more than the answer holds
    const auto record = ParseWaypointAnswer(answer);
    ASSERT_TRUE(record);
    EXPECT_STREQ(record->name.data(), "Camera");

    EXPECT_FALSE(ParseWaypointAnswer(Bytes{0x09, 0x02, 0x00, 0x04, 0x00, 0xFF}))
        << "a valid but short answer";
    EXPECT_FALSE(ParseWaypointAnswer(Bytes(kSmallestWaypointAnswer - 1, 0)));
    EXPECT_TRUE(ParseWaypointAnswer(Bytes(kSmallestWaypointAnswer, 0)));
}

TEST(WaypointRecordTest, TheEndMarkerHasZeroLengthBytes) {
    EXPECT_TRUE(IsLastWaypointAnswer(Bytes{0x09, 0x00, 0x00, 0xFF}));
    EXPECT_FALSE(IsLastWaypointAnswer(Bytes{0x09, 0x01, 0x00, 0xFF}));
    EXPECT_FALSE(IsLastWaypointAnswer(Bytes{0x09, 0x00})) << "too short to tell";
}

TEST(WaypointRecordTest, FlatteningLaysRecordsBackToBackAtFixedOffsets) {
    Bytes buffer{1, 2, 3};
    DWORD length = 7;
    ASSERT_TRUE(FlattenWaypointList({}, buffer, length));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(length, 0u);

    std::vector<WaypointRecord> list(2);
    list[1].field1 = 0x04030201;
    list[1].field6 = 9;
    std::strcpy(list[1].name.data(), "Home");
    ASSERT_TRUE(FlattenWaypointList(list, buffer, length));
    ASSERT_EQ(length, 560u);
    ASSERT_EQ(buffer.size(), 560u);
    // Each flattened record takes 280 bytes, so the second starts at 280, with field1 low byte
    // first, field6 20 bytes in and the name 24 bytes in.
    EXPECT_EQ(Bytes(buffer.begin() + 280, buffer.begin() + 284), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(buffer[280 + 20], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data() + 280 + 24)), "Home");
}

} // namespace
