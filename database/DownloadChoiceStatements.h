#pragma once
// The statements over one unit's download choices that the settings
// program's database page runs: removing a country or a location type, and
// reading a choice's maps or warn value. The unit is named by its serial
// number, the country by its code and the type by its type code; all three
// are bound, never pasted into the statements.

#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"

#include <optional>

// Throw DbError.
void DeleteCountryToDownload(platform::odbc::OdbcConnection& database, DWORD serialNumber, LONG countryCode);
void DeleteLocationTypeToDownload(platform::odbc::OdbcConnection& database, DWORD serialNumber,
                                  LONG typeCode);

// The chosen country's DownloadMaps and the chosen type's Warn; empty
// without the choice, for a value that is no whole number and on any failure.
[[nodiscard]] std::optional<LONG> DownloadMapsOfCountry(platform::odbc::OdbcConnection& database,
                                                        DWORD serialNumber, LONG countryCode);
[[nodiscard]] std::optional<LONG> WarnOfLocationType(platform::odbc::OdbcConnection& database,
                                                     DWORD serialNumber, LONG typeCode);
