#pragma once
// Journeys cut from points in their recorded order: a journey runs from a
// point that starts one up to the point before the next start, or the last
// point. Points before the first start belong to none. The odometer runs on
// from each journey's end to the next journey's start.

#include "LODRUN/document/JourneyRecords.h"

#include <string>
#include <string_view>
#include <vector>

struct PointRow {
    std::string_view dateTime; // the database's local date text
    float latitude = 0;
    float longitude = 0;
    bool startOfJourney = false;
    std::int64_t journeyType = 0; // as stored, 0 to 3
    std::string_view address;
    std::string_view note;
    DWORD pointId = 0;
};

class JourneyCutter {
public:
    explicit JourneyCutter(float odometerStart) : m_odometer(odometerStart) {}

    void Add(const PointRow& row);
    // Ends the journey in progress; returns the journeys in order.
    [[nodiscard]] std::vector<JourneyRecord> Finish();

private:
    void Begin(const PointRow& row);
    void Extend(const PointRow& row);
    void End();

    float m_odometer;
    bool m_inJourney = false;
    JourneyRecord m_current;
    std::string m_lastDateTime;
    std::vector<JourneyRecord> m_journeys;
};
