#pragma once
// Files that a program makes beside a log before they go under a log's name.
// Each one's name tells which program made it, by its process id and start
// time, so that a later program can tell a file left by a program that has
// ended, which it removes, from one still in use, which it leaves.

#include "platform/fs/UniqueFd.h"

#include <string>

// Makes a new file of this program's own beside the log, private to the
// user; its name is set. Nothing, with errno set, where none can be made.
[[nodiscard]] platform::UniqueFd MakePrivateLogFile(const std::string& log, std::string& name);

// Removes the files that programs now ended made beside the log. Where it
// cannot be told whether a file's maker still runs, the file stays.
void RemovePrivateFilesOfEndedPrograms(const std::string& log);
