/*
 * Opens an environment and a connection under it, asks the server's name to choose the dialect,
 * and hands out statements allocated on that connection. executeSql rewrites its text and runs it
 * on a handle freed when the call ends, while takeStatement and returnStatement move handles out
 * of and into a pool keyed by text. open must succeed before a statement can be made, and close
 * takes things down from children to parents.
 */
#include "platform/odbc/OdbcConnection.h"

#include "platform/odbc/DbError.h"

#include <sqlext.h>

namespace platform::odbc {

OdbcConnection::~OdbcConnection() {
    close();
}

void OdbcConnection::open(const std::string& connectText) {
    close();
    m_environment = EnvironmentHandle(nullptr);
    // The driver manager wants the version set before a connection is allocated under the
    // environment.
    checkReturn(SQLSetEnvAttr(m_environment.get(), SQL_ATTR_ODBC_VERSION,
                              reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                SQL_HANDLE_ENV, m_environment.get());
    m_connection = ConnectionHandle(m_environment.get());
    SQLSMALLINT completedLength = 0;
    checkReturn(SQLDriverConnect(m_connection.get(), nullptr,
                                 reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectText.c_str())), SQL_NTS,
                                 nullptr, 0, &completedLength, SQL_DRIVER_NOPROMPT),
                SQL_HANDLE_DBC, m_connection.get());
    // Set before the server is asked its name, so that close still disconnects if that call
    // throws.
    m_connected = true;

    char name[128] = {};
    SQLSMALLINT nameLength = 0;
    checkReturn(SQLGetInfo(m_connection.get(), SQL_DBMS_NAME, name, sizeof name, &nameLength), SQL_HANDLE_DBC,
                m_connection.get());
    m_dbmsName = name;
    m_dialect = dialectOf(m_dbmsName);
}

void OdbcConnection::close() {
    // Disconnecting frees the statements still on the connection, so the pooled ones go first;
    // freeing them afterwards would use dead handles.
    m_freeStatements.clear();
    if (m_connected) {
        SQLDisconnect(m_connection.get());
        m_connected = false;
    }
    m_connection.reset();
    m_environment.reset();
}

std::string OdbcConnection::nativeText(std::string_view statement) const {
    return rewriteForDialect(statement, m_dialect);
}

void OdbcConnection::executeSql(const std::string& statement) {
    OdbcStatement handle = newStatement();
    handle.executeDirect(nativeText(statement));
}

OdbcStatement OdbcConnection::newStatement() {
    if (!m_connected) {
        throw layerError("08003", "The connection is not open.");
    }
    return OdbcStatement(StatementHandle(m_connection.get()));
}

// A handle in use is out of the pool, so two recordsets open on one text get two handles.
OdbcStatement OdbcConnection::takeStatement(const std::string& text) {
    const auto found = m_freeStatements.find(text);
    if (found == m_freeStatements.end() || found->second.empty()) {
        return newStatement();
    }
    OdbcStatement statement = std::move(found->second.back());
    found->second.pop_back();
    return statement;
}

void OdbcConnection::returnStatement(const std::string& text, OdbcStatement statement) {
    if (!m_connected || statement.handle() == nullptr) {
        return;
    }
    statement.reset();
    m_freeStatements[text].push_back(std::move(statement));
}

} // namespace platform::odbc
