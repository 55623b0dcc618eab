#pragma once
// What a step on the local database came to: a Win32 number and, when it
// failed, a text naming the step and the cause, fit for a log line or a
// message box.

#include "platform/WinTypes.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sqlite/SqliteErrors.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace platform::localdb {

struct [[nodiscard]] DbStatus {
    DWORD code = ERROR_SUCCESS;
    std::string text;

    [[nodiscard]] bool ok() const { return code == ERROR_SUCCESS; }
};

// "<step>: <SQLite's message>"; the connection's message when there is one.
[[nodiscard]] DbStatus sqliteFailure(sqlite3* db, int rc, std::string_view step);
// "<step> <path>: <system text>" for an errno value.
[[nodiscard]] DbStatus systemFailure(int err, std::string_view step, std::string_view path);
// "<step> <path>: <why>" for a path refused on the way, as by the link rule.
[[nodiscard]] DbStatus pathRefusal(int err, std::string_view step, std::string_view path,
                                   std::string_view why);

} // namespace platform::localdb
