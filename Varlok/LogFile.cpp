#include "Varlok/LogFile.h"

#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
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
    enum class Kind { unnamedWherePossible, named };

    explicit FreshLogFile(const std::string& log, Kind kind = Kind::unnamedWherePossible) {
        if (kind == Kind::unnamedWherePossible) {
            m_fd.reset(open(folderOf(log).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kLogFileMode));
            if (m_fd && namedInProc(m_fd.get()))
                return;
        }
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

    // Writes the content in; where it is not in, why: notOpened (no file
    // could be made) or notWritten, with errno set.
    [[nodiscard]] std::optional<NewLog> fill(std::string_view content) const {
        if (!m_fd)
            return NewLog::notOpened;
        if (!platform::writeAll(m_fd.get(), content))
            return NewLog::notWritten;
        return std::nullopt;
    }
    [[nodiscard]] bool named() const { return !m_name.empty(); }
    // Gives the file the name, which must be free, by a hard link; false,
    // with errno set, when it cannot.
    [[nodiscard]] bool linkAs(const std::string& name) const {
        if (named())
            return link(m_name.c_str(), name.c_str()) == 0;
        const std::string self = procNameOf(m_fd.get());
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    // Moves a named file to the name, which must be free; false, with errno
    // set, when it cannot.
    [[nodiscard]] bool renameAs(const std::string& name) {
        if (renameat2(AT_FDCWD, m_name.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0)
            return false;
        m_name.clear();
        return true;
    }

private:
    platform::UniqueFd m_fd;
    std::string m_name; // taken away again; empty for an unnamed file or one moved to the log's name
};

// Where the file system gives neither a hard link nor a rename that keeps a
// name it finds: the log made at the path, its content written in its first
// turn. Another writer that finds it before that turn writes ahead of the
// content. A log whose content cannot be written is taken away again.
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

// Moves a named file with the content to the log's name, which must be free.
NewLog renamedInPlace(const std::string& path, std::string_view content, FreshLogFile& named) {
    if (named.renameAs(path))
        return NewLog::made;
    if (errno == EEXIST)
        return NewLog::madeElsewhere;
    return renameFlagNotOffered(errno) ? createInPlace(path, content) : NewLog::notPlaced;
}

// Gives the fresh file with the content the log's name, which must be free:
// by a hard link or, where the file system gives none, by a rename that
// takes no name another writer gave meanwhile, so that the name never shows
// a log without its content.
NewLog placeAt(const std::string& path, std::string_view content, FreshLogFile& fresh) {
    if (fresh.linkAs(path))
        return NewLog::made;
    if (errno == EEXIST)
        return NewLog::madeElsewhere;
    if (!notOffered(errno))
        return NewLog::notPlaced;
    if (fresh.named())
        return renamedInPlace(path, content, fresh);
    // Only a named file can be renamed.
    FreshLogFile named(path, FreshLogFile::Kind::named);
    if (const std::optional<NewLog> failed = named.fill(content))
        return *failed;
    return renamedInPlace(path, content, named);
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
    FreshLogFile fresh(path);
    if (const std::optional<NewLog> failed = fresh.fill(content))
        return *failed;
    return placeAt(path, content, fresh);
}

NewLog ReplaceLog(const std::string& path, std::string_view content) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return MakeNewLog(path, content);
    const FreshLogFile fresh(path);
    if (const std::optional<NewLog> failed = fresh.fill(content))
        return *failed;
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
    // log is made at the path as a first start makes it (an unnamed file,
    // once linked, cannot be linked again): for that moment the path has no
    // log.
    if (!notOfferedHere || rename(path.c_str(), previous.c_str()) != 0) {
        const int failure = notOfferedHere ? errno : error;
        if (linked)
            unlink(previous.c_str());
        errno = failure;
        return NewLog::notPlaced;
    }
    const NewLog placed = MakeNewLog(path, content);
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
