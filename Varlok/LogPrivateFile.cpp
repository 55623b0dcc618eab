#include "Varlok/LogPrivateFile.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

// What mkostemp puts in place of the template's last characters.
constexpr std::string_view kUniqueTail = "XXXXXX";

struct Maker {
    pid_t pid = 0;
    unsigned long long startTime = 0; // in clock ticks since boot; 0 where it could not be read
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

// The maker that a file's name beside the log tells: "<log>.<pid>-<start>.XXXXXX".
std::optional<Maker> makerNamed(std::string_view name, std::string_view log) {
    if (!name.starts_with(log) || name.size() <= log.size() || name[log.size()] != '.')
        return std::nullopt;
    name.remove_prefix(log.size() + 1);
    Maker maker;
    const std::optional<pid_t> pid = numberAt<pid_t>(name);
    if (!pid || *pid <= 0 || !name.starts_with('-'))
        return std::nullopt;
    name.remove_prefix(1);
    const std::optional<unsigned long long> startTime = numberAt<unsigned long long>(name);
    if (!startTime || !name.starts_with('.') || name.size() != kUniqueTail.size() + 1)
        return std::nullopt;
    maker.pid = *pid;
    maker.startTime = *startTime;
    return maker;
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

void RemovePrivateFilesOfEndedPrograms(const std::string& log) {
    const int error = errno;
    DIR* folder = opendir(folderOf(log).c_str());
    if (!folder) {
        errno = error;
        return;
    }
    const std::string name = nameOf(log);
    while (const dirent* entry = readdir(folder)) {
        const std::optional<Maker> maker = makerNamed(entry->d_name, name);
        if (maker && hasEnded(*maker))
            (void)unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
    errno = error;
}
