/*
 * Scales stored metric distances and speeds by fixed factors to the units chosen for display.
 */
#include "LODRUN/document/UnitConversions.h"

namespace {

constexpr float kKilometresPerMetre = 0.001f;
constexpr float kMilesPerHourPerMetrePerSecond = 2.236936f;
constexpr float kKilometresPerHourPerMetrePerSecond = 3.6f;

} // namespace

float ConvertDistance(float value, bool alreadyScaled, DWORD units) {
    const float scaled = alreadyScaled ? value : value * kKilometresPerMetre;
    // For units 0, 5000 metres not yet scaled become 5 kilometres and then about 3.107 miles.
    return units != 0 ? scaled : scaled * kMilesPerKilometre;
}

float ConvertSpeed(float value, DWORD units) {
    switch (units) {
    case 0:
        return value * kMilesPerHourPerMetrePerSecond;
    case 1:
        return value * kKilometresPerHourPerMetrePerSecond;
    default:
        return value;
    }
}
