#pragma once
// One root's registry file: a single SQLite connection with its prepared
// statements, guarded by one lock. Keys are rows known by their id, so an
// open key stays the same key whatever happens to the names around it.

#include "platform/WinTypes.h"
#include "platform/registry/SqliteStatement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

using KeyId = std::int64_t;
using KeyPath = std::vector<std::string_view>;

struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegistryStore {
public:
    static constexpr KeyId kRootKey = 1;

    // Opens the file, making it private and laying it out when it is new.
    [[nodiscard]] static LONG open(const std::string& path, std::shared_ptr<RegistryStore>& store);

    // From then on every call answers ERROR_INVALID_HANDLE.
    void close();

    // A miss below a key that has itself been deleted gives ERROR_KEY_DELETED.
    [[nodiscard]] LONG findKey(KeyId from, const KeyPath& path, KeyId& key);
    [[nodiscard]] LONG createKey(KeyId from, const KeyPath& path, KeyId& key, bool& created);
    [[nodiscard]] LONG deleteKey(KeyId from, const KeyPath& path);
    [[nodiscard]] LONG deleteKeyTree(KeyId from, const KeyPath& path);
    [[nodiscard]] LONG subkeyAt(KeyId key, DWORD index, std::string& name);

    [[nodiscard]] LONG readValue(KeyId key, std::string_view name, StoredValue& value);
    [[nodiscard]] LONG valueAt(KeyId key, DWORD index, std::string& name, StoredValue& value);
    [[nodiscard]] LONG writeValue(KeyId key, std::string_view name, DWORD type, std::span<const BYTE> data);
    [[nodiscard]] LONG removeValue(KeyId key, std::string_view name);

    // A batch holds the lock from begin to end; the calls in between join
    // its transaction.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(m_mutex); }
    [[nodiscard]] LONG beginBatch();
    [[nodiscard]] LONG endBatch(bool commit);

private:
    enum class Sql {
        Begin,
        Commit,
        Rollback,
        KeyExists,
        FindChild,
        InsertKey,
        HasChildren,
        DeleteKey,
        DeleteTree,
        ChildAt,
        ReadValue,
        WriteValue,
        DeleteValue,
        ValueAt,
        Count
    };
    class Transaction;

    RegistryStore() = default;
    [[nodiscard]] LONG prepareAll();
    template <typename Work> [[nodiscard]] LONG whileOpen(Work work);
    [[nodiscard]] sqlite3_stmt* statement(Sql which) const {
        return m_statements[static_cast<size_t>(which)].get();
    }
    [[nodiscard]] LONG execute(Sql which) const;
    [[nodiscard]] LONG descend(KeyId from, const KeyPath& path, KeyId& key, size_t& depth) const;
    [[nodiscard]] LONG missBelow(KeyId key, LONG miss) const;
    [[nodiscard]] LONG removeKey(KeyId from, const KeyPath& path, Sql removal);

    std::recursive_mutex m_mutex;
    Connection m_db;
    std::array<PreparedStatement, static_cast<size_t>(Sql::Count)> m_statements;
    bool m_batchRunning = false;
};

} // namespace platform::registry
