#pragma once
// The 160-byte settings block a first-generation unit (device type 5) is
// given from its server-side settings row: the row's settings, the dial
// strings of its country or its own, and today's sunrise and sunset.

#include "database/DeviceSettingsRow.h"
#include "platform/WinTypes.h"
#include "platform/odbc/OdbcConnection.h"

#include <span>

enum DialNumberEvent : DWORD {
    EVENT_COUNTRY_NUMBER_TOO_LONG = 0xC0020060,
    EVENT_OWN_NUMBER_UNUSABLE = 0xC0020061, // empty or too long
    EVENT_COUNTRY_WITHOUT_NUMBERS = 0xC0020070,
};

// Fills the block from the row and clears the unit's top speed and take-over
// bytes, logging the top speed the block recorded for the unit. The dial
// numbers are the country's when it has both, else the row's own; a number
// that does not fit is reported and leaves its dial string as the block had
// it. TRUE when both dial strings were written. Throws DbError, leaving the
// block as it was.
BOOL TransformDeviceSettings(std::span<BYTE, kTorvaSettingsSize> block, const DeviceSettingsRow& row,
                             platform::odbc::OdbcConnection& database);
