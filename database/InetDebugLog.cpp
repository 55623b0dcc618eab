/*
 * Appends one line to the debug file, opening and closing it on each call so that no handle is
 * kept between calls.
 */
#include "database/InetDebugLog.h"

#include "platform/fs/Folders.h"
#include "platform/fs/UniqueFd.h"
#include "platform/fs/WriteAll.h"

#include <fcntl.h>

#include <string>

int AppendInetDebugLog(std::string_view text) {
    const std::optional<std::string> folder = platform::suiteDataFolder();
    if (!folder) {
        return 0;
    }
    const std::string path = *folder + "/InetDebug.txt";
    const platform::UniqueFd file(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
        return 0;
    }
    // Text and line end are joined first, so they go to the file together.
    std::string line(text);
    line += "\r\n";
    // A failed write gives 0 too, as does a missing data folder.
    return platform::writeAll(file.get(), line) ? 1 : 0;
}
