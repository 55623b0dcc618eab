/*
 * Builds the failed DbStatus values, each pairing a Win32 code with a text that names the step. An
 * errno failure takes both its code and its cause from the same errno value and goes through the
 * path refusal's format.
 */
#include "platform/localdb/DbStatus.h"

#include "platform/text/StringFormat.h"

namespace platform::localdb {

DbStatus sqliteFailure(sqlite3* db, int rc, std::string_view step) {
    // The connection's message names the table or file; the generic one is the fallback.
    const char* cause = db && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {errorOfSqlite(rc), formatString("%.*s: %s", static_cast<int>(step.size()), step.data(), cause)};
}

DbStatus pathRefusal(int err, std::string_view step, std::string_view path, std::string_view why) {
    // A string_view need not end in a null, so each length is passed along, as the int that "%.*s"
    // requires.
    return {errorFromErrno(err), formatString("%.*s %.*s: %.*s", static_cast<int>(step.size()), step.data(),
                                              static_cast<int>(path.size()), path.data(),
                                              static_cast<int>(why.size()), why.data())};
}

DbStatus systemFailure(int err, std::string_view step, std::string_view path) {
    return pathRefusal(err, step, path, errorLine(errorFromErrno(err), "system error"));
}

} // namespace platform::localdb
