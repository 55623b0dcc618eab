/*
 * Gives the byte offsets of the fields in both settings blocks and a common description of a block
 * for code that serves either. The two namespaces reuse names such as kSize, kVolume and
 * kSerialNumber with different values, so a function should bring in just the one it works on.
 * Offsets count from the start of the block and fields are packed without alignment, which is why
 * they are written bytewise and not through a struct. Changing an offset moves the field on the
 * wire as well as in memory.
 */
#pragma once
// The settings blocks the device keeps: the 1024-byte block of the current
// device types and the 160-byte memory of the older device. Only the fields
// the device fills in its factory block are named here.

#include "sim/common/HexText.h"

#include <cstddef>
#include <cstdint>

namespace sim {

// One constant instance exists per kind of block, and the accessors below return references that
// stay valid for the whole run.
struct BlockLayout {
    std::size_t size;
    // Where the unit's own serial number lies; a write never changes it.
    std::size_t serialOffset;
    std::size_t serialWidth;
    // Returns a new block of exactly size bytes with the serial number already in place.
    Bytes (*factoryBlock)(std::uint32_t serialNumber);
};

[[nodiscard]] const BlockLayout& settingsMessageLayout();
[[nodiscard]] const BlockLayout& olderSettingsLayout();

// Writes the unit's number over whatever the block holds there, for use after a block has been
// replaced from outside.
void stampSerialNumber(const BlockLayout& layout, Bytes& block, std::uint32_t serialNumber);

namespace settings_message {
inline constexpr std::size_t kSize = 1024;
// Four bytes, 0 to 3, ending where the database version begins.
inline constexpr std::size_t kSerialNumber = 0;
inline constexpr std::size_t kDatabaseVersion = 4;
inline constexpr std::size_t kProtocolTimeout = 8;
inline constexpr std::size_t kFlags = 9;
inline constexpr std::size_t kWarningRange = 10;
inline constexpr std::size_t kHeadingSensitive = 11;
inline constexpr std::size_t kVolume = 12;
inline constexpr std::size_t kFirstBeep = 13;
inline constexpr std::size_t kSpeedSensitive = 15;
inline constexpr std::size_t kAudioWarningStart = 16;
inline constexpr std::size_t kAutoRange = 17;
inline constexpr std::size_t kContrastAdjust = 19;
inline constexpr std::size_t kDayLightSaving = 21;
inline constexpr std::size_t kTrackInterval = 23;
inline constexpr std::size_t kInitFlag = 64;
inline constexpr std::size_t kCountryCode = 65;
inline constexpr std::size_t kInternationalDialCode = 67;
inline constexpr std::size_t kHomeCountryDialCode = 73;
// Four bytes, 78 to 81.
inline constexpr std::size_t kFreeMemory = 78;
inline constexpr std::size_t kForceToDownloadDataInterval = 82;
// One byte for each of the 32 types, 84 to 115, ending right before kCountryFlags.
inline constexpr std::size_t kLocationTypeFlags = 84;
inline constexpr std::size_t kLocationTypeCount = 32;
// Indexed by country code. The 256 bytes up to kTrackDisplayScale leave room for any one-byte
// code.
inline constexpr std::size_t kCountryFlags = 116;
inline constexpr std::size_t kTrackDisplayScale = 372;
inline constexpr std::size_t kUserSelectedCountry = 374;
// Twelve bytes, 375 to 386; the band sensitivities follow directly.
inline constexpr std::size_t kRadarBandFlags = 375;
inline constexpr std::size_t kRadarBandCount = 12;
inline constexpr std::size_t kBandSensitivities = 387; // X, Ku, K, Ka
inline constexpr std::size_t kRadarGeneralFlags = 391;
inline constexpr std::size_t kStealthSpeed = 392;
inline constexpr std::size_t kRadarMuteSpeed = 393;
inline constexpr std::size_t kDefaultOnlineDisplay = 394;
inline constexpr std::size_t kDefaultOfflineDisplay = 395;
inline constexpr std::size_t kBacklightBrightness = 396;
inline constexpr std::size_t kTopSpeedLogEnable = 398;
// Two bytes at an odd offset, 399 and 400.
inline constexpr std::size_t kTopSpeed = 399;
inline constexpr std::size_t kRadarEnable = 401;
inline constexpr std::size_t kOdometer = 403;
inline constexpr std::size_t kVehicleHeight = 408;
// This total and the next two are four-byte floats laid end to end, from 410 to 421.
inline constexpr std::size_t kBussinessTotal = 410;
inline constexpr std::size_t kCommuntingTotal = 414;
inline constexpr std::size_t kPrivateTotal = 418;
inline constexpr std::size_t kWarningSpeed = 864;
inline constexpr std::size_t kAverageSpeed = 866;
// Four bytes, 867 to 870, directly after the one-byte average.
inline constexpr std::size_t kAverageSpeedCount = 867;
inline constexpr std::size_t kLaserWarningTime = 874;
inline constexpr std::size_t kChipVersion = 877;
inline constexpr std::size_t kTTFF = 878;
inline constexpr std::size_t kAverageTTFF = 880;
inline constexpr std::size_t kTTFFCount = 882;
inline constexpr std::size_t kBacklightColour = 884;
inline constexpr std::size_t kLocationsNum = 886;
inline constexpr std::size_t kAlarmBacklightColour = 891;
inline constexpr std::size_t kVariableSpeedLimitWarningSpeed = 897;
} // namespace settings_message

namespace older_settings {
inline constexpr std::size_t kSize = 160;
inline constexpr std::size_t kVolume = 0;
inline constexpr std::size_t kColours = 1; // six day and night colour values
inline constexpr std::size_t kColourCount = 6;
inline constexpr std::size_t kRadarSoundFlags = 71;
inline constexpr std::size_t kDayOfYear = 127; // 16 bits, little-endian, 1 to 366
// With kSerialWidth this covers bytes 131 to 133.
inline constexpr std::size_t kSerialNumber = 131;
inline constexpr std::size_t kSerialWidth = 3;
inline constexpr std::size_t kCountryCode = 146;
} // namespace older_settings

} // namespace sim
