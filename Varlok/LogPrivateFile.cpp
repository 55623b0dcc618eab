#include "Varlok/LogPrivateFile.h"

#include "Varlok/LogFile.h"
#include "platform/fs/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What mkostemp puts in place of the template's last characters.
constexpr std::string_view kUniqueTail = "XXXXXX";

struct Maker {
    pid_t pid = 0;
    unsigned long long startTime = 0; // in clock ticks since boot; 0 where it could not be read
};

// What a file's name beside the log tells of it.
struct PrivateFileName {
    Maker maker;
    std::optional<ino_t> itself; // where it named itself, the file it was then
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <typename Number> std::optional<Number> numberAt(std::string_view& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

struct Running {
    char state = 0;
    unsigned long long startTime = 0;
};

// The process's state and start time from /proc; nothing where it shows none.
std::optional<Running> runningAs(const std::string& pid) {
    const platform::UniqueFd stat(open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
    char buffer[1024];
    const ssize_t length = stat ? read(stat.get(), buffer, sizeof buffer - 1) : -1;
    if (length <= 0)
        return std::nullopt;
    // The fields after the program's name, which may hold anything: the
    // state first, the start time as the 20th.
    std::string_view fields(buffer, static_cast<std::size_t>(length));
    const std::size_t nameEnd = fields.rfind(')');
    if (nameEnd == std::string_view::npos || nameEnd + 2 >= fields.size())
        return std::nullopt;
    fields.remove_prefix(nameEnd + 2);
    Running running{fields.front()};
    for (int field = 1; field < 20; ++field) {
        const std::size_t space = fields.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        fields.remove_prefix(space + 1);
    }
    const std::optional<unsigned long long> startTime = numberAt<unsigned long long>(fields);
    if (!startTime)
        return std::nullopt;
    running.startTime = *startTime;
    return running;
}

Maker thisProgram() {
    const std::optional<Running> running = runningAs("self");
    return {getpid(), running ? running->startTime : 0};
}

// What a file's name beside the log tells:
// "<log>.<pid>-<start>.XXXXXX", then ".<inode>" where it named itself.
std::optional<PrivateFileName> privateFileNamed(std::string_view name, std::string_view log) {
    if (!name.starts_with(log) || name.size() <= log.size() || name[log.size()] != '.')
        return std::nullopt;
    name.remove_prefix(log.size() + 1);
    PrivateFileName named;
    const std::optional<pid_t> pid = numberAt<pid_t>(name);
    if (!pid || *pid <= 0 || !name.starts_with('-'))
        return std::nullopt;
    name.remove_prefix(1);
    const std::optional<unsigned long long> startTime = numberAt<unsigned long long>(name);
    if (!startTime || !name.starts_with('.') || name.size() < kUniqueTail.size() + 1)
        return std::nullopt;
    name.remove_prefix(kUniqueTail.size() + 1);
    if (!name.empty()) {
        if (!name.starts_with('.'))
            return std::nullopt;
        name.remove_prefix(1);
        named.itself = numberAt<ino_t>(name);
        if (!named.itself || !name.empty())
            return std::nullopt;
    }
    named.maker = {*pid, *startTime};
    return named;
}

// Whether the maker has surely ended: no process has its id, or the one that
// has it started at another time or is a zombie.
bool hasEnded(const Maker& maker) {
    if (kill(maker.pid, 0) != 0 && errno == ESRCH)
        return true;
    const std::optional<Running> running = runningAs(std::to_string(maker.pid));
    if (!running)
        return false;
    return running->state == 'Z' || (maker.startTime != 0 && running->startTime != maker.startTime);
}

// Copies what the file open as from holds, from where it is read, into the
// file open as to, at most as many bytes as given; false, with errno set,
// where it cannot.
bool copyContent(int from, int to, off_t most) {
    std::vector<char> buffer(std::size_t{1} << 16);
    while (most > 0) {
        const std::size_t room =
            static_cast<std::size_t>(std::min<off_t>(most, static_cast<off_t>(buffer.size())));
        const ssize_t length = read(from, buffer.data(), room);
        if (length == 0)
            return true;
        if (length < 0 && errno != EINTR)
            return false;
        if (length > 0 && !platform::writeAll(to, buffer.data(), static_cast<std::size_t>(length)))
            return false;
        most -= length > 0 ? length : 0;
    }
    return true;
}

} // namespace

platform::UniqueFd MakePrivateLogFile(const std::string& log, std::string& name) {
    const Maker self = thisProgram();
    name = log + "." + std::to_string(self.pid) + "-" + std::to_string(self.startTime) + "." +
           std::string(kUniqueTail);
    platform::UniqueFd fd(mkostemp(name.data(), O_CLOEXEC));
    if (!fd)
        name.clear();
    return fd;
}

bool NamePrivateLogFileForItself(int fd, std::string& name) {
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return false;
    std::string named = name + "." + std::to_string(status.st_ino);
    if (renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) != 0)
        return false;
    name = std::move(named);
    return true;
}

void RemovePrivateFilesOfEndedPrograms(const std::string& log) {
    const int error = errno;
    DIR* folder = opendir(folderOf(log).c_str());
    if (!folder) {
        errno = error;
        return;
    }
    const std::string name = nameOf(log);
    const std::string previous = PreviousLogPath(name);
    while (const dirent* entry = readdir(folder)) {
        const std::optional<PrivateFileName> named = privateFileNamed(entry->d_name, name);
        if (!named || !hasEnded(named->maker))
            continue;
        struct stat status {};
        const bool tookThePlaceOfPrevious =
            named->itself && fstatat(dirfd(folder), previous.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            status.st_ino == *named->itself;
        // Where it cannot go back, it stays under the name it has.
        if (tookThePlaceOfPrevious)
            (void)renameat(dirfd(folder), entry->d_name, dirfd(folder), previous.c_str());
        else
            (void)unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
    errno = error;
}

FreshLogFile::~FreshLogFile() {
    if (!m_name.empty()) {
        const int error = errno;
        unlink(m_name.c_str());
        errno = error;
    }
}

std::optional<NewLog> FreshLogFile::fill(std::string_view content) const {
    if (!m_fd)
        return NewLog::notOpened;
    if (!platform::writeAll(m_fd.get(), content))
        return NewLog::notWritten;
    return std::nullopt;
}

std::optional<NewLog> FreshLogFile::fillFrom(int source, off_t most) const {
    if (!m_fd)
        return NewLog::notOpened;
    if (!copyContent(source, m_fd.get(), most))
        return NewLog::notWritten;
    return std::nullopt;
}

bool FreshLogFile::renameAs(const std::string& name) {
    if (renameat2(AT_FDCWD, m_name.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0)
        return false;
    m_name.clear();
    return true;
}

bool FreshLogFile::renameOver(const std::string& name) {
    if (rename(m_name.c_str(), name.c_str()) != 0)
        return false;
    m_name.clear();
    return true;
}
