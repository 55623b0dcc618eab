/*
 * Converts between calendar times and the device's packed 32-bit form. Both directions use the
 * same table of shifts and masks, so they cannot disagree on the layout. The value 0 stands for no
 * date on either side, and times the system cannot convert become 0 too.
 */
#include "records/PackedDateTime.h"

static_assert(sizeof(std::time_t) >= 8, "dates after 2038 need a 64-bit time_t");

namespace {

constexpr int kBaseYear = 2000;

// One calendar field of the packed form.
struct PackedField {
    int shift;
    DWORD mask;
};
constexpr PackedField kYear{26, 0x3F};
constexpr PackedField kMonth{22, 0x0F};
constexpr PackedField kDay{17, 0x1F};
constexpr PackedField kHour{12, 0x1F};
constexpr PackedField kMinute{6, 0x3F};
constexpr PackedField kSecond{0, 0x3F};

// Bits beyond the mask are dropped, not refused: 2064 gives year 64, which is stored as 0 and
// reads back as 2000.
DWORD pack(PackedField field, int value) {
    return (static_cast<DWORD>(value) & field.mask) << field.shift;
}

int unpack(PackedField field, PackedDateTime packed) {
    return static_cast<int>((packed >> field.shift) & field.mask);
}

} // namespace

// For example, 15 March 2024 12:30:00 packs 24, 3, 15, 12, 30 and 0 into 0x60DEC780.
PackedDateTime PackCalendarTime(const std::tm& local) {
    return pack(kYear, local.tm_year + 1900 - kBaseYear) | pack(kMonth, local.tm_mon + 1) |
           pack(kDay, local.tm_mday) | pack(kHour, local.tm_hour) | pack(kMinute, local.tm_min) |
           pack(kSecond, local.tm_sec);
}

PackedDateTime PackDateTime(std::time_t time) {
    std::tm local{};
    if (time == 0 || localtime_r(&time, &local) == nullptr)
        return NO_PACKED_DATE;
    return PackCalendarTime(local);
}

std::time_t UnpackDateTime(PackedDateTime packed) {
    if (packed == NO_PACKED_DATE)
        return 0;
    std::tm local{};
    local.tm_year = unpack(kYear, packed) + kBaseYear - 1900;
    local.tm_mon = unpack(kMonth, packed) - 1;
    local.tm_mday = unpack(kDay, packed);
    local.tm_hour = unpack(kHour, packed);
    local.tm_min = unpack(kMinute, packed);
    local.tm_sec = unpack(kSecond, packed);
    // A negative value makes mktime decide on daylight saving; leaving 0 would declare standard
    // time and shift summer times.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    return time == static_cast<std::time_t>(-1) ? 0 : time;
}
