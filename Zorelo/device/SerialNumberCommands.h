#pragma once
// The two serial numbers of a unit: the one its application reports and the
// one of its circuit board, which its boot loader reports in the same
// details answer. Reading the board's, storing it in the server database,
// and writing the unit's number looked up from it. No program of the suite
// calls these.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/IoWaitRecord.h"
#include "platform/WinTypes.h"
#include "records/DeviceDetails.h"
#include "records/ServerDatabaseAccess.h"

// Reboots into the boot loader for its details and back into the
// application. False, with the out-parameter untouched, when the details
// could not be read or carry a placeholder.
[[nodiscard]] bool GetPcbSerialNumber(DWORD deviceType, DWORD& pcbSerialNumber, const SendContext& context);

// Stores the board's serial number with the unit's in the database when the
// database has none for the unit.
[[nodiscard]] bool UpdatePcbSerialNumber(ServerDatabaseAccess& database, const DevDetails& details,
                                         DWORD deviceType, const SendContext& context,
                                         IoWaitRecord& waitRecord);

// Reads the board's serial number from the boot loader, looks up the unit's
// number for it and writes that into the application. newUnitSerialNumber
// gets 0xFFFFFFFE once the board's number is known and the written number
// when the write succeeded.
[[nodiscard]] bool UpdateSerialNumber(DWORD deviceType, ServerDatabaseAccess& database,
                                      const SendContext& context, DWORD& newUnitSerialNumber);
