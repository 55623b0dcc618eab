/*
 * Translates SQLite result codes into Win32 numbers through a table of primary codes. The overload
 * that takes a connection starts from that answer and, for I/O errors only, prefers the system
 * error the connection kept.
 */
#include "platform/sqlite/SqliteErrors.h"

#include "platform/errors/Win32Errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct SqliteError {
    int rc;
    DWORD code;
};

// List primary codes only: the lookup cuts rc down to its low byte, so an extended code here would
// never match.
constexpr SqliteError kSqliteErrors[] = {
    {SQLITE_BUSY, ERROR_BUSY},
    {SQLITE_LOCKED, ERROR_BUSY},
    {SQLITE_NOMEM, ERROR_OUTOFMEMORY},
    {SQLITE_READONLY, ERROR_ACCESS_DENIED},
    {SQLITE_PERM, ERROR_ACCESS_DENIED},
    {SQLITE_AUTH, ERROR_ACCESS_DENIED},
    {SQLITE_FULL, ERROR_DISK_FULL},
    {SQLITE_CANTOPEN, ERROR_CANTOPEN},
    {SQLITE_CORRUPT, ERROR_BADDB},
    {SQLITE_NOTADB, ERROR_BADDB},
    {SQLITE_IOERR, ERROR_CANTWRITE},
    {SQLITE_TOOBIG, ERROR_INVALID_PARAMETER},
    {SQLITE_CONSTRAINT, ERROR_INVALID_DATA},
    {SQLITE_MISMATCH, ERROR_INVALID_DATA},
};

} // namespace

DWORD errorOfSqlite(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return ERROR_SUCCESS;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, or 0x30A,
    // and 0x0A is SQLITE_IOERR.
    const auto* found = std::find_if(std::begin(kSqliteErrors), std::end(kSqliteErrors),
                                     [rc](const SqliteError& e) { return e.rc == (rc & 0xFF); });
    return found == std::end(kSqliteErrors) ? DWORD{ERROR_GEN_FAILURE} : found->code;
}

// Call it before using the connection again, as SQLite keeps the system error of the most recent
// failure only. A null db gives the plain table answer.
DWORD errorOfSqlite(sqlite3* db, int rc) {
    const DWORD code = errorOfSqlite(rc);
    if (db == nullptr || (rc & 0xFF) != SQLITE_IOERR)
        return code;
    // None kept, or one the table does not know: SQLite's own code says as much.
    const int err = sqlite3_system_errno(db);
    const DWORD system = errorFromErrno(err);
    return err == 0 || system == ERROR_GEN_FAILURE ? code : system;
}

} // namespace platform
