/*
 * Answers log requests from session.content: mileage is selected by the date sent, while waypoints
 * follow a position kept in the session.
 */
#include "sim/device/LogRequests.h"

#include "sim/device/ByteFields.h"
#include "sim/device/RequestCodes.h"

namespace sim {

namespace {

constexpr std::size_t kStartDateSize = 4;

} // namespace

Reply getMileage(DeviceSession& session, const Request& request) {
    if (request.payload.size() != kStartDateSize)
        return shortAnswer(kErrorChar);
    return mileageAnswer(session.content.mileageLog, getLittleEndian(request.payload, 0, kStartDateSize));
}

Reply getWaypoint(DeviceSession& session, const Request& request) {
    if (!request.payload.empty())
        return shortAnswer(kErrorChar);
    const auto& waypoints = session.content.waypoints;
    std::size_t& next = session.state.nextWaypoint;
    // An empty list gives the end marker every time; with two waypoints the third request gives it
    // and resets the position.
    if (next >= waypoints.size()) {
        next = 0;
        return lastWaypointAnswer();
    }
    return waypointAnswer(waypoints[next++]);
}

} // namespace sim
