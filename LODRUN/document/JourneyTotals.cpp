/*
 * Adds up the journeys by type in one pass, then converts, rounds and formats each type's sums and
 * a total row. Conversion to the chosen units comes after the summing, and the total row is built
 * from the converted figures.
 */
#include "LODRUN/document/JourneyTotals.h"

#include "LODRUN/document/DrivingTimeText.h"
#include "LODRUN/document/UnitConversions.h"
#include "common/SmallHelpers.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t kTypeCount = 4;

// Float sums, rounded to 32 bits at every addition.
struct TypeSums {
    unsigned count = 0;
    float distance = 0;
    std::int64_t seconds = 0;
    float speed = 0;
};

std::array<TypeSums, kTypeCount> SumByType(const std::vector<JourneyRecord>& journeys) {
    std::array<TypeSums, kTypeCount> sums{};
    for (const JourneyRecord& journey : journeys) {
        // Keeps the index below within range: types 1 to 4 become rows 0 to 3, and a journey of
        // another type counts nowhere, not even in the total.
        if (journey.type < kTypeBusiness || journey.type > kTypeUncategorized)
            continue;
        TypeSums& sum = sums[journey.type - kTypeBusiness];
        ++sum.count;
        sum.distance += journey.distance;
        sum.seconds += journey.endTime - journey.startTime;
        sum.speed += journey.averageSpeed;
    }
    return sums;
}

std::string OneDecimal(double value, const JourneySettings& settings) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string localised = text;
    settings.LocaliseDecimal(localised);
    return localised;
}

} // namespace

TotalsTexts ComputeTotals(const std::vector<JourneyRecord>& journeys, const JourneySettings& settings) {
    const std::array<TypeSums, kTypeCount> sums = SumByType(journeys);
    TotalsTexts texts;
    float allMileage = 0;
    // The total row shows the plain mean of the types' averages, not weighted by journeys:
    // averages of 40 and 60 give 50, however many journeys each type has. Types without journeys
    // are left out of the divisor.
    float allAverages = 0;
    unsigned typesWithJourneys = 0;
    std::int64_t allSeconds = 0;
    for (std::size_t row = 0; row < kTypeCount; ++row) {
        const TypeSums& sum = sums[row];
        const float mileage = ConvertDistance(sum.distance, false, settings.Units);
        const float average =
            sum.count ? ConvertSpeed(sum.speed / static_cast<float>(sum.count), settings.Units) : 0.0f;
        // Only the text is rounded, so the total can differ from the rows shown: 1.04 and 1.04
        // appear as 1.0 each, but their total as 2.1.
        texts.mileage[row] = OneDecimal(RoundTo(mileage, 1), settings);
        texts.averageSpeed[row] = OneDecimal(average, settings);
        texts.drivingTime[row] = FormatDrivingTime(sum.seconds);
        allMileage += mileage;
        allAverages += average;
        allSeconds += sum.seconds;
        typesWithJourneys += sum.count ? 1 : 0;
    }
    texts.mileage[kTotalsRowOfAll] = OneDecimal(RoundTo(allMileage, 1), settings);
    texts.averageSpeed[kTotalsRowOfAll] =
        OneDecimal(typesWithJourneys ? allAverages / static_cast<float>(typesWithJourneys) : 0.0f, settings);
    texts.drivingTime[kTotalsRowOfAll] = FormatDrivingTime(allSeconds);
    return texts;
}
