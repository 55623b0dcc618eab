#pragma once
// The device's mileage log: journeys of position fixes, made up from a seed
// so that a test can make the same log again and know every point of it,
// and the answer that carries the points recorded since a date.

#include "sim/device/Reply.h"

#include <cstdint>
#include <vector>

namespace sim {

struct MileageLogOptions {
    std::uint32_t seed = 1;
    std::size_t points = 1000;
    int firstYear = 2024; // of the first journey; the log runs on from there
};

// A local date and time as the device's clock shows it.
struct DeviceClockTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct MileageFix {
    float latitude = 0;
    float longitude = 0;
    DeviceClockTime time;
    // Bit 7 starts a journey, bit 6 is the track flag, bits 0..1 the
    // journey type; bits 2..5 carry noise nobody reads.
    std::uint8_t flags = 0;
};

inline constexpr std::uint8_t kJourneyStartFlag = 0x80;
inline constexpr std::uint8_t kTrackFlag = 0x40;

[[nodiscard]] std::vector<MileageFix> generateMileageLog(const MileageLogOptions& options);

// (year - 2000) << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second.
[[nodiscard]] std::uint32_t packedTime(const DeviceClockTime& time);

// The fixes whose time is at or after the packed start date (0: all), as
// the device answers REQ_GET_MILEAGE_DATA: type 10, a 32-bit count of the
// bytes up to the end marker (itself, the 13-byte points and their
// checksum), the points, the checksum, 0xFF. With no points: the type, a
// zero count and one filler byte.
[[nodiscard]] Reply mileageAnswer(const std::vector<MileageFix>& log, std::uint32_t startDate);

} // namespace sim
