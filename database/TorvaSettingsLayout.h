#pragma once
// Where a first-generation unit's 160-byte settings block keeps the values of
// its server-side settings row: what the unit reports is read from these
// bytes, and a block built from a row for the unit is written to them.

#include "database/DeviceSettingsRow.h"

#include <array>
#include <cstddef>

namespace torva_settings {

// One byte, unsigned, per row field.
struct ByteField {
    std::size_t offset;
    int DeviceSettingsRow::*field;
};
inline constexpr std::array<ByteField, 20> kByteFields{{
    {0, &DeviceSettingsRow::Volume},          {1, &DeviceSettingsRow::GrnDay},
    {2, &DeviceSettingsRow::RedDay},          {3, &DeviceSettingsRow::AmberDay},
    {4, &DeviceSettingsRow::GrnNight},        {5, &DeviceSettingsRow::RedNight},
    {6, &DeviceSettingsRow::AmberNight},      {11, &DeviceSettingsRow::TestProg},
    {32, &DeviceSettingsRow::CountDown},      {33, &DeviceSettingsRow::StealthSpeed},
    {37, &DeviceSettingsRow::Sats},           {38, &DeviceSettingsRow::Packet},
    {39, &DeviceSettingsRow::Range},          {40, &DeviceSettingsRow::SpeedSensitive},
    {72, &DeviceSettingsRow::RadarMuteSpeed}, {122, &DeviceSettingsRow::Use9},
    {124, &DeviceSettingsRow::Stolen},        {135, &DeviceSettingsRow::X_Threshold},
    {136, &DeviceSettingsRow::K_Threshold},   {137, &DeviceSettingsRow::Ka_Threshold},
}};

// The radar bands and their sounds, one bit each from bit 0 up.
inline constexpr std::size_t kBandFlagsByte = 71;
inline constexpr std::array<int DeviceSettingsRow::*, 6> kBandFlagBits{
    &DeviceSettingsRow::X_BandSound, &DeviceSettingsRow::X_Band,       &DeviceSettingsRow::K_BandSound,
    &DeviceSettingsRow::K_Band,      &DeviceSettingsRow::Ka_BandSound, &DeviceSettingsRow::Ka_Band,
};

// 16 bits, little-endian.
inline constexpr std::size_t kNextUserWord = 125;
inline constexpr std::size_t kDawnWord = 7;        // sunrise, minutes after midnight
inline constexpr std::size_t kDuskWord = 9;        // sunset
inline constexpr std::size_t kDayOfYearWord = 127; // 1 to 366

// "ATDT<number>\r\n" blank-padded; a number of at most 14 characters fits.
inline constexpr std::size_t kDialStringSize = 20;
inline constexpr std::size_t kDialStringA = 12;
inline constexpr std::size_t kDialStringB = 41;

// Set by the unit: the highest speed it recorded (0 and 255: none), and 1
// when the server is to take the block's values into the row.
inline constexpr std::size_t kTopSpeedByte = 114;
inline constexpr std::size_t kTakeOverByte = 116;

[[nodiscard]] constexpr bool IsRecordedTopSpeed(BYTE speed) {
    return speed != 0 && speed != 0xFF;
}

} // namespace torva_settings
