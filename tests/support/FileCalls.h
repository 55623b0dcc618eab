#pragma once
// The file system calls that the helpers' filters hold or refuse, as a slow
// file system, or one or a sandbox that does not offer them, would.

#include "tests/support/SeccompFilter.h"

#include <cstdint>
#include <vector>

namespace testing_support {

// The calls that give a file a hard link (link, linkat).
[[nodiscard]] std::vector<FilteredCall> linkCalls(std::uint32_t action);
// The opens that ask for an unnamed file (O_TMPFILE).
[[nodiscard]] std::vector<FilteredCall> unnamedFileOpens(std::uint32_t action);
// The renames that swap two names (RENAME_EXCHANGE).
[[nodiscard]] std::vector<FilteredCall> nameSwaps(std::uint32_t action);
// The renames that keep a name they find (RENAME_NOREPLACE).
[[nodiscard]] std::vector<FilteredCall> keepingRenames(std::uint32_t action);
// Every rename with flags (renameat2), whatever its flags.
[[nodiscard]] std::vector<FilteredCall> flaggedRenames(std::uint32_t action);
// The renames without flags (rename, renameat), which replace a name they find.
[[nodiscard]] std::vector<FilteredCall> plainRenames(std::uint32_t action);
// The calls that take a name away (unlink, unlinkat).
[[nodiscard]] std::vector<FilteredCall> unlinkCalls(std::uint32_t action);
// The calls that cut an open file to a size (ftruncate).
[[nodiscard]] std::vector<FilteredCall> truncateCalls(std::uint32_t action);
// The writes to descriptors past standard error.
[[nodiscard]] std::vector<FilteredCall> fileWrites(std::uint32_t action);
// The calls that take or give up a file's lock (flock).
[[nodiscard]] std::vector<FilteredCall> lockCalls(std::uint32_t action);

} // namespace testing_support
