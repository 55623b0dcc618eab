#pragma once
// Owners of SQLite connections and statements, and one use of a prepared
// statement that leaves it reset for the next.

#include "platform/WinTypes.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Binds without copying: what is bound must outlive the object, which
// resets the statement and drops its bindings when it goes.
class StatementRun {
public:
    explicit StatementRun(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementRun() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    StatementRun& bind(int index, std::int64_t number) {
        keepFirstError(sqlite3_bind_int64(m_statement, index, number));
        return *this;
    }
    StatementRun& bind(int index, double number) {
        keepFirstError(sqlite3_bind_double(m_statement, index, number));
        return *this;
    }
    // Never binds NULL, also for an empty text.
    StatementRun& bind(int index, std::string_view text) {
        keepFirstError(sqlite3_bind_text64(m_statement, index, text.empty() ? "" : text.data(), text.size(),
                                           SQLITE_STATIC, SQLITE_UTF8));
        return *this;
    }
    StatementRun& bind(int index, std::span<const BYTE> bytes) {
        static constexpr BYTE kNoBytes = 0;
        keepFirstError(sqlite3_bind_blob64(m_statement, index, bytes.empty() ? &kNoBytes : bytes.data(),
                                           bytes.size(), SQLITE_STATIC));
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or the error, a binding's error first.
    [[nodiscard]] int step() { return m_bindError != SQLITE_OK ? m_bindError : sqlite3_step(m_statement); }

    [[nodiscard]] std::int64_t number(int column) const { return sqlite3_column_int64(m_statement, column); }
    [[nodiscard]] bool isNull(int column) const {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }
    [[nodiscard]] std::string text(int column) const {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return chars ? std::string(chars, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                     : "";
    }
    [[nodiscard]] std::vector<BYTE> bytes(int column) const {
        const auto* data = static_cast<const BYTE*>(sqlite3_column_blob(m_statement, column));
        return data ? std::vector<BYTE>(data, data + sqlite3_column_bytes(m_statement, column))
                    : std::vector<BYTE>();
    }

private:
    void keepFirstError(int rc) {
        if (m_bindError == SQLITE_OK)
            m_bindError = rc;
    }

    sqlite3_stmt* m_statement;
    int m_bindError = SQLITE_OK;
};

} // namespace platform::registry
