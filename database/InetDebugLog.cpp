#include "database/InetDebugLog.h"

#include "platform/fs/Folders.h"
#include "platform/fs/UniqueFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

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
    std::string line(text);
    line += "\r\n";
    return writeAll(file.get(), line) ? 1 : 0;
}
