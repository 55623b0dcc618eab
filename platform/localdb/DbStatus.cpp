#include "platform/localdb/DbStatus.h"

#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

namespace platform::localdb {
namespace {

struct SqliteError {
    int rc;
    DWORD code;
};

// Primary codes: an extended code is looked up by its low byte.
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

// Windows' texts end with a line break; a status text is one line.
std::string systemText(DWORD code) {
    std::string text = errorText(code).value_or("system error");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

DWORD errorOfSqlite(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return ERROR_SUCCESS;
    const auto* found = std::find_if(std::begin(kSqliteErrors), std::end(kSqliteErrors),
                                     [rc](const SqliteError& e) { return e.rc == (rc & 0xFF); });
    return found == std::end(kSqliteErrors) ? DWORD{ERROR_GEN_FAILURE} : found->code;
}

DbStatus sqliteFailure(sqlite3* db, int rc, std::string_view step) {
    // The connection's message names the table or file; the generic one is the fallback.
    const char* cause = db && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {errorOfSqlite(rc), formatString("%.*s: %s", static_cast<int>(step.size()), step.data(), cause)};
}

DbStatus systemFailure(int err, std::string_view step, std::string_view path) {
    const DWORD code = errorFromErrno(err);
    return {code, formatString("%.*s %.*s: %s", static_cast<int>(step.size()), step.data(),
                               static_cast<int>(path.size()), path.data(), systemText(code).c_str())};
}

} // namespace platform::localdb
