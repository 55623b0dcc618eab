/*
 * Builds the bytes of made-up locations in three layers: a record from an id, an item that wraps a
 * record with its code and word count, and a batch that joins items. Nothing is random or stored,
 * so a record can be rebuilt from its id for comparison.
 */
#include "sim/server/LocationBatches.h"

#include "sim/server/UpdateFrames.h"

namespace sim {

namespace {

constexpr std::int32_t kFirstLatitude = 51'500'000;
constexpr std::int32_t kFirstLongitude = -120'000;
constexpr std::uint8_t kKinds = 6;
constexpr std::uint8_t kSpeedLimits[] = {30, 40, 50, 60, 70};

// Appends the low bytes of value, lowest first.
void putLittleEndian(Bytes& bytes, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

// Id 1 gives latitude 51500137, longitude -120211, kind 1, limit 40 and heading 45, in 16 bytes.
// The latitude stays below 90 degrees up to id 281021.
Bytes locationRecord(std::uint32_t id) {
    Bytes record;
    putLittleEndian(record, id, 4);
    putLittleEndian(record, static_cast<std::uint32_t>(kFirstLatitude + static_cast<std::int32_t>(id * 137)),
                    4);
    putLittleEndian(record, static_cast<std::uint32_t>(kFirstLongitude - static_cast<std::int32_t>(id * 211)),
                    4);
    record.push_back(static_cast<std::uint8_t>(id % kKinds));
    record.push_back(kSpeedLimits[id % std::size(kSpeedLimits)]);
    putLittleEndian(record, (id * 45) % 360, 2);
    return record;
}

Bytes locationItem(std::span<const std::uint8_t> record) {
    Bytes item{kAddLocation};
    // The record's size must be even. A 16-byte record counts 1 + 8 = 9 words.
    putLittleEndian(item, static_cast<std::uint32_t>(1 + record.size() / 2), 2);
    item.insert(item.end(), record.begin(), record.end());
    return item;
}

Bytes locationBatch(const LocationRecords& records) {
    Bytes batch;
    // The map yields the items in ascending order of id.
    for (const auto& [id, record] : records) {
        const Bytes item = locationItem(record);
        batch.insert(batch.end(), item.begin(), item.end());
    }
    return batch;
}

} // namespace sim
