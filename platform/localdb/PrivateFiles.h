#pragma once
// The files and folder of the local database, private to the user, and the
// syncs that make a rename durable. Each path is taken where it leads by the
// link rule, and what is opened there is no link.

#include "platform/localdb/DbStatus.h"

#include <string>

namespace platform::localdb {

// Where the path leads by the link rule, in real; the refusal as the step's
// failure.
[[nodiscard]] DbStatus resolvePath(const std::string& path, std::string_view step, std::string& real);
// A new empty file, 0600 whatever the umask; fails when the name is taken.
[[nodiscard]] DbStatus createPrivateFile(const std::string& path);
// A file of the user's own made 0600, whoever made it (the database engine
// makes a file it finds missing with the umask's mode), and flushed to the
// disk; another user's file fails.
[[nodiscard]] DbStatus sealPrivateFile(const std::string& path);
// A new folder, 0700; one that exists is kept as it is. Anything else of
// that name fails, as the name is taken.
[[nodiscard]] DbStatus makePrivateFolder(const std::string& path);
// Success also when there was nothing to remove.
[[nodiscard]] DbStatus removeFileIfPresent(const std::string& path);
// Flushes a file's or a folder's contents to the disk.
[[nodiscard]] DbStatus syncToDisk(const std::string& path);

} // namespace platform::localdb
