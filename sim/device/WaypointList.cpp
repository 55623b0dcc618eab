/*
 * Makes up a repeatable list of waypoints and encodes a waypoint as an answer. The generator draws
 * everything from one engine, so the seed and the order of the draws fix the whole list. The
 * encoder fills a body with noise, writes the fields over it at fixed offsets and leaves the
 * framing to checkedAnswer.
 */
#include "sim/device/WaypointList.h"

#include "sim/device/ByteFields.h"
#include "sim/device/RequestCodes.h"

#include <algorithm>
#include <random>

namespace sim {

namespace {

// Offsets within the body, which starts after the type byte.
constexpr std::size_t kField1 = 2;
constexpr std::size_t kField2 = 7;
constexpr std::size_t kField3 = 8;
constexpr std::size_t kField6 = 9;
constexpr std::size_t kNameLength = 13;
constexpr std::size_t kField4 = 16;
constexpr std::size_t kField5 = 20;
constexpr std::size_t kName = 24;
constexpr std::size_t kTrailer = 3; // checksum and end marker
constexpr std::size_t kLongestName = 255;
// What the bytes between the fields, and the pad byte, hold.
constexpr std::uint8_t kNoise = 0x5A;

// The index picks the kind, so five waypoints in a row cover them all. The kinds use different
// numbers of draws: one for a speed camera, 255 for the long name, none for the rest.
std::string nameFor(std::size_t index, std::mt19937& engine) {
    switch (index % 5) {
    case 0:
        return "";
    case 1:
        return "Speed camera " + std::to_string(engine() % 1000);
    case 2: {
        std::string name;
        for (std::size_t i = 0; i < kLongestName; ++i)
            name.push_back(static_cast<char>('A' + engine() % 26));
        return name;
    }
    case 3:
        // E9 is an accented e in Windows-1252. The space also ends the escape, which would
        // otherwise swallow a following hex digit.
        return "Caf\xE9 " + std::to_string(index);
    default:
        return "Home";
    }
}

} // namespace

std::vector<Waypoint> generateWaypoints(std::size_t count, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::vector<Waypoint> waypoints(count);
    // An added, dropped or moved draw changes the values that follow it, in later waypoints too.
    for (std::size_t i = 0; i < count; ++i) {
        Waypoint& w = waypoints[i];
        w.field1 = engine();
        w.field2 = static_cast<std::uint8_t>(engine());
        w.field3 = static_cast<std::uint8_t>(engine());
        w.field6 = static_cast<std::uint8_t>(engine());
        w.field4 = engine();
        w.field5 = engine();
        w.name = nameFor(i, engine);
    }
    return waypoints;
}

Reply waypointAnswer(const Waypoint& waypoint) {
    // The cut keeps the length within its single byte.
    const std::size_t nameLength = std::min(waypoint.name.size(), kLongestName);
    const std::size_t pad = nameLength % 2;
    Bytes body(kName + nameLength + pad, kNoise);
    // The whole answer: type byte, body, trailer.
    const std::size_t total = 1 + body.size() + kTrailer;
    // The padding makes the halving exact. "Home" gives a body of 28 and a total of 32, so 15
    // words; a 255-byte name gets a pad byte, a total of 284 and 141 words.
    putLittleEndian(body, 0, static_cast<std::uint32_t>((total - 2) / 2), 2);
    putLittleEndian(body, kField1, waypoint.field1, 4);
    body[kField2] = waypoint.field2;
    body[kField3] = waypoint.field3;
    body[kField6] = waypoint.field6;
    body[kNameLength] = static_cast<std::uint8_t>(nameLength);
    putLittleEndian(body, kField4, waypoint.field4, 4);
    putLittleEndian(body, kField5, waypoint.field5, 4);
    std::copy_n(waypoint.name.begin(), nameLength, body.begin() + kName);
    return checkedAnswer(kWaypointAnswerType, body);
}

Reply lastWaypointAnswer() {
    // Even an empty name gives a waypoint 13 words, so a zero length cannot be mistaken for one.
    return {{kWaypointAnswerType, 0, 0, kFiller}, std::nullopt};
}

} // namespace sim
