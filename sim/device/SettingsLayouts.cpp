/*
 * Builds the factory contents of the two settings blocks and offers each as a BlockLayout, which
 * ties its size and serial number position to the function that fills it. Code that holds a layout
 * can create a block or restore its serial number without knowing which device it serves. Both
 * blocks start as zeros and get their fields by named offset, so a field not set here reads as
 * zero.
 */
#include "sim/device/SettingsLayouts.h"

#include "sim/device/ByteFields.h"

namespace sim {

namespace {

// 15 March 2024 10:30:00 in the device's packed local date-time.
constexpr std::uint32_t kFactoryDatabaseVersion = 24u << 26 | 3u << 22 | 15u << 17 | 10u << 12 | 30u << 6;
constexpr std::uint8_t kFactoryCountryCode = 2;

// The serial number is the one value that varies; the rest is constant, so two devices differ in
// their first four bytes alone.
Bytes factorySettingsMessage(std::uint32_t serialNumber) {
    using namespace settings_message;
    Bytes block(kSize, 0);
    putLittleEndian(block, kSerialNumber, serialNumber, 4);
    putLittleEndian(block, kDatabaseVersion, kFactoryDatabaseVersion, 4);
    block[kProtocolTimeout] = 20;
    block[kFlags] = 'A';
    block[kWarningRange] = 7; // 0.35 in twentieths
    block[kHeadingSensitive] = 1;
    block[kVolume] = 5;
    block[kFirstBeep] = 1;
    block[kSpeedSensitive] = 1;
    block[kAudioWarningStart] = 1;
    block[kAutoRange] = 1;
    block[kContrastAdjust] = 8;
    block[kDayLightSaving] = 1;
    block[kTrackInterval] = 10;
    block[kInitFlag] = 1;
    block[kCountryCode] = kFactoryCountryCode;
    // The widths fill the fields exactly: 6 bytes from 67 end before the next code at 73, and 5
    // from there end before kFreeMemory at 78.
    putText(block, kInternationalDialCode, "00", 6);
    putText(block, kHomeCountryDialCode, "44", 5);
    putLittleEndian(block, kFreeMemory, 0x003F0000, 4);
    block[kForceToDownloadDataInterval] = 30;
    for (std::size_t i = 0; i < kLocationTypeCount; ++i)
        block[kLocationTypeFlags + i] = 1;
    // The country code is the index, so code 2 sets the byte at 118; the other countries stay off.
    block[kCountryFlags + kFactoryCountryCode] = 1;
    block[kTrackDisplayScale] = 3;
    block[kUserSelectedCountry] = kFactoryCountryCode;
    for (std::size_t i = 0; i < kRadarBandCount; ++i)
        block[kRadarBandFlags + i] = 1;
    for (std::size_t i = 0; i < 4; ++i)
        block[kBandSensitivities + i] = 3;
    block[kRadarGeneralFlags] = 1;
    block[kStealthSpeed] = 30;
    block[kRadarMuteSpeed] = 20;
    block[kDefaultOnlineDisplay] = 1;
    block[kDefaultOfflineDisplay] = 2;
    block[kBacklightBrightness] = 7;
    block[kTopSpeedLogEnable] = 1;
    putLittleEndian(block, kTopSpeed, 87, 2);
    block[kRadarEnable] = 1;
    // Bytes 403 to 406, the same four that an odometer reset overwrites.
    putFloat(block, kOdometer, 12345.6f);
    block[kVehicleHeight] = 20; // 2.0 m in tenths
    putFloat(block, kBussinessTotal, 2048.5f);
    putFloat(block, kCommuntingTotal, 7311.0f);
    putFloat(block, kPrivateTotal, 2986.1f);
    block[kWarningSpeed] = 5;
    block[kAverageSpeed] = 48;
    putLittleEndian(block, kAverageSpeedCount, 5512, 4);
    block[kLaserWarningTime] = 5;
    block[kChipVersion] = 2;
    // Two bytes, low one first: 300 is 0x012C and is stored as 0x2C, 0x01.
    putLittleEndian(block, kTTFF, 300, 2);
    putLittleEndian(block, kAverageTTFF, 284, 2);
    putLittleEndian(block, kTTFFCount, 12, 2);
    putLittleEndian(block, kBacklightColour, 0x07E0, 2);
    putLittleEndian(block, kLocationsNum, 15234, 4);
    putLittleEndian(block, kAlarmBacklightColour, 0xF800, 2);
    block[kVariableSpeedLimitWarningSpeed] = 10;
    return block;
}

Bytes factoryOlderSettings(std::uint32_t serialNumber) {
    using namespace older_settings;
    Bytes block(kSize, 0);
    block[kVolume] = 4;
    // The first three values become 12 and the last three 5.
    for (std::size_t i = 0; i < kColourCount; ++i)
        block[kColours + i] = static_cast<std::uint8_t>(i < kColourCount / 2 ? 12 : 5);
    block[kRadarSoundFlags] = 0x3F;
    // Day 75 of a leap year is 15 March (31 + 29 + 15), the day of the factory database version.
    putLittleEndian(block, kDayOfYear, 75, 2);
    // Three bytes hold serial numbers up to 16,777,215; the current block has four.
    putLittleEndian(block, kSerialNumber, serialNumber, kSerialWidth);
    block[kCountryCode] = kFactoryCountryCode;
    return block;
}

constexpr BlockLayout kSettingsMessage{settings_message::kSize, settings_message::kSerialNumber, 4,
                                       &factorySettingsMessage};
constexpr BlockLayout kOlderSettings{older_settings::kSize, older_settings::kSerialNumber,
                                     older_settings::kSerialWidth, &factoryOlderSettings};

} // namespace

const BlockLayout& settingsMessageLayout() {
    return kSettingsMessage;
}
const BlockLayout& olderSettingsLayout() {
    return kOlderSettings;
}

// The block must have been built for this layout, since the offset is used as it stands. For the
// older block it rewrites bytes 131 to 133 and leaves the rest alone.
void stampSerialNumber(const BlockLayout& layout, Bytes& block, std::uint32_t serialNumber) {
    putLittleEndian(block, layout.serialOffset, serialNumber, layout.serialWidth);
}

} // namespace sim
