/*
 * Decodes serial numbers and dates from the older device's raw bytes. Dates carry no epoch, so the
 * decoder tries the later one and falls back when the result lies ahead of the platform clock's
 * today.
 */
#include "Zorelo/frames/OlderDeviceFields.h"

#include "platform/LittleEndian.h"
#include "platform/clock/Clock.h"

namespace {

constexpr std::size_t kSettingsSerialOffset = 131;
constexpr BYTE kDateNotSet = 0xFF;
constexpr int kLaterEpochYear = 2001;
constexpr int kEarlierEpochYear = 2000;

std::tm today() {
    const std::time_t now = platform::clock().now();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::time_t todayAt(int hour, int minute, int second) {
    std::tm local = today();
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out daylight saving for the new hour, which may differ from the present
    // one.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Midnight of 1 January of the year, plus dayNumber - 1 days.
std::time_t dayOf(int year, int dayNumber) {
    std::tm local{};
    local.tm_year = year - 1900;
    // mktime carries a day past the month's end onward: day 32 becomes 1 February.
    local.tm_mday = dayNumber;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

DWORD DecodeSerialNumber(std::span<const BYTE, 3> bytes) {
    return ReadLe24(bytes, 0);
}

DWORD SettingsBlockSerialNumber(std::span<const BYTE, kOlderSettingsSize> block) {
    return DecodeSerialNumber(block.subspan<kSettingsSerialOffset, 3>());
}

std::time_t DecodeDeviceDate(std::span<const BYTE, 2> bytes) {
    if (bytes[0] == kDateNotSet || bytes[1] == kDateNotSet)
        return todayAt(23, 59, 59);
    const int dayNumber = ReadLe16(bytes, 0);
    const std::time_t later = dayOf(kLaterEpochYear, dayNumber);
    // Compared with today's midnight, so a date of today still counts from 2001.
    return later > todayAt(0, 0, 0) ? dayOf(kEarlierEpochYear, dayNumber) : later;
}
