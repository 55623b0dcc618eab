#pragma once
// Writing one unit's settings record to the server database: the settings
// row, the flag reset, and the two download selections one call per entry.
// Each write step is tried twice; failures are described in the caller's
// error text and nothing is rolled back.

#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"
#include "records/SettingsRecord.h"

#include <string>

[[nodiscard]] BOOL WriteSettings(platform::odbc::OdbcConnection& database, DWORD serialNumber,
                                 const TorvaIISettings& settings, std::string& errorText);
[[nodiscard]] BOOL ResetFlags(platform::odbc::OdbcConnection& database, DWORD serialNumber,
                              std::string& errorText);
// These stop at the first failing entry; the entries before it stay written.
[[nodiscard]] BOOL SetDb2Download(platform::odbc::OdbcConnection& database, DWORD serialNumber,
                                  const TorvaIISettings& settings, std::string& errorText);
[[nodiscard]] BOOL SetLocationTypes2Download(platform::odbc::OdbcConnection& database, DWORD serialNumber,
                                             const TorvaIISettings& settings, std::string& errorText);

// The four writes in order, each with one retry. FALSE, with the failures
// appended to errorText, when a write failed twice.
[[nodiscard]] BOOL WriteAllSettings(platform::odbc::OdbcConnection& database, DWORD serialNumber,
                                    const TorvaIISettings& settings, std::string& errorText);
