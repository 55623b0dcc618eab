#pragma once
// The decoded settings record of device types 0, 3 and 6. Members carry the
// names of the server database's settings parameters and stay in its order;
// the block offsets each one decodes from are in SettingsFields.h. Texts are
// UTF-8 (the block holds Windows-1252); times are calendar seconds, 0 = none.

#include "platform/WinTypes.h"
#include "records/SettingsBlock.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

inline constexpr std::size_t kSpareSettingsCount = 4;
inline constexpr std::size_t kSoundAddressSize = 200;

struct TorvaIISettings {
    DWORD SerialNumber = 0;
    DWORD DeviceType = 0; // 0, 3 or 6; filled only from the server database
    std::time_t DatabaseVersion = 0;
    LONG ProtocolTimeout = 0;
    char Flags = 0;
    float WarningRange = 0;
    LONG HeadingSensitive = 0;
    LONG Volume = 0;
    LONG FirstBeep = 0;
    LONG Units = 0;
    LONG SpeedSensitive = 0;
    LONG AudioWarningStart = 0;
    LONG AutoRange = 0;
    LONG MuteOnTouch = 0;
    LONG ContrastAdjust = 0;
    LONG ShowDebugInfo = 0;
    LONG DayLightSaving = 0;
    LONG TimeOffsetFromGMT = 0;
    LONG TrackInterval = 0;
    std::array<LONG, kSpareSettingsCount> SpareSettings{};
    LONG Language = 0;
    LONG SpeedType = 0;
    LONG PositionFormat = 0;
    std::string DialupNumber; // at most 32 bytes in the block
    char DialUpPrefix = 0;
    LONG InitFlag = 0;
    LONG CountryCode = 0;
    LONG UseInternationalDial = 0;
    std::string InternationalDialCode; // 6
    std::string HomeCountryDialCode;   // 5
    DWORD FreeMemory = 0;
    LONG ForceToDownloadDataInterval = 0;
    LONG Stolen = 0;
    std::time_t LastUpdate = 0; // database only
    LONG IgnoreDeviceSettingsUpdate = 0;
    LONG ResetOdoTo0 = 0;
    float Firmware = 0; // major + minor / 10
    LONG TrackDisplayScale = 0;
    LONG Mode = 0;
    LONG UserSelectedCountry = 0;
    std::vector<BYTE> RadarBandFlags; // 12 in the block
    LONG X_Sensitivity = 0;
    LONG Ku_Sensitivity = 0;
    LONG K_Sensitivity = 0;
    LONG Ka_Sensitivity = 0;
    LONG RadarGeneralFlags = 0;
    LONG StealthSpeed = 0;
    LONG RadarMuteSpeed = 0;
    LONG DefaultOnlineDisplay = 0;
    LONG DefaultOfflineDisplay = 0;
    LONG BacklightBrightness = 0;
    LONG BacklightOnatNightOnly = 0;
    LONG TopSpeedLogEnable = 0;
    float TopSpeed = 0;
    LONG RadarEnable = 0;
    LONG StickySelections = 0;
    float Odometer = 0;
    LONG VehicleProfile = 0;
    float VehicleHeight = 0; // metres
    BYTE TravelManagerFlags = 0;
    float BussinessTotal = 0;
    float CommuntingTotal = 0;
    float PrivateTotal = 0;
    std::vector<BYTE> LocationTypeFlags; // 32 in the block, one per location type
    std::vector<BYTE> CountryFlags;      // 256 in the block, one per country code
    LONG ID_Country = 0;
    LONG ID_Device = 0;
    LONG ForceToDeleteDatabase = 0;
    LONG SpareByte = 0;
    LONG SpareLong = 0;
    DWORD PcbSerialNumber = 0;
    float PreferredFirmware = 0;
    std::string FirstName; // 20
    std::string Surname;   // 20
    std::string Address;   // 100
    std::string Postcode;  // 10
    std::string DayPhone;  // 15
    std::string EvePhone;  // 15
    std::string MobPhone;  // 15
    std::string Email;     // 40
    BYTE SoundFlags = 0;
    BYTE SoundType = 0;
    std::array<BYTE, kSoundAddressSize> SndAddr{};
    char LaserFlags = 0;
    LONG LaserStealthSpeed = 0;
    LONG LaserMuteSpeed = 0;
    LONG LaserWarningTime = 0;
    SettingsMessage RawMessage{}; // the whole block as last decoded; the encoder starts from it
    LONG WarningSpeed = 0;
    char WarningFlag = 0;
    LONG AverageSpeed = 0;
    DWORD AverageSpeedCount = 0;
    LONG LaserMuteTime = 0;
    LONG RadarMuteTime = 0;
    LONG ChipVersion = 0;
    LONG TTFF = 0;
    LONG AverageTTFF = 0;
    LONG TTFFCount = 0;
    LONG BacklightColour = 0;
    DWORD LocationsNum = 0;
    BYTE SpareByte2 = 0;
    LONG AlarmBacklightColour = 0;
    // Kept by the server database, not the device: read and written back unchanged.
    BYTE CarriedByte1 = 0;
    BYTE CarriedByte2 = 0;
    BYTE VariableSpeedLimitWarningSpeed = 0;

    // Set when RawMessage holds a block the device gave: encoding a record
    // without one would write zeros over every byte the record does not own.
    bool RawMessageValid = false;

    bool operator==(const TorvaIISettings&) const = default;
};

// Clears the record before it is filled anew: every number 0, every time
// empty, texts and RawMessage zero, the three byte arrays empty, then
// LaserWarningTime 5. Left as they are: DeviceType, ResetOdoTo0, the vehicle
// fields, TravelManagerFlags, the three mileage totals, ID_Device, the sound
// fields and SndAddr, and the fields from WarningSpeed to AlarmBacklightColour.
void ResetSettingsRecord(TorvaIISettings& settings);
