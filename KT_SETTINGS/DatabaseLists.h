#pragma once
// The countries and location types of the server database, by name and
// code, as the database mode lists them.

#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"

#include <string>
#include <vector>

struct NamedCode {
    std::string name;
    LONG code = 0;
};

// Ordered by code. Throws DbError.
[[nodiscard]] std::vector<NamedCode> LoadCountryList(platform::odbc::OdbcConnection& database);
// Ordered by type code, with ("Reserved", 0) inserted at position 2. Throws DbError.
[[nodiscard]] std::vector<NamedCode> LoadLocationTypeList(platform::odbc::OdbcConnection& database);
