#include "Varlok/LogFileLock.h"

#include <cerrno>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kRetryPause{10};

// The file whose lock a writer last found held past the wait. The lock
// belongs to the file, so a log started anew under the same name is waited
// for again.
std::mutex g_stuckFileLock;
std::optional<LogFileIdentity> g_stuckFile;

bool isStuck(const LogFileIdentity& file) {
    std::lock_guard hold(g_stuckFileLock);
    return g_stuckFile == file;
}

void rememberStuck(const LogFileIdentity& file, bool stuck) {
    std::lock_guard hold(g_stuckFileLock);
    if (stuck)
        g_stuckFile = file;
    else if (g_stuckFile == file)
        g_stuckFile.reset();
}

LogTurn tryLock(int fd) {
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LogTurn::taken;
        if (errno == EWOULDBLOCK)
            return LogTurn::heldElsewhere;
        if (errno != EINTR)
            return LogTurn::failed;
    }
}

} // namespace

LogTurn TakeLogTurn(int fd, const LogFileIdentity& file) {
    const bool stuck = isStuck(file);
    const auto deadline = std::chrono::steady_clock::now() + kLogLockPatience;
    LogTurn turn = tryLock(fd);
    while (turn == LogTurn::heldElsewhere && !stuck && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kRetryPause);
        turn = tryLock(fd);
    }
    if (turn != LogTurn::failed)
        rememberStuck(file, turn == LogTurn::heldElsewhere);
    return turn;
}
