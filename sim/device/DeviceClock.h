#pragma once
// The device's clock counts plain seconds from 1 January 2000, 00:00:00,
// with no time zone and no daylight saving: its fields are what it shows.

#include <cstdint>

namespace sim {

struct DeviceClockTime;

[[nodiscard]] DeviceClockTime clockTimeAt(std::int64_t secondsSince2000);

} // namespace sim
