#include "Varlok/LogFile.h"

#include "Varlok/LogPrivateFile.h"
#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Why two names were not swapped: where the file system swaps none, that it
// does not.
int whyNotSwapped(int error) {
    return renameFlagNotOffered(error) ? ENOTSUP : error;
}

bool swapNames(const std::string& one, const std::string& other) {
    return renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
}

// Moves a file to a name that must be free.
bool keepingRename(const std::string& from, const std::string& to) {
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Copies what the file open as from holds, from where it is read, into the
// file open as to; false, with errno set, where it cannot.
bool copyContent(int from, int to) {
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t length = read(from, buffer.data(), buffer.size());
        if (length == 0)
            return true;
        if (length < 0 && errno != EINTR)
            return false;
        if (length > 0 && !platform::writeAll(to, buffer.data(), static_cast<std::size_t>(length)))
            return false;
    }
}

// A new log's content, or a copy of a log, in a file of this writer's own
// beside the log, not yet under a log's name. Its name goes again with the
// object, and with it whatever the name holds by then, unless it is kept;
// one that a writer killed on its way leaves is removed, or put back, by the
// next that makes a log (LogPrivateFile.h).
class FreshLogFile {
public:
    explicit FreshLogFile(const std::string& log) : m_fd(MakePrivateLogFile(log, m_name)) {}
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
    // The same with what the file open as source holds.
    [[nodiscard]] std::optional<NewLog> fillFrom(int source) const {
        if (!m_fd)
            return NewLog::notOpened;
        if (!copyContent(source, m_fd.get()))
            return NewLog::notWritten;
        return std::nullopt;
    }
    [[nodiscard]] bool opened() const { return static_cast<bool>(m_fd); }
    [[nodiscard]] const std::string& name() const { return m_name; }
    // Gives the file a name that tells which file it is, by a rename that
    // takes no name another writer gave; false, with errno set, where it cannot.
    [[nodiscard]] bool nameForItself() { return NamePrivateLogFileForItself(m_fd.get(), m_name); }
    // Moves the file to the name, which must be free, for good; false, with
    // errno set, when it cannot.
    [[nodiscard]] bool renameAs(const std::string& name) {
        if (!keepingRename(m_name, name))
            return false;
        m_name.clear();
        return true;
    }
    // Moves the file over the name, whatever the name holds.
    [[nodiscard]] bool renameOver(const std::string& name) {
        if (rename(m_name.c_str(), name.c_str()) != 0)
            return false;
        m_name.clear();
        return true;
    }
    // Leaves the file under its own name.
    void keep() { m_name.clear(); }

private:
    std::string m_name; // empty where nothing is left to take away
    platform::UniqueFd m_fd;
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

// Gives the fresh file with the content the log's name, which must be free,
// by a rename that takes no name another writer gave meanwhile or, where the
// file system renames so not, by a hard link, so that the name never shows a
// log without its content.
NewLog placeAt(const std::string& path, std::string_view content, FreshLogFile& fresh) {
    if (fresh.renameAs(path))
        return NewLog::made;
    if (errno == EEXIST)
        return NewLog::madeElsewhere;
    if (!renameFlagNotOffered(errno))
        return NewLog::notPlaced;
    if (link(fresh.name().c_str(), path.c_str()) == 0)
        return NewLog::made;
    if (errno == EEXIST)
        return NewLog::madeElsewhere;
    return notOffered(errno) ? createInPlace(path, content) : NewLog::notPlaced;
}

// An empty file at the free name, so that the fresh log takes the place of
// ".prev.txt" by a swap as it does where there is one; which file it is,
// or nothing, with errno set, where none could be made.
std::optional<LogFileIdentity> makeStandIn(const std::string& name) {
    const platform::UniqueFd made(
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kLogFileMode));
    struct stat status {};
    if (!made || fstat(made.get(), &status) != 0)
        return std::nullopt;
    return IdentityOf(status);
}

