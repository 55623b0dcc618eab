/*
 * Opens and creates the database file and runs SQL on it, turning SQLite's results into DbStatus
 * values. Opening resolves the path, connects, sets the wait, lays out tables for a writer and
 * only then fills the caller's object. A write transaction works through execute() on a connection
 * it merely refers to, so the LocalDatabase must outlive it.
 */
#include "platform/localdb/LocalDatabase.h"

#include "platform/localdb/MdbSchema.h"
#include "platform/localdb/PrivateFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform::localdb {
namespace {

// Without SQLITE_OPEN_CREATE a missing file is an error, which leaves making it to create().
// NOMUTEX means that two threads must not use one connection at the same time.
int openFlags(Access access) {
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    return mode | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE;
}

// SQLite takes an int, so a longer wait is cut to INT_MAX instead of wrapping.
int milliseconds(std::chrono::milliseconds wait) {
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(wait.count(), INT_MAX));
}

} // namespace

DbStatus LocalDatabase::open(const std::string& path, Access access, std::chrono::milliseconds busyWait,
                             LocalDatabase& db) {
    // The engine refuses a link anywhere on the way: it is given where the
    // path leads, and refuses a link put there after the check.
    std::string real;
    if (DbStatus resolved = resolvePath(path, "opening", real); !resolved.ok())
        return resolved;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(real.c_str(), &raw, openFlags(access), nullptr);
    // Owned before rc is tested, because SQLite can hand back a handle even when opening fails.
    registry::Connection connection(raw);
    if (rc != SQLITE_OK)
        return sqliteFailure(raw, rc, "opening " + path);
    // Set before the layout, so that laying out the tables also waits for another writer.
    sqlite3_busy_timeout(raw, milliseconds(busyWait));
    if (access == Access::ReadWrite)
        if (DbStatus laidOut = layOutTables(raw, path); !laidOut.ok())
            return laidOut;
    // Reached only on success: a failed open leaves the caller's object as it was.
    db.m_db = std::move(connection);
    db.m_path = path;
    return {};
}

// SQLite takes the new empty file as an empty database, which the read-write open then fills with
// tables. A failure to make the file returns before the removal below, so a file already there is
// not deleted.
DbStatus LocalDatabase::create(const std::string& path) {
    if (DbStatus created = createPrivateFile(path); !created.ok())
        return created;
    LocalDatabase db;
    DbStatus opened = open(path, Access::ReadWrite, kDefaultBusyWait, db);
    db.close();
    if (!opened.ok())
        (void)removeFileIfPresent(path);
    return opened;
}

DbStatus LocalDatabase::execute(const char* sql, std::string_view step) const {
    return status(sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr), step);
}

DbStatus LocalDatabase::prepare(const char* sql, std::string_view step, PreparedStatement& statement) const {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
    statement.reset(raw);
    return status(rc, step);
}

DbStatus LocalDatabase::status(int rc, std::string_view step) const {
    // Judged by errorOfSqlite and not against SQLITE_OK, as callers also pass the result of a
    // step, which ends well with SQLITE_DONE.
    return errorOfSqlite(rc) == ERROR_SUCCESS ? DbStatus{} : sqliteFailure(m_db.get(), rc, step);
}

WriteTransaction::~WriteTransaction() {
    if (m_open)
        (void)m_db.execute("ROLLBACK", "rolling back");
}

DbStatus WriteTransaction::begin() {
    DbStatus begun = m_db.execute("BEGIN IMMEDIATE", "starting the write");
    // When BEGIN fails, as on a locked database, there is nothing for the destructor to roll back.
    m_open = begun.ok();
    return begun;
}

DbStatus WriteTransaction::commit() {
    DbStatus committed = m_db.execute("COMMIT", "committing");
    // A failed COMMIT (busy, disk full) can leave the transaction open: the destructor ends it.
    m_open = !committed.ok();
    return committed;
}

} // namespace platform::localdb
