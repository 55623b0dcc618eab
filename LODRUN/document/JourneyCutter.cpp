/*
 * Builds journey records from a stream of points. Add ends the current journey and begins another
 * at a start point, or extends the current one; Finish ends the last. m_current holds the open
 * journey, and m_odometer hands its end mileage to the next one.
 */
#include "LODRUN/document/JourneyCutter.h"

#include "LODRUN/document/GreatCircleDistance.h"
#include "LODRUN/document/LocalTimes.h"

void JourneyCutter::Add(const PointRow& row) {
    if (row.startOfJourney) {
        // End must run before Begin, which reads the odometer that End moves on.
        End();
        Begin(row);
    } else if (m_inJourney) {
        Extend(row);
    }
}

std::vector<JourneyRecord> JourneyCutter::Finish() {
    End();
    return std::move(m_journeys);
}

void JourneyCutter::Begin(const PointRow& row) {
    m_inJourney = true;
    m_current = JourneyRecord{};
    m_current.type = RecordTypeOf(row.journeyType);
    m_current.startTime = LocalTimeOf(row.dateTime);
    m_current.startAddress = row.address;
    m_current.note = row.note;
    m_current.startPointId = row.pointId;
    m_current.startMileage = m_odometer;
    // The end starts out equal to the start, so a journey of one point is complete and Extend has
    // a position to measure from.
    m_current.startLatitude = m_current.endLatitude = row.latitude;
    m_current.startLongitude = m_current.endLongitude = row.longitude;
    m_current.endAddress = row.address;
    m_current.endPointId = row.pointId;
    m_lastDateTime = row.dateTime;
}

void JourneyCutter::Extend(const PointRow& row) {
    // Measured before the lines below overwrite the previous position.
    m_current.distance +=
        GreatCircleDistance(m_current.endLatitude, m_current.endLongitude, row.latitude, row.longitude);
    m_current.endLatitude = row.latitude;
    m_current.endLongitude = row.longitude;
    m_current.endAddress = row.address;
    m_current.endPointId = row.pointId;
    m_lastDateTime = row.dateTime;
}

void JourneyCutter::End() {
    if (!m_inJourney)
        return;
    m_inJourney = false;
    m_current.endTime = LocalTimeOf(m_lastDateTime);
    m_current.endMileage = m_current.startMileage + m_current.distance;
    const std::time_t seconds = m_current.endTime - m_current.startTime;
    // 1500 m in 100 s give 15 m/s; a zero or negative duration, as after a clock change, gives 0.
    m_current.averageSpeed = seconds > 0 ? m_current.distance / static_cast<float>(seconds) : 0.0f;
    m_odometer = m_current.endMileage;
    m_journeys.push_back(std::move(m_current));
}
