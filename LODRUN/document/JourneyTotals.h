#pragma once
// Mileage, average speed and driving time of the journeys by type and in
// total, as the totals window shows them.

#include "LODRUN/document/JourneyRecords.h"
#include "LODRUN/document/JourneySettings.h"
#include "resource_ids/JourneyIds.h"
#include "resource_ids/SharedIds.h"

#include <array>
#include <string>
#include <vector>

// Rows: business, personal, commute, uncategorized, then the total.
inline constexpr std::size_t kTotalsRowCount = 5;
inline constexpr std::size_t kTotalsRowOfAll = 4;

struct TotalsTexts {
    std::array<std::string, kTotalsRowCount> mileage, averageSpeed, drivingTime;
};

// Numbers with the settings' units and decimal separator; times not localised.
[[nodiscard]] TotalsTexts ComputeTotals(const std::vector<JourneyRecord>& journeys,
                                        const JourneySettings& settings);

// Translation ids of the unit labels.
[[nodiscard]] constexpr DWORD MileageUnitTextId(DWORD units) {
    return units == 0 ? saplow::ids::IDS_DISTANCE_MILES : saplow::ids::IDS_DISTANCE_KM;
}
[[nodiscard]] constexpr DWORD SpeedUnitTextId(DWORD units) {
    return units == 0 ? saplow::ids::IDS_SPEED_MPH : saplow::ids::IDS_SPEED_KMH;
}
