#include "Varlok/LogFile.h"

#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Whether the path names another file than the one open: a log started anew.
bool replacedMeanwhile(const std::string& path, const LogFileIdentity& opened) {
    struct stat named {};
    return lstat(path.c_str(), &named) == 0 && IdentityOf(named) != opened;
}

// A file of this writer's own beside the log, gone again with the object
// unless it was put in the log's place.
class PrivateLogFile {
public:
    explicit PrivateLogFile(const std::string& log)
        : m_name(log + ".XXXXXX"), m_fd(mkostemp(m_name.data(), O_CLOEXEC)) {}
    ~PrivateLogFile() {
        if (m_fd && !m_placed) {
            const int error = errno;
            unlink(m_name.c_str());
            errno = error;
        }
    }
    PrivateLogFile(const PrivateLogFile&) = delete;
    PrivateLogFile& operator=(const PrivateLogFile&) = delete;

    [[nodiscard]] bool opened() const { return static_cast<bool>(m_fd); }
    [[nodiscard]] bool write(std::string_view content) const {
        return platform::writeAll(m_fd.get(), content);
    }
    [[nodiscard]] const std::string& name() const { return m_name; }
    void placed() { m_placed = true; }

private:
    std::string m_name;
    platform::UniqueFd m_fd;
    bool m_placed = false;
};

} // namespace

OpenLog OpenRegularLog(const std::string& path) {
    OpenLog log;
    log.fd.reset(open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!log.fd || fstat(log.fd.get(), &status) != 0)
        return {};
    if (!S_ISREG(status.st_mode)) {
        log.fd.reset();
        errno = ENXIO;
        return log;
    }
    log.file = IdentityOf(status);
    log.size = status.st_size;
    return log;
}

OpenLog OpenLogForWriting(const std::string& path) {
    for (;;) {
        OpenLog log = OpenRegularLog(path);
        if (!log.fd)
            return log;
        log.turn = TakeLogTurn(log.fd.get(), log.file);
        if (log.turn == LogTurn::failed)
            return {};
        if (!replacedMeanwhile(path, log.file))
            return log;
    }
}

NewLog MakeNewLog(const std::string& path, std::string_view content) {
    PrivateLogFile fresh(path);
    if (!fresh.opened())
        return NewLog::notOpened;
    if (!fresh.write(content))
        return NewLog::notWritten;
    if (link(fresh.name().c_str(), path.c_str()) == 0)
        return NewLog::made;
    return errno == EEXIST ? NewLog::madeElsewhere : NewLog::notOpened;
}

bool ReplaceLog(const std::string& path, std::string_view content) {
    PrivateLogFile fresh(path);
    if (!fresh.opened() || !fresh.write(content))
        return false;
    const std::string previous = path + ".prev.txt";
    unlink(previous.c_str());
    // A log that is missing leaves nothing to keep.
    if ((link(path.c_str(), previous.c_str()) != 0 && errno != ENOENT) ||
        rename(fresh.name().c_str(), path.c_str()) != 0)
        return false;
    fresh.placed();
    return true;
}

bool AppendEntry(OpenLog& log, std::string_view entry, bool& torn) {
    const std::string onItsOwnLine =
        torn && !entry.starts_with(kLineEnd) ? std::string(kLineEnd) + std::string(entry) : std::string();
    const std::string_view bytes = onItsOwnLine.empty() ? entry : onItsOwnLine;
    const std::size_t written = platform::writeCounted(log.fd.get(), bytes.data(), bytes.size());
    log.size += static_cast<off_t>(written);
    if (written == bytes.size()) {
        torn = false;
        return true;
    }
    torn = torn || written > 0;
    return false;
}
