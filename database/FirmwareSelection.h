#pragma once
// The firmware images of one version, device type and country, read through
// the firmware recordset with the three values bound.

#include "platform/odbc/OdbcConnection.h"
#include "records/ServerDatabaseAccess.h"

#include <vector>

// Every row whose version is within 0.01 of the version. Throws DbError.
[[nodiscard]] std::vector<FirmwareRow> SelectFirmwareRows(platform::odbc::OdbcConnection& database,
                                                          float version, DWORD deviceType, LONG countryId);
