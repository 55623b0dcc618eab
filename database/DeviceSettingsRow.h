#pragma once
// The server-side settings of a first-generation unit (device type 5): its
// row of Devices joined with DeviceSettings, read, created with defaults, and
// written back with what the unit reports in its 160-byte settings block.

#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"

#include <ctime>
#include <span>
#include <string>

inline constexpr std::size_t kTorvaSettingsSize = 160;

struct DeviceSettingsRow {
    LONG ID_Setting = 0;
    LONG ID_Country = 0;
    LONG CountryCode = 0;
    std::string SerialNumber;
    int Volume = 0;
    int GrnDay = 0;
    int RedDay = 0;
    int AmberDay = 0;
    int GrnNight = 0;
    int RedNight = 0;
    int AmberNight = 0;
    int Dawn = 0;
    int Dusk = 0;
    int TestProg = 0;
    int CountDown = 0;
    int Sats = 0;
    int Packet = 0;
    int Range = 0;
    int SpeedSensitive = 0;
    int TopSpeed = 0;
    int Use9 = 0;
    int Stolen = 0;
    int NextUser = 0;
    int UserMax = 0;
    int DateStamp = 0;
    int PacketSize = 0;
    std::time_t LastUpdate = 0;
    std::string UpdatedBy;
    std::string UpdatePurpose;
    LONG UpdateCounter = 0;
    int Euro = 0;
    int RadarMuteSpeed = 0;
    int StealthSpeed = 0;
    int X_Threshold = 0;
    int K_Threshold = 0;
    int Ka_Threshold = 0;
    int X_Band = 0;
    int X_BandSound = 0;
    int K_Band = 0;
    int K_BandSound = 0;
    int Ka_Band = 0;
    int Ka_BandSound = 0;
    int Firmware = 0;
    std::string PhoneA;
    std::string PhoneB;

    bool operator==(const DeviceSettingsRow&) const = default;
};

// The row of the serial number, creating the unit with defaults when it is
// missing; then the day's sunrise and sunset, whether a row was found or
// not. TRUE when a row was found. Throws DbError.
[[nodiscard]] BOOL ReadDeviceSettingsRow(DWORD serialNumber, DeviceSettingsRow& row,
                                         platform::odbc::OdbcConnection& database);
// TRUE once the procedure has run. Throws DbError.
[[nodiscard]] BOOL CreateDeviceWithDefaults(DWORD serialNumber, platform::odbc::OdbcConnection& database);
// Takes the unit's values from its block into the row and writes the row.
// TRUE when the procedure returned 0; FALSE, writing nothing, when the row's
// country is not in the database. Throws DbError.
[[nodiscard]] BOOL WriteDeviceSettingsRow(std::span<const BYTE, kTorvaSettingsSize> block,
                                          platform::odbc::OdbcConnection& database, DeviceSettingsRow& row);

// Day of year as the sunrise table counts it: 30 days to a month.
[[nodiscard]] int SunriseDayOfYear(std::time_t now);
