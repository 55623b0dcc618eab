#pragma once
// The device's logs: the mileage points since a date, and the waypoints one
// per request.

#include "sim/device/DeviceSession.h"
#include "sim/device/RequestFrame.h"

namespace sim {

// The 4-byte start date (packed, little-endian) selects the points.
[[nodiscard]] Reply getMileage(DeviceSession& session, const Request& request);
// The next waypoint, then the end marker; the request after that starts the list again.
[[nodiscard]] Reply getWaypoint(DeviceSession& session, const Request& request);

} // namespace sim
