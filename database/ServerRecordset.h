#pragma once
// The base of every recordset of the server database: constructed on a
// connection its caller owns and keeps open, opened once for one statement,
// read, closed. Database failures leave as DbError.

#include "platform/odbc/BoundField.h"
#include "platform/odbc/DbError.h"
#include "platform/odbc/OdbcConnection.h"

#include <optional>
#include <string>
#include <vector>

class ServerRecordset {
public:
    // Open types; every one reads forward through a driver cursor here.
    enum OpenType : UINT { dynaset = 0, snapshot = 1, forwardOnly = 2, dynamic = 3 };
    static constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF;
    // Open options, kept as the opener passed them.
    enum Option : DWORD {
        none = 0,
        readOnly = 0x0004,
        noDirtyFieldCheck = 0x0020,
        useExtendedFetch = 0x0800,
        executeDirect = 0x2000,
    };
    // What the queries are opened with.
    static constexpr DWORD kQueryOptions = readOnly | noDirtyFieldCheck | useExtendedFetch;

    explicit ServerRecordset(platform::odbc::OdbcConnection* database) : m_pDatabase(database) {}
    virtual ~ServerRecordset();
    ServerRecordset(const ServerRecordset&) = delete;
    ServerRecordset& operator=(const ServerRecordset&) = delete;

    [[nodiscard]] virtual std::string GetDefaultConnect() const { return ""; }
    [[nodiscard]] virtual std::string GetDefaultSQL() const = 0;

    // Runs the statement (sql, or GetDefaultSQL) with the filter and sort,
    // binds the parameters and reads the first row. A table name becomes the
    // SELECT of the bound columns. Never opens a connection of its own.
    // Throws DbError.
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char* sql = nullptr, DWORD options = none);
    void Close();
    BOOL Requery();
    void MoveNext();
    [[nodiscard]] BOOL IsOpen() const { return m_open ? TRUE : FALSE; }
    [[nodiscard]] BOOL IsBOF() const { return m_bBOF ? TRUE : FALSE; }
    [[nodiscard]] BOOL IsEOF() const { return m_bEOF ? TRUE : FALSE; }

    // The statement as the last open ran it, before the server's rewrite.
    [[nodiscard]] const std::string& GetSQL() const { return m_strSQLRun; }

    platform::odbc::OdbcConnection* m_pDatabase;
    std::string m_strFilter;
    std::string m_strSort;
    int m_nParams = 0;
    int m_nFields = 0;
    UINT m_nDefaultType = snapshot;
    // As the last open asked for them.
    UINT m_nOpenType = snapshot;
    DWORD m_dwOptions = none;

protected:
    [[nodiscard]] virtual std::vector<platform::odbc::BoundField> BoundParameters() { return {}; }
    [[nodiscard]] virtual std::vector<platform::odbc::BoundField> BoundColumns() { return {}; }
    // Procedures fetch no rows but the first, and are at both ends at once.
    [[nodiscard]] virtual bool IsProcedure() const { return false; }

private:
    [[nodiscard]] std::string StatementToRun(const std::string& source);
    void Run();
    // A procedure that also returns a row, where the driver would hide it.
    void RunCallAsQuery(platform::odbc::OdbcStatement& statement,
                        const std::vector<platform::odbc::BoundField>& parameters);

    std::optional<platform::odbc::PooledStatement> m_pooled;
    std::optional<platform::odbc::OdbcStatement> m_statement;
    std::vector<platform::odbc::BoundField> m_columns;
    std::string m_strSQLRun;
    bool m_open = false;
    bool m_bBOF = true;
    bool m_bEOF = true;
};
