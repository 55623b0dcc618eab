/*
 * Applies the haversine formula: the sines of half the differences in latitude and longitude give
 * h, and atan2 turns h into an angle that the radius scales to metres. One degree of latitude
 * gives about 111195 m.
 */
#include "LODRUN/document/GreatCircleDistance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHalfDegreeInRadians = 0.008726646;
constexpr double kDegreeInRadians = 0.017453292;
constexpr double kEarthRadius = 6371000;

float reduced(float degrees) {
    return degrees > 360 ? degrees - 360 : degrees;
}

} // namespace

float GreatCircleDistance(float lat1, float lon1, float lat2, float lon2) {
    const auto a = static_cast<float>(std::sin(reduced(lat2 - lat1) * kHalfDegreeInRadians));
    const auto b = static_cast<float>(std::sin(reduced(lon2 - lon1) * kHalfDegreeInRadians));
    const double h = a * a + std::cos(lat1 * kDegreeInRadians) * std::cos(lat2 * kDegreeInRadians) * b * b;
    // Above 1, the square root of 1 - h would be NaN.
    const double bounded = std::clamp(h, 0.0, 1.0);
    return static_cast<float>(2 * std::atan2(std::sqrt(bounded), std::sqrt(1 - bounded)) * kEarthRadius);
}
