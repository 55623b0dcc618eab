#pragma once
// Combining a connected unit's own settings with its copy in the server
// database: the database copy is created when missing, takes the unit's
// user settings and mileage, is written back and read into the unit's record.

#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"
#include "records/DeviceDetails.h"
#include "records/SettingsRecord.h"

#include <string>

// FALSE, with failures appended to errorText, when a read or a write failed.
[[nodiscard]] BOOL MergeSettings(platform::odbc::OdbcConnection& database, TorvaIISettings& deviceSettings,
                                 const DevDetails& details, LONG countryCodeTemplate, std::string& errorText);
// Reads the unit's database copy into workingSettings, creating it first when
// the database has none; then marks the unit's record to ignore its own
// settings update.
[[nodiscard]] BOOL CreateSettingsIfMissing(platform::odbc::OdbcConnection& database,
                                           const DevDetails& details, TorvaIISettings& deviceSettings,
                                           TorvaIISettings& workingSettings, LONG countryCodeTemplate,
                                           std::string& errorText);

// Firmware major + minor / 10, to one decimal.
[[nodiscard]] float TorvaIISettings_FirmwareFromDetailsGet(const DevDetails& details, const char* tag);