// Takes the stand-in away again where it is still at the name.
void removeStandIn(const std::string& name, const std::optional<LogFileIdentity>& standIn) {
    const int error = errno;
    struct stat status {};
    if (standIn && lstat(name.c_str(), &status) == 0 && IdentityOf(status) == *standIn)
        unlink(name.c_str());
    errno = error;
}

// Where names are swapped: the fresh log takes the place of ".prev.txt",
// whose run the fresh file's name holds from then on, and then swaps names
// with the log, so that each run keeps a name of its own until the new log
// stands. The fresh file names itself first: a writer killed between the
// swaps leaves the log in its place, and the run before under a name that
// the next start puts back as ".prev.txt". Nothing, with nothing changed,
// where the file system swaps no names.
std::optional<NewLog> swapIntoPlace(const std::string& path, const std::string& previous,
                                    std::string_view content) {
    FreshLogFile fresh(path);
    if (fresh.opened() && !fresh.nameForItself())
        return renameFlagNotOffered(errno) ? std::nullopt : std::optional(NewLog::notPlaced);
    if (const std::optional<NewLog> failed = fresh.fill(content))
        return *failed;
    std::optional<LogFileIdentity> standIn;
    struct stat status {};
    if (lstat(previous.c_str(), &status) != 0) {
        standIn = makeStandIn(previous);
        if (!standIn && errno != EEXIST)
            return NewLog::notPlaced;
    }
    if (!swapNames(fresh.name(), previous)) {
        const bool noSwaps = renameFlagNotOffered(errno);
        removeStandIn(previous, standIn);
        return noSwaps ? std::nullopt : std::optional(NewLog::notPlaced);
    }
    if (swapNames(previous, path))
        return NewLog::made;
    // The run before goes back over the fresh log, which holds no run. Where
    // it cannot, it stays under the fresh file's name, which the next start
    // puts back.
    const int error = whyNotSwapped(errno);
    if (fresh.renameOver(previous))
        removeStandIn(previous, standIn);
    else
        fresh.keep();
    errno = error;
    return NewLog::notPlaced;
}

// Where names are not swapped: the held log, in its turn, copied into a file
// of this writer's own that then takes the place of ".prev.txt", and then cut
// to nothing in place and begun with the content. Another writer's entries
// after that go into the new log, as they would after a swap.
NewLog copyAsideAndCut(OpenLog& held, const std::string& path, const std::string& previous,
                       std::string_view content) {
    const platform::UniqueFd source(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!source || fstat(source.get(), &status) != 0)
        return NewLog::notPlaced;
    if (IdentityOf(status) != held.file)
        return NewLog::madeElsewhere;
    FreshLogFile copy(path);
    if (const std::optional<NewLog> failed = copy.fillFrom(source.get()))
        return *failed;
    if (!copy.renameOver(previous))
        return NewLog::notPlaced;
    // What writers that waited past their patience added meanwhile follows
    // the copy before the log is cut.
    if (copy.fillFrom(source.get()))
        return NewLog::notWritten;
    if (ftruncate(held.fd.get(), 0) != 0)
        return NewLog::notWritten;
    const std::size_t written = platform::writeCounted(held.fd.get(), content.data(), content.size());
    held.size = static_cast<off_t>(written);
    return written == content.size() ? NewLog::made : NewLog::notWritten;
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
    RemovePrivateFilesOfEndedPrograms(path);
    FreshLogFile fresh(path);
    if (const std::optional<NewLog> failed = fresh.fill(content))
        return *failed;
    return placeAt(path, content, fresh);
}

NewLog ReplaceLog(OpenLog& held, const std::string& path, std::string_view content) {
    RemovePrivateFilesOfEndedPrograms(path);
    const std::string previous = PreviousLogPath(path);
    // A folder would be swapped as a file is, and then stay under a private name.
    struct stat status {};
    if (lstat(previous.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return NewLog::notPlaced;
    }
    if (const std::optional<NewLog> swapped = swapIntoPlace(path, previous, content))
        return *swapped;
    return copyAsideAndCut(held, path, previous, content);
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
