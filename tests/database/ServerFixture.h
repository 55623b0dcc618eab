#pragma once
// Tests against the private test server: a connection to its data source
// and the fixture state restored before each test.

#include "database/ServerRecordset.h"
#include "platform/odbc/OdbcConnection.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ServerDatabaseTest : public ::testing::Test {
protected:
    // The serial number texts of the fixture's units.
    static constexpr DWORD kUnitWithSettings = 0x4D07302A;    // M00712330
    static constexpr DWORD kUnitWithoutSettings = 0x43010001; // C00100001

    void SetUp() override;

    // Runs a statement that returns no rows.
    void Run(const std::string& sql);
    // The first column of every row, as text ("NULL" for a NULL).
    [[nodiscard]] std::vector<std::string> Rows(const std::string& select);
    [[nodiscard]] std::string Value(const std::string& select);
    // Calls first..last of the procedure (its name in lower case) fail.
    void InjectFailure(const std::string& procedure, int first, int last);
    // Queries first..last that read the table (its name in lower case) fail.
    void MakeQueriesFail(const std::string& table, int first, int last);
    // The error text of the n-th call of a procedure, or query of a table, made to fail.
    [[nodiscard]] static std::string InjectedError(const std::string& name, int call);
    // "procedure: arguments" of every call logged, in order.
    [[nodiscard]] std::vector<std::string> CallLog();

    testing_support::IsolatedEnvironment m_environment;
    platform::odbc::OdbcConnection m_db;
};
