/*
 * Converts mileage points between wire records, a framed buffer of such records, and the plain
 * memory image of the structs. Both readers of wire records decode them with pointOf and then
 * derive the time from the packed one: AppendMileageRecords drops a record whose time cannot be
 * derived, ParseMileagePoints keeps it. The memory image follows the struct's own layout, so
 * writer and reader must share the same MileagePoint definition.
 */
#include "records/MileagePoint.h"

#include <cstring>

#include "platform/LittleEndian.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr BYTE kSerializedStart = 3;
constexpr std::array<BYTE, 3> kSerializedEnd = {0, 0, 0xFF};

// Offsets of a wire record.
constexpr std::size_t kLatitude = 0;
constexpr std::size_t kLongitude = 4;
constexpr std::size_t kTime = 8;
constexpr std::size_t kFlags = 12;

// Day 0 of month 0 of 2000, normalised as mktime does.
std::optional<std::time_t> fieldsOfNoDate() {
    std::tm local{};
    local.tm_year = 100;
    // Month -1 of 2000 is December 1999, and day 0 of that is 30 November 1999, at midnight local
    // time.
    local.tm_mon = -1;
    local.tm_mday = 0;
    // Leaves it to mktime to find out whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    return time == static_cast<std::time_t>(-1) ? std::nullopt : std::optional(time);
}

std::optional<std::time_t> fixTime(PackedDateTime packed) {
    if (packed == NO_PACKED_DATE)
        return fieldsOfNoDate();
    const std::time_t time = UnpackDateTime(packed);
    // A result of 0 from UnpackDateTime is taken as no valid time.
    return time == 0 ? std::nullopt : std::optional(time);
}

MileagePoint pointOf(std::span<const BYTE> record) {
    MileagePoint point;
    // The wire holds the float's bit pattern, so the bits are reinterpreted; a numeric conversion
    // would give a different value.
    point.latitude = std::bit_cast<float>(ReadLe32(record, kLatitude));
    point.longitude = std::bit_cast<float>(ReadLe32(record, kLongitude));
    point.packedTime = ReadLe32(record, kTime);
    point.flags = record[kFlags];
    return point;
}

} // namespace

void AppendMileageRecords(std::span<const BYTE> data, std::vector<MileagePoint>& points) {
    points.reserve(points.size() + data.size() / kMileagePointWireSize);
    // Bytes at the end that do not fill a whole record are ignored.
    for (std::size_t at = 0; at + kMileagePointWireSize <= data.size(); at += kMileagePointWireSize) {
        MileagePoint point = pointOf(data.subspan(at, kMileagePointWireSize));
        const auto time = fixTime(point.packedTime);
        if (!time)
            continue;
        point.time = *time;
        points.push_back(point);
    }
}

bool SerializeMileagePoints(const std::vector<MileagePoint>& points, std::vector<BYTE>& buffer) {
    if (points.empty())
        return false;
    // Replaces what the buffer held. Bytes of a record that no field below covers stay zero.
    buffer.assign(1 + points.size() * kMileagePointWireSize + kSerializedEnd.size(), 0);
    buffer[0] = kSerializedStart;
    std::size_t at = 1;
    for (const MileagePoint& point : points) {
        const std::span<BYTE> record(buffer.data() + at, kMileagePointWireSize);
        PutLe32(record, kLatitude, std::bit_cast<DWORD>(point.latitude));
        PutLe32(record, kLongitude, std::bit_cast<DWORD>(point.longitude));
        PutLe32(record, kTime, point.packedTime);
        // One byte on the wire, so only the low eight bits of the flags are kept.
        record[kFlags] = static_cast<BYTE>(point.flags);
        at += kMileagePointWireSize;
    }
    std::copy(kSerializedEnd.begin(), kSerializedEnd.end(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool ParseMileagePoints(std::span<const BYTE> buffer, std::vector<MileagePoint>& points) {
    if (buffer.empty() || buffer[0] != kSerializedStart)
        return false;
    const std::size_t count = buffer.size() / kMileagePointWireSize;
    const std::span<const BYTE> records = buffer.subspan(1);
    std::size_t read = 0;
    // The second test keeps each record within the bytes behind the start byte; the three end
    // bytes are too few to make another record.
    for (; read < count && (read + 1) * kMileagePointWireSize <= records.size(); ++read) {
        MileagePoint point = pointOf(records.subspan(read * kMileagePointWireSize, kMileagePointWireSize));
        point.time = UnpackDateTime(point.packedTime);
        points.push_back(point);
    }
    // A start byte without a whole record behind it is a failure. Points read are added to those
    // already in the vector.
    return read > 0;
}

std::vector<BYTE> MileagePointBytes(std::span<const MileagePoint> points) {
    std::vector<BYTE> bytes(points.size_bytes());
    // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!points.empty())
        std::memcpy(bytes.data(), points.data(), bytes.size());
    return bytes;
}

std::vector<MileagePoint> MileagePointsOf(std::span<const BYTE> bytes) {
    // Rounds down, so an incomplete struct at the end is left out. Copying also spares the bytes
    // from having to be aligned for MileagePoint.
    std::vector<MileagePoint> points(bytes.size() / sizeof(MileagePoint));
    if (!points.empty())
        std::memcpy(points.data(), bytes.data(), points.size() * sizeof(MileagePoint));
    return points;
}
