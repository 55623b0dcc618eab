#include "Varlok/LogFile.h"

#include "Varlok/LogPrivateFile.h"
#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <cstdio>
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

// Why two names were not swapped: where the file system swaps none, that it
// does not.
int whyNotSwapped(int error) {
    return renameFlagNotOffered(error) ? ENOTSUP : error;
}

bool swapNames(const std::string& one, const std::string& other) {
    return renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
}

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
                                    std::string_view content, const std::function<void()>& endHeld) {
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
    endHeld();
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
        if (replacedMeanwhile(path, log.file))
            continue;
        struct stat status {};
        if (fstat(log.fd.get(), &status) != 0)
            return {};
        log.size = status.st_size;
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

std::optional<NewLog> SwapInNewLog(const std::string& path, std::string_view content,
                                   const std::function<void()>& endHeld) {
    RemovePrivateFilesOfEndedPrograms(path);
    const std::string previous = PreviousLogPath(path);
    // A folder would be swapped as a file is, and then stay under a private name.
    struct stat status {};
    if (lstat(previous.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return NewLog::notPlaced;
    }
    return swapIntoPlace(path, previous, content, endHeld);
}

struct LogCopyAside::Copy {
    // Which file stands at a name, and when it last changed, as a rename
    // over the name changes it.
    struct NamedFile {
        LogFileIdentity file;
        timespec changed{};
        bool operator==(const NamedFile& other) const {
            return file == other.file && changed.tv_sec == other.changed.tv_sec &&
                   changed.tv_nsec == other.changed.tv_nsec;
        }
    };
    // Nothing where no file does.
    static std::optional<NamedFile> fileNamed(const std::string& name) {
        struct stat status {};
        if (lstat(name.c_str(), &status) != 0)
            return std::nullopt;
        return NamedFile{IdentityOf(status), status.st_ctim};
    }

    explicit Copy(const std::string& path) : previous(PreviousLogPath(path)), copy(path) {}

    std::string previous;
    // Each start anew puts another file at ".prev.txt", in its turn.
    std::optional<NamedFile> previousBefore = fileNamed(previous);
    FreshLogFile copy;
    platform::UniqueFd source; // read as far as it is copied
    LogFileIdentity file;
    off_t sizeInTheTurn = 0;
    off_t copied = 0;
    std::optional<NewLog> failed;
    int error = 0;
};

LogCopyAside::LogCopyAside(const std::string& path, const OpenLog& held)
    : m_copy(std::make_unique<Copy>(path)) {
    Copy& c = *m_copy;
    c.file = held.file;
    c.sizeInTheTurn = held.size;
    c.source.reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!c.source || fstat(c.source.get(), &status) != 0)
        c.failed = NewLog::notPlaced;
    else if (IdentityOf(status) != held.file)
        c.failed = NewLog::madeElsewhere;
    c.error = errno;
}

void LogCopyAside::copyBulk() {
    Copy& c = *m_copy;
    if (c.failed)
        return;
    // What writers add meanwhile is left to the copy in the turn, so that
    // writers faster than the copy do not keep it going.
    c.failed = c.copy.fillFrom(c.source.get(), c.sizeInTheTurn);
    c.error = errno;
    const off_t at = lseek(c.source.get(), 0, SEEK_CUR);
    c.copied = at < 0 ? 0 : at;
}

LogCopyAside::~LogCopyAside() = default;

std::optional<NewLog> LogCopyAside::failed() const {
    if (m_copy->failed)
        errno = m_copy->error;
    return m_copy->failed;
}

bool LogCopyAside::startedAnewSince(const OpenLog& held) const {
    // A log cut in place is the same file, smaller than what was copied,
    // and another file stands at ".prev.txt".
    return held.file != m_copy->file || held.size < m_copy->copied ||
           Copy::fileNamed(m_copy->previous) != m_copy->previousBefore;
}

NewLog LogCopyAside::putAsideAndCut(OpenLog& held, std::string_view content) {
    Copy& c = *m_copy;
    if (const std::optional<NewLog> failed = c.copy.fillFrom(c.source.get()))
        return *failed;
    if (!c.copy.renameOver(c.previous))
        return NewLog::notPlaced;
    // What writers that waited past their patience added meanwhile follows
    // the copy before the log is cut.
    if (c.copy.fillFrom(c.source.get()))
        return NewLog::notWritten;
    if (ftruncate(held.fd.get(), 0) != 0)
        return NewLog::notWritten;
    const std::size_t written = platform::writeCounted(held.fd.get(), content.data(), content.size());
    held.size = static_cast<off_t>(written);
    return written == content.size() ? NewLog::made : NewLog::notWritten;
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
