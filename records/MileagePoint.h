#pragma once
// One position fix of the device's mileage log, as it comes off the wire
// (13 bytes) and as the programs keep it.

#include "platform/WinTypes.h"
#include "records/PackedDateTime.h"

#include <ctime>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

inline constexpr std::size_t kMileagePointWireSize = 13;

inline constexpr DWORD MILEAGE_START_OF_JOURNEY = 0x80;
inline constexpr DWORD MILEAGE_TRACK_FLAG = 0x40;
inline constexpr DWORD MILEAGE_JOURNEY_TYPE_MASK = 0x03;

struct MileagePoint {
    float latitude = 0;
    float longitude = 0;
    DWORD flags = 0; // the wire's flags byte; bits 2..5 mean nothing
    PackedDateTime packedTime = NO_PACKED_DATE;
    std::time_t time = 0; // local calendar time of the fix

    [[nodiscard]] bool StartOfJourney() const { return (flags & MILEAGE_START_OF_JOURNEY) != 0; }
    [[nodiscard]] bool TrackFlag() const { return (flags & MILEAGE_TRACK_FLAG) != 0; }
    [[nodiscard]] DWORD JourneyType() const { return flags & MILEAGE_JOURNEY_TYPE_MASK; }

    bool operator==(const MileagePoint&) const = default;
};
static_assert(std::is_trivially_copyable_v<MileagePoint>);

// Appends the whole 13-byte records of data, in order. A record whose fix
// time the calendar cannot represent is left out. A packed time of 0 is
// read as its fields say (day 0 of month 0 of 2000), as the device means it.
void AppendMileageRecords(std::span<const BYTE> data, std::vector<MileagePoint>& points);

// The list as WM_UPDATE_MILEAGE carries it to the dialog: the records as
// they lie in memory, computed time included.
[[nodiscard]] std::vector<BYTE> MileagePointBytes(std::span<const MileagePoint> points);
// The records back from such bytes; a partial record at the end is left out.
[[nodiscard]] std::vector<MileagePoint> MileagePointsOf(std::span<const BYTE> bytes);

// The points as one buffer: 3, then each point's 13 wire bytes, then 0, 0, 0xFF.
// False, and the buffer untouched, for an empty list.
bool SerializeMileagePoints(const std::vector<MileagePoint>& points, std::vector<BYTE>& buffer);
// The inverse: length / 13 records from byte 1 of a buffer that starts with 3
// (a packed time of 0 giving the empty time). False when the first byte is
// not 3 or no record was read.
bool ParseMileagePoints(std::span<const BYTE> buffer, std::vector<MileagePoint>& points);
