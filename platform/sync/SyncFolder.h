#pragma once
// Where the user's named kernel objects live: one private folder, one file
// per object, named "<kind>.<escaped name>".

#include "platform/fs/UniqueFd.h"
#include "platform/sync/WaitTimeout.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// The user's private runtime folder (privateRuntimeFolderPath); made when
// missing and refused unless it leads, by the link rule, to a folder of the
// user's own that grants nobody else anything. Nothing, with the last error
// set and the reason in whyNot (naming the link, or the owner and the mode,
// where they are the cause), when no such folder can be had.
[[nodiscard]] std::optional<std::string> syncObjectFolder(std::string* whyNot = nullptr);
// Where that folder is or would be, to name it when it cannot be had.
[[nodiscard]] std::string syncObjectFolderPath();

// The file name of a named object: names are case-sensitive and may hold any
// byte, so '%', '/' and control bytes are written as "%XX" and two names
// never share a file.
[[nodiscard]] std::string syncObjectFileName(std::string_view kind, std::string_view name);

// Opens the object's file in the folder for reading and writing, creating it
// (0600) when missing; never through a link. A file that grants more than
// 0600 is narrowed to that, and the mode it had is given in narrowedFrom.
// An empty descriptor, with the last error set, on failure.
[[nodiscard]] UniqueFd openSyncObjectFile(const std::string& folder, std::string_view kind,
                                          std::string_view name, mode_t* narrowedFrom = nullptr);
// The same without creating it: ERROR_FILE_NOT_FOUND when it is missing.
[[nodiscard]] UniqueFd openExistingSyncObjectFile(const std::string& folder, std::string_view kind,
                                                  std::string_view name);

// flock that carries on through signals, for what never waits (LOCK_UN, or
// with LOCK_NB); false with the last error set.
[[nodiscard]] bool lockFile(int fd, int operation);
// flock that waits at most until the deadline: it looks again after pauses
// that grow from a millisecond, so a holder that is stopped or hung costs a
// bounded wait and no busy loop. False with the last error set, ERROR_TIMEOUT
// once the deadline passed.
[[nodiscard]] bool lockFileBefore(int fd, int operation, WaitClock::time_point deadline);

enum class FileLockTry { Taken, Busy, Failed };
// flock without waiting; Failed sets the last error.
[[nodiscard]] FileLockTry tryLockFile(int fd, int operation);

// A write lock of the whole file that belongs to the open file (fcntl's OFD
// lock): it goes when the last descriptor of that open file closes, and
// flock holders of the same file never meet it. Failed sets the last error.
[[nodiscard]] FileLockTry tryLockWholeFile(int fd);
// Whether another open file holds a lock of the file, asked without taking
// anything; nothing, with the last error set, when it cannot be told.
[[nodiscard]] std::optional<bool> wholeFileLockedElsewhere(int fd);

} // namespace platform
