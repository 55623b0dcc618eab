#pragma once
// The top speeds units report, logged in the server database.

#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"

#include <string>

// Adds a row (the unit's device key, the speed, the time in UTC) to table
// TopSpeed for the unit of the serial number text. Throws DbError.
void InsertTopSpeed(const std::string& serialNumber, int speed, platform::odbc::OdbcConnection& database);
