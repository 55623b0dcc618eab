#pragma once
// Compaction of the local database: a compacted copy is written beside the
// file and renamed over it in one step, so a failure at any point leaves the
// file as it was.

#include "platform/localdb/DbStatus.h"

#include <chrono>
#include <string>

namespace platform::localdb {

// The copy's name: the database's with "NEW_DB.mdb" appended, in its folder.
[[nodiscard]] std::string compactedCopyPath(const std::string& path);

// Keeps every row and its key. A copy left by an earlier failure is cleared first.
[[nodiscard]] DbStatus compactDatabase(const std::string& path, std::chrono::milliseconds busyWait);

} // namespace platform::localdb
