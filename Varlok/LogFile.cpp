#include "Varlok/LogFile.h"

#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Whether the path names another file than the one open: a log started anew.
bool replacedMeanwhile(const std::string& path, const LogFileIdentity& opened) {
    struct stat named {};
    return lstat(path.c_str(), &named) == 0 && IdentityOf(named) != opened;
}

// Whether the file system, or the system around it, does not offer the call
// at all (a FAT or FUSE file system without hard links, a sandbox).
bool notOffered(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

// Whether a rename's flag is not offered: an older kernel or file system.
bool renameFlagNotOffered(int error) {
    return error == EINVAL || notOffered(error);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name below /proc by which an unnamed file is linked.
std::string procNameOf(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Whether /proc names the open file, as the link of an unnamed file needs:
// not where it is not mounted (a chroot, some containers).
bool namedInProc(int fd) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(procNameOf(fd).c_str(), &named) == 0 &&
           IdentityOf(opened) == IdentityOf(named);
}

// A new log's content in a file of this writer's own, not yet under the
// log's name: an unnamed one where the file system makes one and it can be
// linked, so that a writer that dies on its way leaves nothing; otherwise
// one named beside the log, whose name goes again with the object.
class FreshLogFile {
public:
    explicit FreshLogFile(const std::string& log)
        : m_fd(open(folderOf(log).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kLogFileMode)) {
        if (m_fd && namedInProc(m_fd.get()))
            return;
        m_name = log + ".XXXXXX";
        m_fd.reset(mkostemp(m_name.data(), O_CLOEXEC));
        if (!m_fd)
            m_name.clear();
    }
    ~FreshLogFile() {
        if (!m_name.empty()) {
            const int error = errno;
            unlink(m_name.c_str());
            errno = error;
        }
    }
    FreshLogFile(const FreshLogFile&) = delete;
    FreshLogFile& operator=(const FreshLogFile&) = delete;

    [[nodiscard]] bool opened() const { return static_cast<bool>(m_fd); }
    [[nodiscard]] bool write(std::string_view content) const {
        return platform::writeAll(m_fd.get(), content);
    }
    // Gives the file the name, which must be free; false, with errno set,
    // when it cannot.
    [[nodiscard]] bool linkAs(const std::string& name) const {
        if (!m_name.empty())
            return link(m_name.c_str(), name.c_str()) == 0;
        const std::string self = procNameOf(m_fd.get());
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

private:
    platform::UniqueFd m_fd;
    std::string m_name; // empty for an unnamed file
};

// Where the file system gives no hard link: the log made at the path, its
// content written in its first turn, which other writers wait for. A log
// whose content cannot be written is taken away again.
NewLog createInPlace(const std::string& path, std::string_view content) {
    OpenLog log;
    log.fd.reset(
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kLogFileMode));
    struct stat status {};
    if (!log.fd || fstat(log.fd.get(), &status) != 0)
        return errno == EEXIST ? NewLog::madeElsewhere : NewLog::notOpened;
    log.file = IdentityOf(status);
    (void)TakeLogTurn(log.fd.get(), log.file);
    if (platform::writeAll(log.fd.get(), content))
        return NewLog::made;
    const int error = errno;
    if (!replacedMeanwhile(path, log.file))
        unlink(path.c_str());
    errno = error;
    return NewLog::notWritten;
}

// The log kept aside goes back to its place, unless another writer's log is
// there by now.
void putBack(const std::string& previous, const std::string& path) {
    const int error = errno;
    if (renameat2(AT_FDCWD, previous.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0 &&
        renameFlagNotOffered(errno) && link(previous.c_str(), path.c_str()) == 0)
        unlink(previous.c_str());
    errno = error;
}

} // namespace

OpenLog OpenRegularLog(const std::string& path) {
    OpenLog log;
    log.fd.reset(open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!log.fd || fstat(log.fd.get(), &status) != 0) {
        // A link, a folder, a FIFO without a reader or a socket is refused by
        // the open already; what the path is tells why.
        const int error = errno;
        if (lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            log.notRegular = status.st_mode & S_IFMT;
        log.fd.reset();
        errno = error;
        return log;
    }
    if (!S_ISREG(status.st_mode)) {
        log.fd.reset();
        log.notRegular = status.st_mode & S_IFMT;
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
    const FreshLogFile fresh(path);
    if (!fresh.opened())
        return NewLog::notOpened;
    if (!fresh.write(content))
        return NewLog::notWritten;
    if (fresh.linkAs(path))
        return NewLog::made;
    if (errno == EEXIST)
        return NewLog::madeElsewhere;
    return notOffered(errno) ? createInPlace(path, content) : NewLog::notPlaced;
}

NewLog ReplaceLog(const std::string& path, std::string_view content) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return MakeNewLog(path, content);
    const FreshLogFile fresh(path);
    if (!fresh.opened())
        return NewLog::notOpened;
    if (!fresh.write(content))
        return NewLog::notWritten;
    const std::string previous = path + ".prev.txt";
    // The run before the last one gives way to the new log, which stands in
    // its place until the names are swapped.
    if (unlink(previous.c_str()) != 0 && errno != ENOENT)
        return NewLog::notPlaced;
    const bool linked = fresh.linkAs(previous);
    if (linked && renameat2(AT_FDCWD, previous.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0)
        return NewLog::made;
    const int error = errno;
    const bool notOfferedHere = linked ? renameFlagNotOffered(error) : notOffered(error);
    // Where the file system swaps no names or gives no hard link, the log
    // goes over ".prev.txt", and over the new one linked there, and the new
    // log is made in place: for that moment the path has no log.
    if (!notOfferedHere || rename(path.c_str(), previous.c_str()) != 0) {
        const int failure = notOfferedHere ? errno : error;
        if (linked)
            unlink(previous.c_str());
        errno = failure;
        return NewLog::notPlaced;
    }
    const NewLog placed = createInPlace(path, content);
    if (placed != NewLog::made && placed != NewLog::madeElsewhere)
        putBack(previous, path);
    return placed;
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
