/*
 * Turns a call text, a SELECT or a table name into one statement, runs it and reads the first row
 * into the members bound by the derived class. Open builds the statement and hands it to Run,
 * which takes a pooled handle for a procedure and a new one for a query. MoveNext reads each
 * further row into the same members, so a caller must use or copy a row before moving on. Requery
 * runs the stored statement again, and Close gives the handles back.
 */
#include "database/ServerRecordset.h"

#include "platform/odbc/CallAsQuery.h"

#include <cctype>

using platform::odbc::layerError;

namespace {

// Only the text is folded to upper case, so the keyword must be given in upper case: "  select A"
// matches "SELECT".
bool startsWithKeyword(const std::string& text, const char* keyword) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    for (const char* k = keyword; *k != '\0'; ++k, ++at) {
        if (at >= text.size() || std::toupper(static_cast<unsigned char>(text[at])) != *k) {
            return false;
        }
    }
    return true;
}

bool isCall(const std::string& text) {
    return startsWithKeyword(text, "{");
}

// Extra columns are accepted: 5 returned for 3 bound passes, 2 for 3 throws 07009 before anything
// is read.
void requireColumns(int available, std::size_t bound) {
    if (available < static_cast<int>(bound)) {
        throw layerError("07009", "The statement returns " + std::to_string(available) + " columns where " +
                                      std::to_string(bound) + " are bound.");
    }
}

} // namespace

ServerRecordset::~ServerRecordset() {
    Close();
}

// With bound columns A and B, source "Units", filter "A=1" and sort "B" the result is "SELECT A,B
// FROM Units WHERE A=1 ORDER BY B". A call comes back unchanged, without filter or sort.
std::string ServerRecordset::StatementToRun(const std::string& source) {
    if (isCall(source)) {
        return source;
    }
    std::string statement;
    if (startsWithKeyword(source, "SELECT")) {
        statement = source;
    } else {
        statement = "SELECT ";
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            statement += (i == 0 ? "" : ",");
            statement += m_columns[i].name;
        }
        statement += " FROM " + source;
    }
    // The filter is given without the word WHERE, and a SELECT used with one must not have a WHERE
    // clause of its own.
    if (!m_strFilter.empty()) {
        statement += " WHERE " + m_strFilter;
    }
    if (!m_strSort.empty()) {
        statement += " ORDER BY " + m_strSort;
    }
    return statement;
}

BOOL ServerRecordset::Open(UINT openType, const char* sql, DWORD options) {
    Close();
    if (m_pDatabase == nullptr || !m_pDatabase->isOpen()) {
        throw layerError("08003", "The recordset has no open connection.");
    }
    m_nOpenType = openType == AFX_DB_USE_DEFAULT_TYPE ? m_nDefaultType : openType;
    m_dwOptions = options;
    // Must come before StatementToRun, which spells out these column names when the source is a
    // table name.
    m_columns = BoundColumns();
    m_strSQLRun = StatementToRun(sql != nullptr ? std::string(sql) : GetDefaultSQL());
    Run();
    return TRUE;
}

void ServerRecordset::Run() {
    // A procedure's call text is fixed: one statement handle serves all its calls.
    platform::odbc::OdbcStatement* statement = IsProcedure()
                                                   ? &m_pooled.emplace(*m_pDatabase, m_strSQLRun).statement()
                                                   : &m_statement.emplace(m_pDatabase->newStatement());
    m_open = true;
    // Both ends stay set unless a row is read below, which is how a caller recognises an empty
    // result.
    m_bBOF = m_bEOF = true;
    // Resolved anew on each run, so Requery sends the members' present values.
    const std::vector<platform::odbc::BoundField> parameters = BoundParameters();
    if (IsProcedure() && !m_columns.empty() &&
        m_pDatabase->dialect() == platform::odbc::Dialect::PostgreSql) {
        RunCallAsQuery(*statement, parameters);
        return;
    }
    statement->bindParameters(parameters);
    statement->executeDirect(m_pDatabase->nativeText(m_strSQLRun));
    if (!m_columns.empty()) {
        const int available = statement->resultColumnCount();
        // A procedure may return no result set at all, for its outputs may be all it gives; a
        // query without columns throws.
        if (!(IsProcedure() && available == 0)) {
            requireColumns(available, m_columns.size());
        }
        if (available > 0 && statement->fetch()) {
            statement->readColumns(m_columns);
            m_bBOF = m_bEOF = false;
        }
    }
    // Output parameters are certain to be filled only when all results have been passed, so they
    // are run out here, even after a first row was read.
    if (IsProcedure()) {
        statement->finishResults();
        m_bBOF = m_bEOF = true;
    }
}

void ServerRecordset::RunCallAsQuery(platform::odbc::OdbcStatement& statement,
                                     const std::vector<platform::odbc::BoundField>& parameters) {
    const std::optional<platform::odbc::CallAsQuery> query =
        platform::odbc::callAsQuery(m_strSQLRun, parameters);
    if (!query) {
        throw layerError("42000", "The procedure's statement is no call: " + m_strSQLRun);
    }
    statement.bindParameters(query->inputs);
    statement.executeDirect(m_pDatabase->nativeText(query->text));
    // The outputs come back as the leading columns of the row. One output and three bound columns
    // need four, and the bound ones are read from column 2.
    requireColumns(statement.resultColumnCount(), query->outputs.size() + m_columns.size());
    if (statement.fetch()) {
        statement.readOutputColumns(query->outputs);
        statement.readColumns(m_columns, static_cast<SQLUSMALLINT>(query->outputs.size() + 1));
    }
    statement.finishResults();
}

void ServerRecordset::MoveNext() {
    if (!m_open || IsProcedure()) {
        return;
    }
    if (m_bEOF) {
        throw layerError("24000", "The recordset is after its last row.");
    }
    // Passing the last row only sets the end mark and leaves that row's values in the members; the
    // next call throws.
    if (m_statement->fetch()) {
        m_statement->readColumns(m_columns);
    } else {
        m_bEOF = true;
    }
}

BOOL ServerRecordset::Requery() {
    if (!m_open) {
        throw layerError("24000", "The recordset is not open.");
    }
    m_pooled.reset();
    m_statement.reset();
    m_columns = BoundColumns();
    // Runs the text kept by the last Open, so a filter or sort changed since then has no effect
    // until Open is called again.
    Run();
    return TRUE;
}

void ServerRecordset::Close() {
    m_pooled.reset();
    m_statement.reset();
    m_open = false;
    m_bBOF = m_bEOF = true;
}
