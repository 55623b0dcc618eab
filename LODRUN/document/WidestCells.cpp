/*
 * Makes sample records with very wide values and runs them through the formatting of the list's
 * own cells. Both entry points take the same twelve times, build one record for each and gather
 * the texts of the asked column that are not empty. The result holds all these candidates; none is
 * chosen as the widest here.
 */
#include "LODRUN/document/WidestCells.h"

#include "LODRUN/document/LocalTimes.h"

#include <cstdio>

namespace {

// An odometer of a million kilometres, a longitude's three digits and sign,
// a journey across a continent at the speed of no car.
constexpr float kOdometerMetres = 999999000.0f;
// Floats of this size lie further apart than the last decimal, so this and the longitude are held
// as -90 and -180, with the same count of whole digits and the sign.
constexpr float kLatitude = -89.999999f;
constexpr float kLongitude = -179.999999f;
constexpr float kJourneyMetres = 9999000.0f;
constexpr float kPointMetres = 99999.9f;
constexpr float kCumulativeMetres = 9999999.0f;
constexpr float kMetresPerSecond = 277.7f;
constexpr std::time_t kLongestDrive = 86399; // the longest shown without days

std::vector<std::time_t> sampleTimes() {
    std::vector<std::time_t> times;
    for (int month = 1; month <= 12; ++month) {
        char text[32];
        // Day, hour, minute and second have two digits each. A drive of 23:59:59 from here ends on
        // the 29th at 23:58:57, unless the clocks change, so the end time is as wide; in 2024
        // February has a 29th too.
        std::snprintf(text, sizeof text, "2024-%02d-28 23:58:58", month);
        times.push_back(LocalTimeOf(text));
    }
    return times;
}

template <class Record, class Text>
std::vector<std::string> textsOf(const std::vector<Record>& records, Text text) {
    std::vector<std::string> texts;
    for (const Record& record : records)
        if (std::string shown = text(record); !shown.empty())
            texts.push_back(std::move(shown));
    return texts;
}

} // namespace

std::vector<std::string> WidestJourneyTexts(std::size_t column, const CellFormat& format) {
    std::vector<JourneyRecord> journeys;
    for (const std::time_t start : sampleTimes()) {
        JourneyRecord& j = journeys.emplace_back();
        j.startTime = start;
        j.endTime = start + kLongestDrive;
        j.startMileage = j.endMileage = kOdometerMetres;
        j.startLatitude = j.endLatitude = kLatitude;
        j.startLongitude = j.endLongitude = kLongitude;
        j.distance = kJourneyMetres;
        j.averageSpeed = kMetresPerSecond;
    }
    return textsOf(journeys, [&](const JourneyRecord& j) { return JourneyCellText(j, column, format); });
}

std::vector<std::string> WidestPointTexts(std::size_t column, const CellFormat& format) {
    std::vector<PointRecord> points;
    for (const std::time_t time : sampleTimes())
        points.push_back({.time = time,
                          .latitude = kLatitude,
                          .longitude = kLongitude,
                          .distance = kPointMetres,
                          .cumulativeDistance = kCumulativeMetres,
                          .speed = kMetresPerSecond});
    return textsOf(points, [&](const PointRecord& p) { return PointCellText(p, column, format); });
}
