#pragma once
// How a second-generation unit's location database has to change, worked
// out from the server database: the locations to delete, the location
// records to send, and per country the database the unit has and the one it
// should get. Two readers do the same work; the keep-alive reader keeps the
// unit's connection alive between its steps.

#include "database/LocationDatabaseMap.h"
#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"
#include "records/SettingsRecord.h"

#include <functional>
#include <string>
#include <vector>

struct LocationDataItem {
    LONG ID_Location = 0;
    LONG ID_Database = 0;
    std::vector<BYTE> Data; // the row's location data or its heading data

    bool operator==(const LocationDataItem&) const = default;
};

// Sends one keep-alive request to the connected unit; its result is not looked at.
using KeepAliveRequest = std::function<BOOL()>;

// TRUE when every step ran; FALSE when a guarded statement failed, the
// outputs then holding what was gathered. Changes the settings'
// ForceToDeleteDatabase and DatabaseVersion. Unguarded database failures
// leave as DbError.
[[nodiscard]] BOOL ReadTorvaIILocationData(std::vector<LONG>& deleteIds,
                                           std::vector<LocationDataItem>& addItems,
                                           LocationDatabaseMap& countryMap,
                                           platform::odbc::OdbcConnection& database,
                                           TorvaIISettings& settings, std::string& typeList);
[[nodiscard]] BOOL ReadLocDataAlive(std::vector<LONG>& deleteIds, std::vector<LocationDataItem>& addItems,
                                    LocationDatabaseMap& countryMap, platform::odbc::OdbcConnection& database,
                                    TorvaIISettings& settings, std::string& typeList,
                                    const KeepAliveRequest& keepAlive);

// Writes the unit's location-database version to the server database. TRUE.
// Throws DbError.
[[nodiscard]] BOOL StoreDatabaseVersion(platform::odbc::OdbcConnection& database,
                                        const TorvaIISettings& settings);
