#pragma once
// A journey and a recorded point as the journey program holds them, and
// the value that names a journey in the views' item data.

#include "platform/WinTypes.h"
#include "resource_ids/JourneyIds.h"

#include <cstdint>
#include <ctime>
#include <string>

// Journey type codes of the records and the tree; the database holds 0 for
// Uncategorized, which the records call 4.
inline constexpr DWORD kTypeBusiness = 1;
inline constexpr DWORD kTypePersonal = 2;
inline constexpr DWORD kTypeCommute = 3;
inline constexpr DWORD kTypeUncategorized = 4;
// The translated name of a database type is this text plus the type.
inline constexpr DWORD kFirstTypeNameId = saplow::ids::IDS_TYPE_UNCATEGORIZED;

[[nodiscard]] constexpr DWORD RecordTypeOf(std::int64_t databaseType) {
    const auto type = static_cast<DWORD>(databaseType & 0xFFFF);
    return type == 0 ? kTypeUncategorized : type;
}

struct JourneyRecord {
    DWORD type = 0;
    std::time_t startTime = 0;
    std::time_t endTime = 0;
    float startMileage = 0;
    float endMileage = 0;
    float startLatitude = 0;
    float startLongitude = 0;
    float endLatitude = 0;
    float endLongitude = 0;
    float distance = 0;
    float averageSpeed = 0;
    std::string startAddress;
    std::string endAddress;
    std::string note;
    DWORD startPointId = 0;
    DWORD endPointId = 0;
};

struct PointRecord {
    std::time_t time = 0;
    float latitude = 0;
    float longitude = 0;
    float distance = 0;
    float cumulativeDistance = 0;
    float speed = 0;
    DWORD pointId = 0;
};

// Selections 0 to 4 are nothing and the four type nodes. A journey is named
// by its first point, whose number is unique where start times are not
// (the same second twice, the autumn clock change); the number is moved
// past the reserved values.
using JourneyKey = DWORD;
inline constexpr JourneyKey kLastReservedKey = 4;

[[nodiscard]] constexpr JourneyKey JourneyKeyOf(DWORD startPointId) {
    return startPointId + kLastReservedKey;
}
[[nodiscard]] constexpr bool IsJourneyKey(DWORD selection) {
    return selection > kLastReservedKey;
}
