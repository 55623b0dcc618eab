#include "LODRUN/document/FilterBounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class LondonTime : public testing::Test {
protected:
    LondonTime() {
        if (const char* previous = std::getenv("TZ"))
            m_kept = previous;
        setenv("TZ", "Europe/London", 1);
        tzset();
    }
    ~LondonTime() override {
        if (m_kept)
            setenv("TZ", m_kept->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::optional<std::string> m_kept;
};

std::time_t localMktime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

struct BoundCase {
    int year, month, day, hour, minute, second;
};

// The days the clocks go forward and back, in this century and past 2038.
constexpr BoundCase kClockChangeDays[] = {
    {2024, 3, 31, 0, 30, 0},    {2024, 3, 31, 12, 0, 0}, {2024, 10, 27, 2, 30, 0},
    {2024, 10, 27, 23, 59, 59}, {2040, 3, 25, 3, 15, 5}, {2040, 10, 28, 0, 0, 0},
};

TEST_F(LondonTime, ABoundSplitsIntoMidnightAndTimeOfDayAndJoinsBackAsMktimeHasIt) {
    for (const BoundCase& c : kClockChangeDays) {
        const std::time_t bound = localMktime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        const FilterBoundParts parts = SplitFilterBound(bound);
        EXPECT_EQ(parts.date, localMktime(c.year, c.month, c.day, 0, 0, 0)) << c.year << "-" << c.month;
        EXPECT_EQ(parts.secondsOfDay, c.hour * 3600 + c.minute * 60 + c.second) << c.year << "-" << c.month;
        EXPECT_EQ(JoinFilterBound(parts), bound) << c.year << "-" << c.month;
    }
    // A time of day that the autumn change repeats comes back as its first reading.
    const std::time_t firstReading = localMktime(2024, 10, 27, 0, 30, 0) + 3600;
    EXPECT_EQ(JoinFilterBound(SplitFilterBound(firstReading + 3600)), firstReading);
    EXPECT_EQ(JoinFilterBound(SplitFilterBound(firstReading)), firstReading);
}

TEST_F(LondonTime, ATimeOfDayMovedToTheOtherSideOfAClockChangeTakesThatDaysOffset) {
    // From a winter evening to the summer day after the change, and back.
    const FilterBoundParts winter = SplitFilterBound(localMktime(2024, 3, 30, 22, 0, 0));
    const FilterBoundParts summer = SplitFilterBound(localMktime(2024, 3, 31, 9, 0, 0));
    EXPECT_EQ(JoinFilterBound({summer.date, winter.secondsOfDay}), localMktime(2024, 3, 31, 22, 0, 0));
    EXPECT_EQ(JoinFilterBound({winter.date, summer.secondsOfDay}), localMktime(2024, 3, 30, 9, 0, 0));
    // 01:30 does not exist on the spring day: it comes out where mktime puts it.
    EXPECT_EQ(JoinFilterBound({summer.date, 5400}), localMktime(2024, 3, 31, 1, 30, 0));
    // The day after the spring change has 24 hours again, the change day 23.
    EXPECT_EQ(SplitFilterBound(localMktime(2024, 4, 1, 0, 0, 0)).date - summer.date, 23 * 3600);
    EXPECT_EQ(SplitFilterBound(localMktime(2024, 10, 28, 5, 0, 0)).date -
                  SplitFilterBound(localMktime(2024, 10, 27, 5, 0, 0)).date,
              25 * 3600);
}

} // namespace
