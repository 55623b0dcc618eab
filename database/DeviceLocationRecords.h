#pragma once
// Single user locations between units and the server database: the updates
// a second-generation unit reports, the 5-byte location records of the
// first-generation unit, its download list and its last address.

#include "database/DeviceSettingsRow.h"
#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"

#include <array>
#include <span>
#include <vector>

inline constexpr std::size_t kDeviceLocationRecordSize = 5;
// A download item: the record and one zero byte.
using DownloadLocationItem = std::array<BYTE, 6>;
inline constexpr std::size_t kDownloadPaddingItems = 16;

// The 5-byte record: latitude and longitude units (16 bits each,
// little-endian), then heading (bits 0-1), area (bits 2-3) and speed zone / 10
// (bits 4-7).
[[nodiscard]] DownloadLocationItem MakeDownloadLocationItem(float latitude, float longitude, LONG tarHeading,
                                                            int area, LONG speedZone);

// The locations of the unit's countries, between 16 zero items before and
// after. TRUE. Throws DbError.
[[nodiscard]] BOOL ReadLocationsForDownload(platform::odbc::OdbcConnection& database,
                                            std::vector<DownloadLocationItem>& items,
                                            const DeviceSettingsRow& row, DWORD& locationCount);
// TRUE when the procedure returned 0. Throws DbError.
[[nodiscard]] BOOL StoreUserLocation(std::span<const BYTE, kDeviceLocationRecordSize> record,
                                     platform::odbc::OdbcConnection& database, const DeviceSettingsRow& row);
// TRUE when the update was stored or needs no storing; FALSE for a kind it
// does not know, a record too short for what it says, or any failure.
[[nodiscard]] BOOL StoreUserUpdate(platform::odbc::OdbcConnection& database, DWORD recordLength,
                                   const BYTE* record);
// TRUE once the procedure has run. Throws DbError.
[[nodiscard]] BOOL StoreLastAddress(LONG deviceId, LONG address, platform::odbc::OdbcConnection& database);
