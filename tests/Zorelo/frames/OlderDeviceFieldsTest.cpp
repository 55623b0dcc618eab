/*
 * Pins down how the older devices' raw fields are read: two-byte dates, three-byte serial numbers,
 * and the serial numbers that are placeholders or carry a letter. The date tests run under London
 * time with a manual clock, because the decoder compares a day number with today's local date. The
 * log tests use the program log fixture and take the log after a call to see what that call wrote.
 */
#include "Zorelo/frames/OlderDeviceFields.h"
#include "Zorelo/frames/SerialNumberCheck.h"
#include "common/SerialNumberText.h"
#include "platform/clock/Clock.h"
#include "tests/support/ProgramLogFixture.h"

#include "tests/support/LondonTime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>

using testing::HasSubstr;
using testing::Not;

namespace {

// Half past midnight in summer is still 23:30 of 14 June in UTC, so a decoder that took today from
// UTC would be a day off.
constexpr std::time_t kJune15At0030 = 1718407800; // 2024-06-15 00:30 BST
constexpr std::time_t kJune15Midnight = 1718406000;
// Midnight plus 86399 seconds.
constexpr std::time_t kJune15At235959 = 1718492399;
constexpr std::time_t kJan1st2001 = 978307200;
constexpr std::time_t kJan1st2000 = 946684800;
constexpr std::time_t kJuly1st2001 = 993942000; // 00:00 BST
constexpr std::time_t kJune16th2023 = 1686870000;
constexpr std::time_t kJune1st2000Noon = 959857200;

// Local time is London's, with its summer hour, for the life of the fixture.
class LondonDateTest : public testing::Test {
protected:
    // Declared before the clock, so the time zone is in place first and is restored last.
    device_testing::LondonTime london;

    // Splits the number low byte first: 8567 is 0x2177 and becomes 0x77, 0x21.
    static std::time_t decode(int dayNumber) {
        const std::array<BYTE, 2> bytes = {static_cast<BYTE>(dayNumber & 0xFF),
                                           static_cast<BYTE>(dayNumber >> 8)};
        return DecodeDeviceDate(bytes);
    }

    platform::ManualClock clock{kJune15At0030};
    // Holds on to the clock above, which must therefore be declared before it.
    platform::ScopedClock useClock{clock};
};

TEST_F(LondonDateTest, DayNumbersCountFrom2001UnlessThatLiesAfterToday) {
    EXPECT_EQ(decode(1), kJan1st2001);
    EXPECT_EQ(decode(182), kJuly1st2001);
    // Today itself is not after the start of today.
    EXPECT_EQ(decode(8567), kJune15Midnight);
    // Day 8568 from 2001 would be 16 June 2024, tomorrow by this clock. Counted from 1 January
    // 2000 instead, the same number gives 16 June 2023.
    EXPECT_EQ(decode(8568), kJune16th2023);
}

TEST_F(LondonDateTest, DayOneIs2000WhileThe2001DateLiesAhead) {
    clock.set(kJune1st2000Noon);
    EXPECT_EQ(decode(1), kJan1st2000);
}

// A 0xFF in either byte is enough to mark the date unset, so {0xFF, 0x00} does not read as day
// 255.
TEST_F(LondonDateTest, UnsetDateIsTodayAtTheLastSecond) {
    const std::array<std::array<BYTE, 2>, 3> unset = {{{0xFF, 0x00}, {0x00, 0xFF}, {0xFF, 0xFF}}};
    for (const auto& bytes : unset)
        EXPECT_EQ(DecodeDeviceDate(bytes), kJune15At235959);
}

TEST(OlderDeviceFields, SerialNumberIsThreeBytesLittleEndian) {
    const std::array<BYTE, 3> bytes = {0x01, 0x02, 0x03};
    EXPECT_EQ(DecodeSerialNumber(bytes), 0x030201u);
}

TEST(OlderDeviceFields, TheSettingsBlockHoldsTheSerialNumberAt131) {
    std::array<BYTE, kOlderSettingsSize> block{};
    // The filler makes a read from a wrong offset show up as a different number.
    block.fill(0xEE);
    // 0x12D687 is 1234567, stored low byte first.
    block[131] = 0x87;
    block[132] = 0xD6;
    block[133] = 0x12;
    EXPECT_EQ(SettingsBlockSerialNumber(block), 1234567u);
}

// Zero and the top four values are placeholders; the cases sit on both edges, 1 and 0xFFFFFFFB
// being real.
TEST(SerialNumbers, PlaceholdersAreNotRealSerialNumbers) {
    const std::pair<DWORD, bool> cases[] = {{0, false},          {1, true},           {0xFFFFFFFB, true},
                                            {0xFFFFFFFC, false}, {0xFFFFFFFD, false}, {0xFFFFFFFE, false},
                                            {0xFFFFFFFF, false}};
    for (auto [value, real] : cases)
        EXPECT_EQ(IsRealSerialNumber(value), real) << value;
}

// The top byte is the letter, the next gives three digits and the low word five: 0x430C0159 is
// 'C', 12 and 345, so C01200345. With 'A' or a small 'c' on top the whole value reads as a plain
// decimal number.
TEST(SerialNumbers, LetteredSerialsReadAsLetterAndDigits) {
    const std::pair<DWORD, const char*> cases[] = {
        {0x430C0159, "C01200345"},  {0x4DFFFFFF, "M25565535"},  {0x52000000, "R00000000"},
        {0x41000001, "1090519041"}, {0x630C0159, "1661731161"}, {12345, "12345"},
        {0xFFFFFFFF, "4294967295"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(FormatSerialNumber(value), text) << value;
}

class SerialNumberValidTest : public device_testing::ProgramLogFixture {};

TEST_F(SerialNumberValidTest, LogsWhatAPlaceholderStandsFor) {
    EXPECT_FALSE(SerialNumber_Valid("[T]:", 0xFFFFFFFC));
    const std::string initKts = takeLog();
    EXPECT_THAT(initKts, HasSubstr("[T]:SerialNumber_Valid:START"));
    EXPECT_THAT(initKts, HasSubstr("[T]: Serial Number Is InitKTS 4294967292"));
    EXPECT_THAT(initKts, HasSubstr("[T]:SerialNumber_Valid:END"));

    EXPECT_FALSE(SerialNumber_Valid("[T]:", 0));
    EXPECT_THAT(takeLog(), HasSubstr("[T]: Serial Number Is Zero \r\n"));
    EXPECT_FALSE(SerialNumber_Valid("[T]:", 0xFFFFFFFF));
    EXPECT_THAT(takeLog(), HasSubstr("[T]: Serial Number Is Lost 4294967295"));

    // The highest real number, one below the placeholders; no placeholder line may appear for it.
    EXPECT_TRUE(SerialNumber_Valid("[T]:", 0xFFFFFFFB));
    EXPECT_THAT(takeLog(), Not(HasSubstr("Serial Number Is")));
}

TEST_F(SerialNumberValidTest, MarksItsStartAndEndOnlyAtLevel6) {
    // At this level the START and END marks vanish while the placeholder's own line is still
    // logged.
    StoreTraceLevel(TRACE_INFO);
    EXPECT_FALSE(SerialNumber_Valid("[T]:", 0xFFFFFFFD));
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("[T]: Serial Number Is UnInit 4294967293"));
    EXPECT_THAT(log, Not(HasSubstr("SerialNumber_Valid:")));
}

} // namespace
