#pragma once
// Reading one unit's settings record from the server database: its settings
// row, the row's dates, the countries and location types it downloads, its
// radar bands and, on request, its home country's dial-up texts. Each step
// is tried twice.

#include "database/ReadTorvaIISettings.h"
#include "database/SettingsQueries.h"
#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"
#include "records/SettingsRecord.h"

#include <string>

enum class SettingsReadResult {
    Read,
    NoSettingsRow, // the record is as it was
    Failed,        // a step failed twice; the record may be partly filled
};

// The failures go to the program log.
[[nodiscard]] SettingsReadResult ReadUnitSettings(platform::odbc::OdbcConnection& database,
                                                  DWORD serialNumber, TorvaIISettings& settings,
                                                  BOOL fillFromCountry);

// TRUE when every step ran, or when the unit has no settings row (the record
// is then as it was). FALSE when a step failed twice; the record may be
// partly filled and the failures go to the program log.
[[nodiscard]] BOOL ReadSettings(platform::odbc::OdbcConnection& database, DWORD serialNumber,
                                TorvaIISettings& settings, BOOL fillFromCountry);

// The steps: each closes its recordset when open, sets its key and opens it;
// a database failure appends "\nCouldn't <step> - <error>" to errorText and
// gives FALSE.
[[nodiscard]] BOOL ReadStepSettings(platform::odbc::OdbcConnection& database,
                                    CCallReadTorvaIISettings& recordset, DWORD serial,
                                    std::string& errorText);
[[nodiscard]] BOOL ReadStepDates(platform::odbc::OdbcConnection& database,
                                 CGetDateTimeFromTorvaIISettings& recordset, LONG settingsId,
                                 std::string& errorText);
[[nodiscard]] BOOL ReadStepDb2Download(platform::odbc::OdbcConnection& database,
                                       CSelectCountryDbToDownload& recordset, LONG deviceId,
                                       std::string& errorText);
[[nodiscard]] BOOL ReadStepLocationTypes(platform::odbc::OdbcConnection& database,
                                         CSelectLocaTypesFlagsToDownload& recordset, LONG deviceId,
                                         std::string& errorText);
[[nodiscard]] BOOL ReadStepRadarBands(platform::odbc::OdbcConnection& database,
                                      CSelectRadarBandFlags& recordset, LONG deviceId,
                                      std::string& errorText);
[[nodiscard]] BOOL ReadStepCountry(platform::odbc::OdbcConnection& database, CSelectCountries& recordset,
                                   LONG countryId, std::string& errorText);

// The device type a serial number's letter gives: 'R' 0, 'M' 3, 'C' 6.
[[nodiscard]] std::optional<DWORD> DeviceTypeOfSerial(DWORD serialNumber);
