#pragma once
// The Win32 numbers that stand for SQLite's results, for the stores kept in SQLite.

#include "platform/WinTypes.h"

struct sqlite3;

namespace platform {

// Success for OK, ROW and DONE; an extended code counts as its primary code.
[[nodiscard]] DWORD errorOfSqlite(int rc);
// The same, but a failed read or write of a file counts as the system's
// error behind it (a file-size limit, a full disk) where the connection kept one.
[[nodiscard]] DWORD errorOfSqlite(sqlite3* db, int rc);

} // namespace platform
