#pragma once
// The factory's note on a unit, kept in the server table SN_CU.

#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"

#include <string>

// Empty for a unit without a note (a failure is shown to the user).
[[nodiscard]] std::string ReadUnitNote(platform::odbc::OdbcConnection& database, DWORD serialNumber);
