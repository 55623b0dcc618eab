/*
 * Checks the sums and averages shown per journey type and for all types together, and the text
 * made of a driving time. A TotalsCase holds journeys and settings that go through ComputeTotals,
 * and the three texts of one row are compared with the expected ones. The inputs are in metres,
 * metres per second and seconds, so the cases cover the conversion to kilometres or miles as well
 * as the grouping. The driving time text is also tested by itself around the length of a day.
 */
#include "LODRUN/document/JourneyTotals.h"
#include "LODRUN/document/DrivingTimeText.h"

#include <gtest/gtest.h>

namespace {

constexpr std::time_t kMorning = 1714550400; // 2024-05-01 08:00 UTC

// Speed is passed in and not worked out from metres and seconds, so the three numbers of a case
// have to be chosen to fit each other.
JourneyRecord Journey(DWORD type, float metres, float metresPerSecond, std::time_t seconds) {
    JourneyRecord journey;
    journey.type = type;
    journey.distance = metres;
    journey.averageSpeed = metresPerSecond;
    journey.startTime = kMorning;
    journey.endTime = kMorning + seconds;
    return journey;
}

JourneySettings Settings(DWORD units, const char* separator = ".") {
    JourneySettings settings;
    settings.Units = units;
    settings.DecimalSeparator = separator;
    return settings;
}

// Together 30000 m in 2000 s: 15 m/s, which is 54.0 km/h or 33.6 mph, and 00:33:20. The mean of
// the two speeds is 15 m/s as well, because both journeys last equally long.
const std::vector<JourneyRecord> kTwoBusiness = {Journey(kTypeBusiness, 10000, 10, 1000),
                                                 Journey(kTypeBusiness, 20000, 20, 1000)};

struct TotalsCase {
    const char* name;
    std::vector<JourneyRecord> journeys;
    JourneySettings settings;
    std::size_t row;
    const char* mileage;
    const char* averageSpeed;
    const char* drivingTime;
};

class JourneyTotalsTest : public testing::TestWithParam<TotalsCase> {};

TEST_P(JourneyTotalsTest, RowShowsTheSums) {
    const TotalsCase& c = GetParam();
    const TotalsTexts totals = ComputeTotals(c.journeys, c.settings);
    EXPECT_EQ(totals.mileage[c.row], c.mileage);
    EXPECT_EQ(totals.averageSpeed[c.row], c.averageSpeed);
    EXPECT_EQ(totals.drivingTime[c.row], c.drivingTime);
}

// Business 54 km/h and personal 36 km/h: the commute and uncategorized
// rows are empty and do not count in the total's average.
const std::vector<JourneyRecord> kBusinessAndPersonal = {Journey(kTypeBusiness, 10000, 10, 1000),
                                                         Journey(kTypeBusiness, 20000, 20, 1000),
                                                         Journey(kTypePersonal, 5000, 10, 500)};

// The total's average is the plain mean of the rows that have journeys: (54 + 36) / 2 = 45.0. All
// metres over all seconds would be 35000 / 2500 = 14 m/s, or 50.4 km/h, so that case tells the two
// methods apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, JourneyTotalsTest,
    testing::Values(
        TotalsCase{"BusinessInKilometres", kTwoBusiness, Settings(1), 0, "30.0", "54.0", "00:33:20"},
        TotalsCase{"BusinessInMiles", kTwoBusiness, Settings(0), 0, "18.6", "33.6", "00:33:20"},
        TotalsCase{"TotalInKilometres", kTwoBusiness, Settings(1), kTotalsRowOfAll, "30.0", "54.0",
                   "00:33:20"},
        TotalsCase{"AverageOverTypesWithJourneys", kBusinessAndPersonal, Settings(1), kTotalsRowOfAll, "35.0",
                   "45.0", "00:41:40"},
        TotalsCase{"EmptyTypeShowsNothing", kBusinessAndPersonal, Settings(1), 2, "0.0", "0.0", "00:00:00"},
        TotalsCase{"NoJourneysWithAComma", {}, Settings(1, ","), kTotalsRowOfAll, "0,0", "0,0", "00:00:00"},
        TotalsCase{"CommaSeparator", kTwoBusiness, Settings(0, ","), 0, "18,6", "33,6", "00:33:20"},
        TotalsCase{"TwentyFiveHours",
                   {Journey(kTypeCommute, 0, 0, 25 * 3600)},
                   Settings(1),
                   kTotalsRowOfAll,
                   "0.0",
                   "0.0",
                   "1 days 01:00:00"},
        TotalsCase{"UncategorizedHasItsRow",
                   {Journey(kTypeUncategorized, 1500, 5, 300)},
                   Settings(1),
                   3,
                   "1.5",
                   "18.0",
                   "00:05:00"},
        TotalsCase{"UnknownTypeSkipped",
                   {Journey(0, 1500, 5, 300), Journey(5, 1500, 5, 300)},
                   Settings(1),
                   kTotalsRowOfAll,
                   "0.0",
                   "0.0",
                   "00:00:00"}),
    [](const testing::TestParamInfo<TotalsCase>& info) { return info.param.name; });

// The day part appears at 86400 s and not a second earlier, and it reads "days" even for one. A
// negative time keeps its sign in front of the hours.
TEST(DrivingTimeTextTest, DaysOnlyFromADayOn) {
    EXPECT_EQ(FormatDrivingTime(0), "00:00:00");
    EXPECT_EQ(FormatDrivingTime(86399), "23:59:59");
    EXPECT_EQ(FormatDrivingTime(86400), "1 days 00:00:00");
    EXPECT_EQ(FormatDrivingTime(12 * 86400 + 3723), "12 days 01:02:03");
    EXPECT_EQ(FormatDrivingTime(-3600), "-01:00:00");
}

} // namespace
