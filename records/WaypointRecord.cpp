/*
 * Turns the device's waypoint answers into fixed-size records and packs a list of those records
 * into one byte buffer for the outside waypoint program.
 */
#include "records/WaypointRecord.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The flattened records carry the numbers as the waypoint program reads them.
static_assert(std::endian::native == std::endian::little);

namespace {

// Offsets of a waypoint answer.
constexpr std::size_t kLengthField = 1;
constexpr std::size_t kField1 = 3;
constexpr std::size_t kField2 = 8;
constexpr std::size_t kField3 = 9;
constexpr std::size_t kField6 = 10;
constexpr std::size_t kNameLength = 14;
constexpr std::size_t kField4 = 17;
constexpr std::size_t kField5 = 21;
constexpr std::size_t kName = 25;
constexpr std::size_t kAnswerTrailer = 3; // checksum and 0xFF

} // namespace

bool IsLastWaypointAnswer(std::span<const BYTE> answer) {
    return answer.size() > kLengthField + 1 && answer[kLengthField] == 0 && answer[kLengthField + 1] == 0;
}

std::optional<WaypointRecord> ParseWaypointAnswer(std::span<const BYTE> answer) {
    if (answer.size() < kSmallestWaypointAnswer)
        return std::nullopt;
    WaypointRecord record;
    record.field1 = ReadLe32(answer, kField1);
    record.field2 = answer[kField2];
    record.field3 = answer[kField3];
    record.field4 = ReadLe32(answer, kField4);
    record.field5 = ReadLe32(answer, kField5);
    record.field6 = answer[kField6];
    // The answer holds at least 28 bytes here, 25 before the name and 3 after it, so this
    // subtraction cannot wrap.
    const std::size_t held = answer.size() - kAnswerTrailer - kName;
    // The stated length is cut to the bytes really present: an answer of 40 bytes that claims 50
    // gives 40 - 3 - 25 = 12 characters.
    const std::size_t nameLength = std::min<std::size_t>(answer[kNameLength], held);
    // The length comes from one byte, so at most 255 characters go into the zeroed 256 and a
    // terminator remains.
    std::copy_n(answer.begin() + kName, nameLength, record.name.begin());
    return record;
}

bool FlattenWaypointList(const std::vector<WaypointRecord>& waypoints, std::vector<BYTE>& buffer,
                         DWORD& length) {
    buffer.assign(waypoints.size() * kWaypointRecordSize, 0);
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        std::memcpy(buffer.data() + i * kWaypointRecordSize, &waypoints[i], kWaypointRecordSize);
    length = static_cast<DWORD>(buffer.size());
    return true;
}
