#pragma once
// The location database the server loads into the device, as REQ_ADD_LOCATION
// items of batches. An item is the code 02, a 16-bit word count w (its own
// word included) and a record of 2w - 2 bytes that begins with the
// location's 32-bit id: here the id, latitude and longitude in millionths of
// a degree, the kind, the speed limit and the heading.

#include "sim/common/HexText.h"

#include <cstdint>
#include <map>

namespace sim {

using LocationRecords = std::map<std::uint32_t, Bytes>;

// A location made up from its id, the same every time.
[[nodiscard]] Bytes locationRecord(std::uint32_t id);
[[nodiscard]] Bytes locationItem(std::span<const std::uint8_t> record);
// The items of the records in one batch payload.
[[nodiscard]] Bytes locationBatch(const LocationRecords& records);

} // namespace sim
