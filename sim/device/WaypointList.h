#pragma once
// The user waypoints the device keeps, made up from a seed, and the answers
// that hand them out one per REQ_GET_WAYPOINT_LOC.

#include "sim/device/Reply.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Waypoint {
    std::uint32_t field1 = 0;
    std::uint8_t field2 = 0;
    std::uint8_t field3 = 0;
    std::uint8_t field6 = 0;
    std::uint32_t field4 = 0;
    std::uint32_t field5 = 0;
    std::string name; // Windows-1252 bytes, at most 255
};

// Names of every kind: empty, short, Windows-1252 letters, 255 characters.
[[nodiscard]] std::vector<Waypoint> generateWaypoints(std::size_t count, std::uint32_t seed);

// Type 9, a 16-bit length in words (the answer's size less 2, halved), the
// fields at their offsets (the bytes between them hold noise), the name,
// one pad byte when the name's length is odd, the checksum, 0xFF.
[[nodiscard]] Reply waypointAnswer(const Waypoint& waypoint);
// No more waypoints: type 9, a zero length, one filler byte.
[[nodiscard]] Reply lastWaypointAnswer();

} // namespace sim
