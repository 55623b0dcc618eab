#pragma once
// The sqlite3 command-line tool as an outside judge of a database file.

#include <optional>
#include <string>
#include <vector>

namespace localdb_testing {

// The tool's output lines for one SQL text; nothing when the tool is not installed.
[[nodiscard]] std::optional<std::vector<std::string>> runSqliteTool(const std::string& database,
                                                                    const std::string& sql);

} // namespace localdb_testing
