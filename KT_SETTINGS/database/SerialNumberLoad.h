#pragma once
// Loading the unit that a serial number typed in database mode names.

#include "platform/odbc/OdbcConnection.h"
#include "records/SettingsRecord.h"

#include <string>

enum class SerialNumberLoad {
    Loaded,
    WrongLength,   // not nine characters
    Rejected,      // the database does not know the serial number
    NoSettingsRow, // a known unit without settings
    ReadFailed,
};

// A text of nine characters is upper-cased in place, the record reset, the
// serial number checked by IsValidSerialNumber and the unit's settings read
// into the record. Only Loaded leaves a unit loaded: on anything else the
// caller unloads. Throws DbError from the check.
[[nodiscard]] SerialNumberLoad LoadUnitBySerialNumber(platform::odbc::OdbcConnection& database,
                                                      std::string& serialText, TorvaIISettings& settings);
