#pragma once
// Moving the locations a user added or deleted on the device into the
// server database, and the database reports of the dormant routines. No
// program of the suite calls these.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/IoWaitRecord.h"
#include "platform/WinTypes.h"
#include "records/ServerDatabaseAccess.h"

// Reads the device's user updates one by one and stores each, until the
// device has none left (true), the flag is cleared (true) or a read fails
// (false). The counts go to the notice hook.
[[nodiscard]] bool GetTorvaIIUpdates(ServerDatabaseAccess& database, const SendContext& context,
                                     IoWaitRecord* waitRecord);

// Event 0x40020058 as "caller:ReportDbAction" (or ReportDbError) with the database's text.
void ReportDbAction(const char* callerIdent, const std::string& databaseText);
void ReportDbError(const char* callerIdent, const std::string& databaseText);

// Marks the unit's database for deletion at its next download.
[[nodiscard]] bool SetForceToDeleteDatabase(DWORD unitSerialNumber, ServerDatabaseAccess& database,
                                            IoWaitRecord* waitRecord);
