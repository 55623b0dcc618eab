/*
 * Connects each test to the test data source, resets the server's state and offers helpers that
 * send SQL and read results back as text. SetUp has to run first, since the helpers share the one
 * connection it opens. Reads go through Rows, on which Value and CallLog build; statements,
 * including those that arm failures, go through Run.
 */
#include "tests/database/ServerFixture.h"

#include "database/ServerProcedure.h"

#include <cstdlib>

namespace {

// One text column of whatever a test selects.
class TextRows : public StatementQuery<TextRows> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<TextRows>& Table() {
        static const QueryTable<TextRows> table{
            "TextRows", {recordset_fields::Text("[Value]", &TextRows::m_Value, 8001)}};
        return table;
    }
    std::string m_Value;
};

// Run by hand, the tests find the server that ctest starts.
void pointAtTestDataSource() {
    // The final 0 keeps a value that is already set, so the environment given by ctest wins.
    setenv("ODBCSYSINI", CORVANTIS_TEST_ODBC_FOLDER, 0);
    setenv("ODBCINI", CORVANTIS_TEST_ODBC_FOLDER "/odbc.ini", 0);
}

} // namespace

void ServerDatabaseTest::SetUp() {
    pointAtTestDataSource();
    try {
        m_db.open("DSN=CorvantisTest");
    } catch (const DbError& error) {
        FAIL() << "no test server (ctest starts it; by hand: "
                  "tests/serverdb/start-server " CORVANTIS_TEST_ODBC_FOLDER " <port>): "
               << error.m_strError;
    }
    Run("SELECT dbo.reset_test_state()");
}

void ServerDatabaseTest::Run(const std::string& sql) {
    m_db.executeSql(sql);
}

std::vector<std::string> ServerDatabaseTest::Rows(const std::string& select) {
    TextRows rows(&m_db);
    // The wrapper names the first column so that it can be cast whatever its type. The select goes
    // inside parentheses and must not end in a semicolon.
    rows.m_strSQL = "SELECT COALESCE(value::text, 'NULL') FROM (" + select + ") AS rows(value)";
    rows.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    std::vector<std::string> values;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        values.push_back(rows.m_Value);
    }
    return values;
}

std::string ServerDatabaseTest::Value(const std::string& select) {
    const std::vector<std::string> values = Rows(select);
    // EXPECT is used because ASSERT cannot return from a function with a result; with no rows the
    // test fails and gets an empty string.
    EXPECT_EQ(values.size(), 1u) << select;
    return values.empty() ? std::string() : values.front();
}

void ServerDatabaseTest::InjectFailure(const std::string& procedure, int first, int last) {
    Run("SELECT dbo.inject_failure('" + procedure + "', " + std::to_string(first) + ", " +
        std::to_string(last) + ")");
}

void ServerDatabaseTest::MakeQueriesFail(const std::string& table, int first, int last) {
    Run("SELECT dbo.make_queries_fail('" + table + "', " + std::to_string(first) + ", " +
        std::to_string(last) + ")");
}

std::string ServerDatabaseTest::InjectedError(const std::string& name, int call) {
    return "ERROR: injected failure in " + name + " (call " + std::to_string(call) +
           ");\nError while executing the query\n";
}

std::vector<std::string> ServerDatabaseTest::CallLog() {
    // Joining a NULL would make the whole text NULL and lose the procedure's name, hence the
    // COALESCE.
    return Rows("SELECT procedure || ': ' || COALESCE(arguments, '') FROM dbo.call_log ORDER BY id");
}
