#pragma once
// A writer's turn at a log file. Writers, in this process or another, take
// the file's flock for one entry each. A holder that never lets go (a stopped
// or hung program) must not stop a program's logging, nor keep its log
// mutex long enough to freeze its windows: a writer waits for its turn a
// bounded time and then writes all the same. An entry is one write of the
// whole text to a file opened with O_APPEND, which no other writer's write
// splits, so an entry written without its turn still stays whole.

#include <chrono>
#include <sys/stat.h>

// How long a writer waits for another holder to let go of the lock.
inline constexpr std::chrono::milliseconds kLogLockPatience{1000};

enum class LogTurn {
    taken,         // the lock is held for this entry
    heldElsewhere, // another holder kept it past the wait: write without it
    failed,        // flock failed; errno says why
};

// Which file a log is, whatever its name now.
struct LogFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const LogFileIdentity&) const = default;
};

[[nodiscard]] inline LogFileIdentity IdentityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

// Takes the lock of the log open as fd, the file given. Once a wait for a
// file ran out, writers to it only try the lock, without waiting, until they
// find it free again: a holder that is stuck costs the process one wait, not
// one per entry.
[[nodiscard]] LogTurn TakeLogTurn(int fd, const LogFileIdentity& file);
