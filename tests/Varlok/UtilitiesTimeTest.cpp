/*
 * Checks the time conversions and the abortable sleep of CUtilities against a clock that the test
 * controls. TimeTest puts a manual clock set to kTuesdayMorning in place. SleepTest adds a log
 * file and records each pause the clock is asked for, so the slices can be compared exactly.
 */
#include "Varlok/CUtilities.h"

#include "platform/clock/Clock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TuesdayMorning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing_support::kTuesdayMorning;

namespace {

class TimeTest : public testing::Test {
protected:
    testing_support::IsolatedEnvironment env;
    // Declared before useClock, which refers to it and therefore has to be destroyed first.
    platform::ManualClock clock{kTuesdayMorning};
    platform::ScopedClock useClock{clock};
};

TEST_F(TimeTest, StandardStringsParseWithOrWithoutSeconds) {
    std::time_t out = 0;
    ASSERT_TRUE(CUtilities::ConvertStandardStringToCTime("2026/12/15 08:30", out));
    EXPECT_EQ(out, kTuesdayMorning + 90 * 60);
    ASSERT_TRUE(CUtilities::ConvertStandardStringToCTime("2026/12/15 08:30:59", out));
    EXPECT_EQ(out, kTuesdayMorning + 90 * 60 + 59);

    // A refused string must leave the output alone. The first is one digit short; the other two
    // are well formed but lie outside the accepted dates.
    out = 42;
    EXPECT_FALSE(CUtilities::ConvertStandardStringToCTime("2026/12/15 08:3", out));
    EXPECT_FALSE(CUtilities::ConvertStandardStringToCTime("2037/01/01 00:00", out));
    EXPECT_FALSE(CUtilities::ConvertStandardStringToCTime("2016/12/01 00:00", out));
    EXPECT_EQ(out, 42);
}

TEST_F(TimeTest, ConvertTimeDateReadsLocalTime) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_hour = 7;
    EXPECT_EQ(CUtilities::ConvertTimeDate(local), static_cast<LONG>(kTuesdayMorning));
}

class SleepTest : public TimeTest {
protected:
    testing_support::TempFolder folder;
    CUtilities log{"sleep", folder.file("log.txt").c_str(), nullptr};
    std::vector<long> sleeps;
    bool abort = false;

    // Raises the flag from inside the given pause, as another thread might. A count of -1 never
    // equals the number of pauses, so the flag then stays as it is.
    void recordSleeps(int abortAfter) {
        clock.onSleep([this, abortAfter](std::chrono::milliseconds ms) {
            sleeps.push_back(static_cast<long>(ms.count()));
            if (static_cast<int>(sleeps.size()) == abortAfter)
                abort = true;
        });
    }
};

TEST_F(SleepTest, SleepsTheRemainderFirstThenHalfSecondSlices) {
    recordSleeps(-1);
    log.AbortableSleep(1200, abort);
    // 1200 % 500 = 200 is slept first, then two full slices of 500.
    EXPECT_EQ(sleeps, (std::vector<long>{200, 500, 500}));
    EXPECT_EQ(log.GetSleepTime(), 1200u);
}

TEST_F(SleepTest, AFlagSetDuringTheFirstSliceEndsTheSleepAndIsLogged) {
    recordSleeps(2);
    log.AbortableSleep(1200, abort);
    EXPECT_EQ(sleeps, (std::vector<long>{200, 500}));
    // Only time really slept counts: 200 + 500 = 700, since the flag is seen before the third
    // slice.
    EXPECT_EQ(log.GetSleepTime(), 700u);
    EXPECT_THAT(testing_support::readFile(log.GetLogFileName()),
                HasSubstr("Sleep aborted after 0.70 seconds"));
}

TEST_F(SleepTest, ShortSleepsIgnoreTheFlag) {
    recordSleeps(-1);
    abort = true;
    log.AbortableSleep(100, abort);
    EXPECT_EQ(sleeps, (std::vector<long>{100}));
    EXPECT_EQ(log.GetSleepTime(), 100u);
}

} // namespace
