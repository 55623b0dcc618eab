#pragma once
// The countries and location types of the server database, by name and
// code, as the database mode lists them.

#include "KT_SETTINGS/document/DownloadSelection.h"
#include "platform/odbc/OdbcConnection.h"

// Ordered by code. Throws DbError.
[[nodiscard]] quorlan::CodeNames LoadCountryList(platform::odbc::OdbcConnection& database);
// Ordered by type code, with ("Reserved", 0) inserted at position 2. Throws DbError.
[[nodiscard]] quorlan::CodeNames LoadLocationTypeList(platform::odbc::OdbcConnection& database);
