/*
 * Keeps one registry root in an SQLite file, with keys as a tree of rows linked by parent and
 * values as rows under their key. open has the files made private, connects, lays out the schema
 * and prepares the statements. The key and value operations then take the store's mutex, check
 * that the connection is still there, and look names up in folded form. Creating and removing keys
 * runs in a transaction of its own, or joins the batch that beginBatch started. The mutex is
 * recursive because calls inside a batch, and removeKey through findKey, enter it again.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/errors/Win32Errors.h"
#include "platform/registry/RegistryFolder.h"
#include "platform/registry/RegistryNames.h"
#include "platform/sqlite/SqliteErrors.h"

#include <algorithm>
#include <iterator>

namespace platform::registry {
namespace {

// Long enough for another program's whole write, short enough to notice a hang.
constexpr int kBusyTimeoutMs = 10000;
// Must match the user_version that kSchema sets at its end; with a lower number there, each
// opening would take the write lock and run the schema again.
constexpr int kSchemaVersion = 1;

// The engine makes these beside the file, with the umask's mode where they are missing.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Row 1 is the root, the one row laid down with a null parent, and kRootKey relies on its id.
// AUTOINCREMENT keeps the id of a deleted key from being given out again, so a handle still
// holding it cannot land on a newer key. The UNIQUE pairs keep names that differ only in case from
// standing side by side. Values go with their key by cascade, while the parent reference has none
// and blocks the removal of a key that still has children.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS registry_keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES registry_keys(id),
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS registry_values(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    key INTEGER NOT NULL REFERENCES registry_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, folded));
CREATE INDEX IF NOT EXISTS registry_values_in_order ON registry_values(key, id);
INSERT OR IGNORE INTO registry_keys(id, parent, name, folded) VALUES(1, NULL, '', '');
PRAGMA user_version = 1;
)sql";

// A key gone under a value being written is the one code of the store's own.
LONG errorOf(sqlite3* db, int rc) {
    // Relies on SQLITE_OPEN_EXRESCODE in connect; without it the engine reports the plain
    // SQLITE_CONSTRAINT and this never matches.
    if (rc == SQLITE_CONSTRAINT_FOREIGNKEY)
        return ERROR_KEY_DELETED;
    // SQLITE_ROW and SQLITE_DONE have to come out as ERROR_SUCCESS here, as callers pass the
    // result of a step straight in.
    return static_cast<LONG>(errorOfSqlite(db, rc));
}

LONG executeText(sqlite3* db, const char* sql) {
    return errorOf(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

LONG schemaVersion(sqlite3* db, int& version) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr);
    const PreparedStatement statement(raw);
    if (rc != SQLITE_OK)
        return errorOf(db, rc);
    // Declared after statement so that it goes first: the reset has to happen before the statement
    // is finalized.
    StatementRun run(raw);
    const int stepped = run.step();
    version = stepped == SQLITE_ROW ? static_cast<int>(run.number(0)) : 0;
    return errorOf(db, stepped);
}

// Lays out a new file once, also when two programs open it at the same moment.
LONG layOut(sqlite3* db) {
    int version = 0;
    // A first look without the write lock, so opening a file already laid out does not wait for
    // writers.
    if (LONG rc = schemaVersion(db, version); rc != ERROR_SUCCESS || version >= kSchemaVersion)
        return rc;
    if (LONG rc = executeText(db, "BEGIN IMMEDIATE"); rc != ERROR_SUCCESS)
        return rc;
    // Read again under the lock: when two programs both saw 0, the second waits at BEGIN
    // IMMEDIATE, then reads 1 and skips the schema.
    LONG rc = schemaVersion(db, version);
    if (rc == ERROR_SUCCESS && version < kSchemaVersion)
        rc = executeText(db, kSchema);
    if (rc == ERROR_SUCCESS)
        rc = executeText(db, "COMMIT");
    // A failed COMMIT can leave the transaction open. The rollback's own result is dropped, so the
    // caller gets the first error.
    if (rc != ERROR_SUCCESS)
        (void)executeText(db, "ROLLBACK");
    return rc;
}

LONG connect(const std::string& path, Connection& db) {
    std::string real;
    if (LONG rc = makePrivateFile(path, real); rc != ERROR_SUCCESS)
        return rc;
    // The suffixes go on the resolved name, because the engine derives its companion names from
    // the name it opens.
    for (const char* suffix : kCompanionSuffixes) {
        std::string companion;
        if (LONG rc = makePrivateFile(real + suffix, companion); rc != ERROR_SUCCESS)
            return rc;
    }
    // NOMUTEX leaves out the engine's own lock on the connection, so once the store is shared,
    // m_mutex must be held around each use of it.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(real.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                       SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    // Owned before rc is looked at, since a failed open usually still hands back a handle that
    // must be closed.
    db.reset(raw);
    if (rc != SQLITE_OK) {
        setStoreRefusal(path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        return errorOf(raw, rc);
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // WAL lets readers go on while another program writes; NORMAL sync is safe with it.
    if (LONG set =
            executeText(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON");
        set != ERROR_SUCCESS)
        return set;
    return layOut(raw);
}

} // namespace

// Joins a running batch, else runs its own write transaction.
class RegistryStore::Transaction {
public:
    explicit Transaction(RegistryStore& store)
        : m_store(store), m_own(!store.m_batchRunning), m_status(m_own ? store.execute(Sql::Begin) : 0) {}
    ~Transaction() {
        if (m_own && !m_done && m_status == ERROR_SUCCESS)
            (void)m_store.execute(Sql::Rollback);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    [[nodiscard]] LONG status() const { return m_status; }
    // Commits when the work succeeded; otherwise the destructor rolls back.
    [[nodiscard]] LONG finish(LONG work) {
        // Inside a batch the result just passes through; committing or rolling back is left to
        // endBatch.
        if (work != ERROR_SUCCESS || !m_own)
            return work;
        // Set before the commit, because a failed commit is rolled back right here and the
        // destructor must not do it again.
        m_done = true;
        const LONG rc = m_store.execute(Sql::Commit);
        if (rc != ERROR_SUCCESS)
            (void)m_store.execute(Sql::Rollback);
        return rc;
    }

private:
    RegistryStore& m_store;
    // Has to stay declared before m_status, whose initializer reads it.
    bool m_own;
    bool m_done = false;
    LONG m_status;
};

LONG RegistryStore::open(const std::string& path, std::shared_ptr<RegistryStore>& store) {
    Connection db;
    if (LONG rc = connect(path, db); rc != ERROR_SUCCESS)
        return rc;
    // Plain new, as make_shared cannot reach the private constructor. The caller's pointer is set
    // only after the statements are prepared, so a failure leaves it as it was.
    std::shared_ptr<RegistryStore> opened(new RegistryStore());
    opened->m_db = std::move(db);
    if (LONG rc = opened->prepareAll(); rc != ERROR_SUCCESS)
        return rc;
    store = std::move(opened);
    return ERROR_SUCCESS;
}

LONG RegistryStore::prepareAll() {
    struct SqlText {
        Sql which;
        const char* text;
    };
    // DeleteTree gathers and deletes the whole subtree in one statement; the parent reference is
    // checked when the statement ends, so the order in which rows go does not matter. WriteValue
    // updates only type and data on a conflict, so a value set again keeps its id, hence its place
    // in ValueAt, and the case of its first name.
    static constexpr SqlText kStatements[] = {
        {Sql::Begin, "BEGIN IMMEDIATE"},
        {Sql::Commit, "COMMIT"},
        {Sql::Rollback, "ROLLBACK"},
        {Sql::KeyExists, "SELECT 1 FROM registry_keys WHERE id = ?1"},
        {Sql::FindChild, "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2"},
        {Sql::InsertKey, "INSERT INTO registry_keys(parent, name, folded) VALUES(?1, ?2, ?3)"},
        {Sql::HasChildren, "SELECT 1 FROM registry_keys WHERE parent = ?1 LIMIT 1"},
        {Sql::DeleteKey, "DELETE FROM registry_keys WHERE id = ?1"},
        {Sql::DeleteTree, "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT registry_keys.id "
                          "FROM registry_keys JOIN tree ON registry_keys.parent = tree.id) "
                          "DELETE FROM registry_keys WHERE id IN tree"},
        {Sql::ChildAt, "SELECT name FROM registry_keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2"},
        {Sql::ReadValue, "SELECT type, data FROM registry_values WHERE key = ?1 AND folded = ?2"},
        {Sql::WriteValue, "INSERT INTO registry_values(key, name, folded, type, data) "
                          "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key, folded) "
                          "DO UPDATE SET type = excluded.type, data = excluded.data"},
        {Sql::DeleteValue, "DELETE FROM registry_values WHERE key = ?1 AND folded = ?2"},
        {Sql::ValueAt, "SELECT name, type, data FROM registry_values WHERE key = ?1 "
                       "ORDER BY id LIMIT 1 OFFSET ?2"},
    };
    // Compares counts only, so each Sql value must be listed exactly once; the order is free, as
    // the slot is picked by which.
    static_assert(std::size(kStatements) == static_cast<size_t>(Sql::Count));
    for (const SqlText& sql : kStatements) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(m_db.get(), sql.text, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        m_statements[static_cast<size_t>(sql.which)].reset(raw);
        if (rc != SQLITE_OK)
            return errorOf(m_db.get(), rc);
    }
    return ERROR_SUCCESS;
}

void RegistryStore::close() {
    const std::lock_guard guard(m_mutex);
    // Statements go before the connection, because sqlite3_close refuses while one is left. On
    // plain destruction the member order does the same, m_statements being declared after m_db.
    for (auto& statement : m_statements)
        statement.reset();
    m_db.reset();
    m_batchRunning = false;
}

// Runs work under the lock and only while the connection is open. The lambdas capture by
// reference, so work must not be kept beyond the call.
template <typename Work> LONG RegistryStore::whileOpen(Work work) {
    const std::lock_guard guard(m_mutex);
    return m_db ? work() : LONG{ERROR_INVALID_HANDLE};
}

LONG RegistryStore::execute(Sql which) const {
    StatementRun run(statement(which));
    return errorOf(m_db.get(), run.step());
}

// Walks down as far as the path exists; running out of keys is no error. For A\B\C with only A
// present, key ends as A and depth as 1. The row of from is not checked, so an empty path succeeds
// even when that key is gone, and callers test it with missBelow.
LONG RegistryStore::descend(KeyId from, const KeyPath& path, KeyId& key, size_t& depth) const {
    key = from;
    for (depth = 0; depth < path.size(); ++depth) {
        // Declared before find because it is bound without a copy and must outlive it.
        const std::string folded = foldName(path[depth]);
        StatementRun find(statement(Sql::FindChild));
        const int rc = find.bind(1, key).bind(2, folded).step();
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return errorOf(m_db.get(), rc);
        key = find.number(0);
    }
    return ERROR_SUCCESS;
}

// Tells a plain miss from a key deleted under an open handle, with a second query that successful
// lookups are spared. With ERROR_SUCCESS as miss it becomes a bare test that the key exists.
LONG RegistryStore::missBelow(KeyId key, LONG miss) const {
    StatementRun exists(statement(Sql::KeyExists));
    const int rc = exists.bind(1, key).step();
    return rc == SQLITE_ROW ? miss : rc == SQLITE_DONE ? LONG{ERROR_KEY_DELETED} : errorOf(m_db.get(), rc);
}

LONG RegistryStore::findKey(KeyId from, const KeyPath& path, KeyId& key) {
    return whileOpen([&]() -> LONG {
        size_t depth = 0;
        if (LONG rc = descend(from, path, key, depth); rc != ERROR_SUCCESS)
            return rc;
        if (path.empty())
            return missBelow(from, ERROR_SUCCESS);
        // The check is on the last key found, which is from itself when not even the first name
        // matched.
        return depth == path.size() ? LONG{ERROR_SUCCESS} : missBelow(key, ERROR_FILE_NOT_FOUND);
    });
}

LONG RegistryStore::createKey(KeyId from, const KeyPath& path, KeyId& key, bool& created) {
    return whileOpen([&]() -> LONG {
        // The write lock is taken before the lookup, so no other program can add the same key
        // between descend and the inserts.
        Transaction transaction(*this);
        if (transaction.status() != ERROR_SUCCESS)
            return transaction.status();
        size_t depth = 0;
        LONG rc = descend(from, path, key, depth);
        if (rc == ERROR_SUCCESS && path.empty())
            rc = missBelow(from, ERROR_SUCCESS);
        // True as soon as one name of the path is missing; it counts only when the call succeeds.
        created = rc == ERROR_SUCCESS && depth < path.size();
        for (; rc == ERROR_SUCCESS && depth < path.size(); ++depth) {
            const std::string folded = foldName(path[depth]);
            // If from has been deleted, the first insert breaks the parent reference and comes
            // back as ERROR_KEY_DELETED.
            StatementRun insert(statement(Sql::InsertKey));
            rc = errorOf(m_db.get(), insert.bind(1, key).bind(2, path[depth]).bind(3, folded).step());
            // The new row is the parent of the next name: for A\B\C with A present, B goes under
            // A, then C under B.
            key = sqlite3_last_insert_rowid(m_db.get());
        }
        return transaction.finish(rc);
    });
}

LONG RegistryStore::removeKey(KeyId from, const KeyPath& path, Sql removal) {
    return whileOpen([&]() -> LONG {
        Transaction transaction(*this);
        if (transaction.status() != ERROR_SUCCESS)
            return transaction.status();
        KeyId key = 0;
        // Looked up inside the transaction, so the key cannot change before it is removed.
        LONG rc = findKey(from, path, key);
        // An empty path from the root leads here; its row must stay, as the rest of the tree hangs
        // from it.
        if (rc == ERROR_SUCCESS && key == kRootKey)
            rc = ERROR_ACCESS_DENIED;
        // Without this check the delete would fail on the children's parent reference, which
        // errorOf reports as ERROR_KEY_DELETED.
        if (rc == ERROR_SUCCESS && removal == Sql::DeleteKey) {
            StatementRun children(statement(Sql::HasChildren));
            const int found = children.bind(1, key).step();
            rc = found == SQLITE_ROW ? LONG{ERROR_ACCESS_DENIED} : errorOf(m_db.get(), found);
        }
        if (rc == ERROR_SUCCESS) {
            StatementRun remove(statement(removal));
            rc = errorOf(m_db.get(), remove.bind(1, key).step());
        }
        return transaction.finish(rc);
    });
}

LONG RegistryStore::deleteKey(KeyId from, const KeyPath& path) {
    return removeKey(from, path, Sql::DeleteKey);
}

LONG RegistryStore::deleteKeyTree(KeyId from, const KeyPath& path) {
    return removeKey(from, path, Sql::DeleteTree);
}

// The index is counted afresh on each call: once subkey 0 is deleted, the former subkey 1 answers
// to 0.
LONG RegistryStore::subkeyAt(KeyId key, DWORD index, std::string& name) {
    return whileOpen([&]() -> LONG {
        StatementRun child(statement(Sql::ChildAt));
        const int rc = child.bind(1, key).bind(2, std::int64_t{index}).step();
        if (rc == SQLITE_DONE)
            return missBelow(key, ERROR_NO_MORE_ITEMS);
        if (rc == SQLITE_ROW)
            name = child.text(0);
        return errorOf(m_db.get(), rc);
    });
}

LONG RegistryStore::readValue(KeyId key, std::string_view name, StoredValue& value) {
    return whileOpen([&]() -> LONG {
        const std::string folded = foldName(name);
        StatementRun read(statement(Sql::ReadValue));
        const int rc = read.bind(1, key).bind(2, folded).step();
        if (rc == SQLITE_DONE)
            return missBelow(key, ERROR_FILE_NOT_FOUND);
        // number and bytes copy the row out before read goes and resets the statement; on a miss
        // or an error value is left alone.
        if (rc == SQLITE_ROW)
            value = {static_cast<DWORD>(read.number(0)), read.bytes(1)};
        return errorOf(m_db.get(), rc);
    });
}

LONG RegistryStore::valueAt(KeyId key, DWORD index, std::string& name, StoredValue& value) {
    return whileOpen([&]() -> LONG {
        StatementRun read(statement(Sql::ValueAt));
        const int rc = read.bind(1, key).bind(2, std::int64_t{index}).step();
        // An index past the end and a deleted key both give no row, so missBelow decides which it
        // was.
        if (rc == SQLITE_DONE)
            return missBelow(key, ERROR_NO_MORE_ITEMS);
        if (rc == SQLITE_ROW) {
            name = read.text(0);
            value = {static_cast<DWORD>(read.number(1)), read.bytes(2)};
        }
        return errorOf(m_db.get(), rc);
    });
}

LONG RegistryStore::writeValue(KeyId key, std::string_view name, DWORD type, std::span<const BYTE> data) {
    return whileOpen([&]() -> LONG {
        const std::string folded = foldName(name);
        // One statement needs no Transaction: it commits by itself or falls into the running
        // batch. A deleted key needs no query either, as the foreign key refuses the insert.
        StatementRun write(statement(Sql::WriteValue));
        return errorOf(m_db.get(), write.bind(1, key)
                                       .bind(2, name)
                                       .bind(3, folded)
                                       .bind(4, std::int64_t{type})
                                       .bind(5, data)
                                       .step());
    });
}

LONG RegistryStore::removeValue(KeyId key, std::string_view name) {
    return whileOpen([&]() -> LONG {
        const std::string folded = foldName(name);
        StatementRun remove(statement(Sql::DeleteValue));
        if (LONG rc = errorOf(m_db.get(), remove.bind(1, key).bind(2, folded).step()); rc != ERROR_SUCCESS)
            return rc;
        // Deleting nothing is a success to the engine, so the row count tells whether the value
        // was there.
        return sqlite3_changes(m_db.get()) > 0 ? LONG{ERROR_SUCCESS} : missBelow(key, ERROR_FILE_NOT_FOUND);
    });
}

LONG RegistryStore::beginBatch() {
    return whileOpen([&]() -> LONG {
        // With the lock held for the whole batch, only a second batch on the same thread gets this
        // far.
        if (m_batchRunning)
            return ERROR_BUSY;
        const LONG rc = execute(Sql::Begin);
        // Set only when BEGIN succeeded; from then on each Transaction joins instead of beginning
        // its own.
        m_batchRunning = rc == ERROR_SUCCESS;
        return rc;
    });
}

LONG RegistryStore::endBatch(bool commit) {
    return whileOpen([&]() -> LONG {
        if (!m_batchRunning)
            return ERROR_INVALID_HANDLE;
        // Cleared before the outcome is known: after a failed commit the batch is over too, and
        // the next write begins its own transaction.
        m_batchRunning = false;
        const LONG rc = commit ? execute(Sql::Commit) : LONG{ERROR_SUCCESS};
        if (!commit || rc != ERROR_SUCCESS)
            (void)execute(Sql::Rollback);
        return rc;
    });
}

} // namespace platform::registry
