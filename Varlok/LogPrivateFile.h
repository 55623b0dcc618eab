#pragma once
// Files that a program makes beside a log before they go under a log's name.
// Each one's name tells which program made it, by its process id and start
// time, so that a later program can tell a file left by a program that has
// ended, which it removes, from one still in use, which it leaves. A file
// about to take the place of ".prev.txt" by a swap also names itself, so that
// the run it then holds is put back where its maker ended before the swap
// that follows.

#include "platform/fs/UniqueFd.h"

#include <string>

// Makes a new file of this program's own beside the log, private to the
// user; its name is set. Nothing, with errno set, where none can be made.
[[nodiscard]] platform::UniqueFd MakePrivateLogFile(const std::string& log, std::string& name);

// Renames this program's file, open as fd, to a name that tells which file
// it is, by a rename that takes no name another gave; name is then the new
// one. False, with errno set, where it cannot.
[[nodiscard]] bool NamePrivateLogFileForItself(int fd, std::string& name);

// Removes the files that programs now ended made beside the log. A file that
// named itself and is now ".prev.txt" holds the run that was there: the file
// left under the name it had goes back over ".prev.txt" instead. Where it
// cannot be told whether a file's maker still runs, the file stays.
void RemovePrivateFilesOfEndedPrograms(const std::string& log);
