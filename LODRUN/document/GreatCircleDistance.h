#pragma once
// The distance between two positions on a sphere of the earth's radius.

// Degrees in, metres out. Always finite: rounding near the antipodes and
// latitudes beyond the poles cannot push the haversine outside [0, 1].
[[nodiscard]] float GreatCircleDistance(float lat1, float lon1, float lat2, float lon2);
