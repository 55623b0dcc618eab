#pragma once
// One connection to the local mileage database "Data.mdb": its tables
// `Devices` and `Points`, laid out when missing; statements with bound
// parameters only; one write transaction at a time.

#include "platform/localdb/DbStatus.h"
#include "platform/registry/SqliteStatement.h"

#include <chrono>
#include <string>
#include <string_view>

namespace platform::localdb {

using registry::PreparedStatement;
using registry::StatementRun;

enum class Access { ReadOnly, ReadWrite };

// How long a step waits for another program's write to end before it gives up.
inline constexpr std::chrono::milliseconds kDefaultBusyWait{5000};

class LocalDatabase {
public:
    // An existing file. Read-write also lays out the tables that are missing.
    [[nodiscard]] static DbStatus open(const std::string& path, Access access,
                                       std::chrono::milliseconds busyWait, LocalDatabase& db);
    // A new private file with the tables; fails when the file exists, and
    // leaves no file behind when the layout fails.
    [[nodiscard]] static DbStatus create(const std::string& path);

    [[nodiscard]] DbStatus execute(const char* sql, std::string_view step) const;
    [[nodiscard]] DbStatus prepare(const char* sql, std::string_view step,
                                   PreparedStatement& statement) const;
    // The status of an SQLite result on this connection.
    [[nodiscard]] DbStatus status(int rc, std::string_view step) const;

    // Statements prepared on the connection must be gone first.
    void close() { m_db.reset(); }
    [[nodiscard]] const std::string& path() const { return m_path; }

private:
    registry::Connection m_db;
    std::string m_path;
};

// BEGIN IMMEDIATE: takes the write lock at once, so a locked database is
// found before any work is done. Rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(const LocalDatabase& db) : m_db(db) {}
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    [[nodiscard]] DbStatus begin();
    [[nodiscard]] DbStatus commit();

private:
    const LocalDatabase& m_db;
    bool m_open = false;
};

} // namespace platform::localdb
