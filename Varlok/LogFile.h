#pragma once
// The log file as the writers of every program share it: only a regular file
// is taken for a log, a new log shows under its name with its first entries
// already in, and an entry goes in at its writer's turn (LogFileLock.h) and
// is never taken out again.

#include "Varlok/LogFileLock.h"
#include "platform/fs/UniqueFd.h"

#include <string>
#include <string_view>
#include <sys/types.h>

struct OpenLog {
    platform::UniqueFd fd;
    LogTurn turn = LogTurn::failed;
    LogFileIdentity file;
    off_t size = 0; // when it was opened, and what this writer added since
};

// Opens the regular file at the path for appending, following no link and
// waiting on no device; nothing, with errno set, for anything else (ENXIO
// for a file that is not a regular one). Async-signal-safe.
[[nodiscard]] OpenLog OpenRegularLog(const std::string& path);

// OpenRegularLog, then the writer's turn. A log started anew meanwhile is
// let go for the one now at the path, so that no entry goes into the log
// just kept aside.
[[nodiscard]] OpenLog OpenLogForWriting(const std::string& path);

enum class NewLog {
    made,          // the log is at the path, the content in it
    madeElsewhere, // another program's log got there first
    notOpened,     // errno says why
    notWritten,    // errno says why
};

// Makes the log at the path with the content: written into a private file
// first and then linked to the name, so that the name never shows a log
// without its content, and a log that cannot be made leaves nothing behind.
[[nodiscard]] NewLog MakeNewLog(const std::string& path, std::string_view content);

// Puts a new log with the content in the log's place in one rename and keeps
// the log that was there as ".prev.txt", linked under that name first, so
// that the path never lacks a log for other writers to open. False, with
// errno set, when that cannot be done; the old ".prev.txt" may then be gone.
[[nodiscard]] bool ReplaceLog(const std::string& path, std::string_view content);

// Appends the entry in one write. Where this writer's last entry went in
// only in part, this one begins on a line of its own: the torn one stays one
// short line and no other writer's entry is touched. False, with errno set,
// when not all of it went in; torn then says whether a part of it did.
[[nodiscard]] bool AppendEntry(OpenLog& log, std::string_view entry, bool& torn);
