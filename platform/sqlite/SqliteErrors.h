#pragma once
// The Win32 numbers that stand for SQLite's results, for the stores kept in SQLite.

#include "platform/WinTypes.h"

namespace platform {

// Success for OK, ROW and DONE; an extended code counts as its primary code.
[[nodiscard]] DWORD errorOfSqlite(int rc);

} // namespace platform
