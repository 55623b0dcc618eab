/*
 * Adds a folder to the source list, a text file with one folder per line, unless that line is
 * there already. The list is read whole and searched, then the new line is appended; existing
 * lines are not rewritten.
 */
#include "platform/driverstore/EmulatedDriverStore.h"

#include "platform/driverstore/StoreFiles.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace platform::driverstore {
namespace {

bool listHolds(const std::string& listText, const std::string& folder) {
    std::istringstream lines(listText);
    std::string line;
    // Lines are compared exactly, so /media/a and /media/a/ are two different entries.
    while (std::getline(lines, line))
        if (line == folder)
            return true;
    return false;
}

DWORD appendLine(const std::string& path, const std::string& line) {
    // O_CREAT makes the list on the first add.
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd)
        return errorFromErrno(errno);
    const std::string text = line + "\n";
    // One write with O_APPEND: a line is never split by another writer's.
    const ssize_t put = ::write(fd.get(), text.data(), text.size());
    // A short write is reported and not continued, since the rest would need a second write that
    // another writer's line could come before.
    if (put != static_cast<ssize_t>(text.size()))
        return put < 0 ? errorFromErrno(errno) : DWORD{ERROR_WRITE_FAULT};
    return ERROR_SUCCESS;
}

} // namespace

DWORD EmulatedDriverStore::AddToSourceList(DWORD flags, const std::string& folder) {
    if (const DWORD error = CheckWindowsFolder(); error != ERROR_SUCCESS)
        return error;
    // Only the system's list is kept; a folder is one line of it.
    if (flags != SRCLIST_SYSTEM || !isFullPath(folder) || folder.find('\n') != std::string::npos)
        return ERROR_INVALID_PARAMETER;
    const std::string list = SourceListPath();
    if (const DWORD error = makeStoreFolder(dirPath(list)); error != ERROR_SUCCESS)
        return error;
    std::string listText;
    // A list that does not exist yet leaves listText empty, so the folder is appended.
    const DWORD readError = readWholeFile(list, listText);
    if (readError != ERROR_SUCCESS && readError != ERROR_FILE_NOT_FOUND)
        return readError;
    return listHolds(listText, folder) ? DWORD{ERROR_SUCCESS} : appendLine(list, folder);
}

} // namespace platform::driverstore
