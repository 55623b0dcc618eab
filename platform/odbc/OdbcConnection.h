#pragma once
// A connection to a data source, owned by its opener. It keeps the handles
// of fixed statement texts for reuse, and rewrites texts for the server it
// is connected to.

#include "platform/odbc/OdbcHandle.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/odbc/StatementDialect.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::odbc {

class OdbcConnection {
public:
    OdbcConnection() = default;
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // Connects with an ODBC connect text ("DSN=...;UID=...;PWD=..."), never
    // prompting. Throws DbError.
    void open(const std::string& connectText);
    void close();
    [[nodiscard]] bool isOpen() const { return m_connected; }

    [[nodiscard]] const std::string& dbmsName() const { return m_dbmsName; }
    [[nodiscard]] Dialect dialect() const { return m_dialect; }
    // The text as this server runs it.
    [[nodiscard]] std::string nativeText(std::string_view statement) const;

    // Runs a statement that returns no rows. Throws DbError.
    void executeSql(const std::string& statement);

    // A fresh statement handle. Throws DbError.
    [[nodiscard]] OdbcStatement newStatement();
    // A statement handle for a fixed text that is run again and again,
    // reused from an earlier one when free.
    [[nodiscard]] OdbcStatement takeStatement(const std::string& text);
    // Hands a statement back for the next user of the same text.
    void returnStatement(const std::string& text, OdbcStatement statement);

    [[nodiscard]] SQLHDBC handle() const { return m_connection.get(); }

private:
    EnvironmentHandle m_environment;
    ConnectionHandle m_connection;
    bool m_connected = false;
    std::string m_dbmsName;
    Dialect m_dialect = Dialect::Native;
    std::map<std::string, std::vector<OdbcStatement>, std::less<>> m_freeStatements;
};

// A statement taken from a connection for one recordset, handed back when it goes.
class PooledStatement {
public:
    PooledStatement(OdbcConnection& connection, std::string text)
        : m_connection(&connection), m_text(std::move(text)), m_statement(connection.takeStatement(m_text)) {}
    ~PooledStatement() { m_connection->returnStatement(m_text, std::move(m_statement)); }
    PooledStatement(const PooledStatement&) = delete;
    PooledStatement& operator=(const PooledStatement&) = delete;

    [[nodiscard]] OdbcStatement& statement() { return m_statement; }

private:
    OdbcConnection* m_connection;
    std::string m_text;
    OdbcStatement m_statement;
};

} // namespace platform::odbc
