/*
 * Runs the sqlite3 tool in batch mode on one database and gathers its output lines, reading to the
 * end before it waits for the tool to finish.
 */
#include "tests/platform/localdb/SqliteTool.h"

#include "tests/support/ChildProcess.h"

#include <unistd.h>

namespace localdb_testing {

std::optional<std::vector<std::string>> runSqliteTool(const std::string& database, const std::string& sql) {
    static constexpr const char* kTool = "/usr/bin/sqlite3";
    if (access(kTool, X_OK) != 0)
        return std::nullopt;
    testing_support::ChildProcess tool(kTool, {"-batch", database, sql});
    std::vector<std::string> lines;
    while (auto line = tool.readLine())
        lines.push_back(*line);
    (void)tool.wait();
    return lines;
}

} // namespace localdb_testing
