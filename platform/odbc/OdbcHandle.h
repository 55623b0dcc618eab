/*
 * Owns a handle by its type constant, so that the matching SQLFreeHandle call needs no extra
 * state. Moving leaves the source null and copying is ruled out, so a handle has one owner and is
 * freed once. Handles must be freed from child to parent: statement, connection, environment.
 */
#pragma once
// One ODBC handle, freed with its owner.

#include <sql.h>

#include <utility>

namespace platform::odbc {

template <SQLSMALLINT HandleType> class OdbcHandle {
public:
    OdbcHandle() = default;
    // Allocates a handle under the parent; throws DbError when the driver refuses.
    explicit OdbcHandle(SQLHANDLE parent);
    ~OdbcHandle() { reset(); }
    OdbcHandle(OdbcHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OdbcHandle& operator=(OdbcHandle&& other) noexcept {
        if (this != &other) {
            // The old handle is freed before the new one is taken, or it would leak.
            reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    [[nodiscard]] SQLHANDLE get() const { return m_handle; }
    void reset() {
        if (m_handle != nullptr) {
            SQLFreeHandle(HandleType, m_handle);
            m_handle = nullptr;
        }
    }

private:
    SQLHANDLE m_handle = nullptr;
};

using EnvironmentHandle = OdbcHandle<SQL_HANDLE_ENV>;
using ConnectionHandle = OdbcHandle<SQL_HANDLE_DBC>;
using StatementHandle = OdbcHandle<SQL_HANDLE_STMT>;

} // namespace platform::odbc
