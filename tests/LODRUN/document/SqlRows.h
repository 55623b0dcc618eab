#pragma once
// Runs SQL on a journey database file as a tool beside the program would;
// the rows it gives, each as "value|value" with NULL for a missing value.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace journey_testing {

inline std::vector<std::string> sqlRows(const std::string& path, const std::string& sql) {
    const auto collect = [](void* out, int columns, char** values, char**) {
        std::string line;
        for (int i = 0; i < columns; ++i)
            line += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(out)->push_back(line);
        return 0;
    };
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    char* error = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), +collect, &rows, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
    return rows;
}

} // namespace journey_testing
