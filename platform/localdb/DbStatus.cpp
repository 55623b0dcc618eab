#include "platform/localdb/DbStatus.h"

#include "platform/text/StringFormat.h"

namespace platform::localdb {
namespace {

// Windows' texts end with a line break; a status text is one line.
std::string systemText(DWORD code) {
    std::string text = errorText(code).value_or("system error");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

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
