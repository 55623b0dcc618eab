/*
 * Checks the conversion between time_t and the packed 32-bit local time in both directions, with
 * London as the zone. The table holds pairs that must convert both ways, among them the seconds
 * around the clock changes. Local readings that occur twice or not at all have tests of their own,
 * which accept either neighbouring time.
 */
#include "records/PackedDateTime.h"

#include "tests/support/LondonTime.h"

#include <gtest/gtest.h>

namespace {

constexpr PackedDateTime packed(DWORD year, DWORD month, DWORD day, DWORD hour, DWORD minute, DWORD second) {
    return (year - 2000) << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second;
}

class PackedDateTimeTest : public testing::Test {
protected:
    device_testing::LondonTime london;
};

// The year field starts at 2000, so 1970 cannot be packed, and a packed 0 has month 0 and day 0,
// which is no calendar date. That leaves 0 free to mean no date on both sides.
TEST_F(PackedDateTimeTest, ZeroIsNoDateBothWays) {
    EXPECT_EQ(PackDateTime(0), 0u);
    EXPECT_EQ(UnpackDateTime(0), 0);
}

TEST_F(PackedDateTimeTest, LocalTimesAcrossClockChangesAndAfter2038) {
    struct Case {
        const char* name;
        std::time_t time;
        PackedDateTime packed;
    };
    // 0x420001 is month 1 << 22, day 1 << 17 and second 1, with year 0 for 2000. One second apart
    // in March, the packed hour jumps from 0 to 2.
    const Case cases[] = {
        {"first second of 2000", 946684801, 0x420001},
        {"last second before the spring change", 1711846799, packed(2024, 3, 31, 0, 59, 59)},
        {"first summer second", 1711846800, packed(2024, 3, 31, 2, 0, 0)},
        {"last summer second", 1729990799, packed(2024, 10, 27, 1, 59, 59)},
        {"first second after the autumn change", 1729994400, packed(2024, 10, 27, 2, 0, 0)},
        {"a summer day after 2038", 2190538800, packed(2039, 6, 1, 12, 0, 0)},
        {"last second the packing can hold", 2966371199, packed(2063, 12, 31, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackDateTime(c.time), c.packed) << c.name;
        EXPECT_EQ(UnpackDateTime(c.packed), c.time) << c.name;
    }
}

// The two times are 3600 seconds apart but show the same clock reading, and the packing has no
// summer time bit. Which one comes back is therefore left open.
TEST_F(PackedDateTimeTest, TheRepeatedAutumnHourPacksAsItsClockReads) {
    constexpr std::time_t summerHalfPastOne = 1729989000;
    constexpr std::time_t winterHalfPastOne = 1729992600;
    const PackedDateTime halfPastOne = packed(2024, 10, 27, 1, 30, 0);
    EXPECT_EQ(PackDateTime(summerHalfPastOne), halfPastOne);
    EXPECT_EQ(PackDateTime(winterHalfPastOne), halfPastOne);
    const std::time_t unpacked = UnpackDateTime(halfPastOne);
    EXPECT_TRUE(unpacked == summerHalfPastOne || unpacked == winterHalfPastOne) << unpacked;
}

TEST_F(PackedDateTimeTest, TheSkippedSpringHourStillGivesATimeOfThatNight) {
    // London clocks go from 01:00 to 02:00 that night. Reading 01:30 as summer time gives the
    // first value, reading it as winter time the second.
    const std::time_t unpacked = UnpackDateTime(packed(2024, 3, 31, 1, 30, 0));
    EXPECT_TRUE(unpacked == 1711845000 || unpacked == 1711848600) << unpacked;
}

TEST_F(PackedDateTimeTest, FieldsAreMaskedToTheirWidths) {
    std::tm local{};
    // 2064 - 2000 is 64, of which six bits keep 0, so the year packs as 2000.
    local.tm_year = 2064 - 1900; // the year field holds 0..63
    local.tm_mon = 0;
    local.tm_mday = 1;
    EXPECT_EQ(PackCalendarTime(local), packed(2000, 1, 1, 0, 0, 0));
}

} // namespace
