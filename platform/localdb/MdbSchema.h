#pragma once
// The tables of "Data.mdb" as the sync program writes them and the journey
// program reads and changes them.

#include "platform/localdb/DbStatus.h"

#include <sqlite3.h>

#include <string>

namespace platform::localdb {

// Creates the tables and the indexes that are missing; keeps every row. A
// failure names the file at path.
[[nodiscard]] DbStatus layOutTables(sqlite3* db, const std::string& path);

} // namespace platform::localdb
