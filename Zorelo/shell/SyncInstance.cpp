#include "Zorelo/shell/SyncInstance.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/WriteAll.h"
#include "platform/process/ProcessEnd.h"
#include "platform/sync/SyncFolder.h"

#include <cerrno>
#include <charconv>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kInstanceKind = "instance";
constexpr const char* kInstanceName = "TorvaSync";
constexpr const char* kTurnName = "TorvaSyncInstance_Turn";
// A process id in decimal, as the file keeps it.
constexpr std::size_t kLongestProcessId = 16;
// Between two asks of a claim, which take nothing.
constexpr std::chrono::milliseconds kClaimAskPause{20};

SyncInstanceClaim refused() {
    return {std::nullopt, platform::lastError()};
}

SyncInstanceAnswer unknown() {
    return {.state = SyncInstanceState::Unknown, .error = platform::lastError()};
}

bool writeProcessId(int fd) {
    const std::string id = std::to_string(::getpid());
    if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 && platform::writeAll(fd, id))
        return true;
    platform::setLastErrorFromErrno();
    return false;
}

// 0 when the file names no process: empty, or cut short by a claimant that
// is writing it. Nothing, with the last error set, when it cannot be read.
std::optional<pid_t> readProcessId(int fd) {
    char text[kLongestProcessId];
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    if (length < 0) {
        platform::setLastErrorFromErrno();
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, failure] = std::from_chars(text, text + length, pid);
    return failure == std::errc() && end == text + length && pid > 0 ? pid : 0;
}

} // namespace

SyncInstanceTurn::SyncInstanceTurn(std::chrono::milliseconds wait) {
    m_lock = platform::NamedLock::open(kTurnName, &m_file);
    if (!m_lock) {
        m_error = platform::lastError();
        if (m_file.empty())
            m_file = platform::NamedLock::filePath(kTurnName);
    }
    (void)take(wait);
}

bool SyncInstanceTurn::take(std::chrono::milliseconds wait) {
    if (held() || !m_lock)
        return held();
    platform::NamedLockHold hold(*m_lock, static_cast<DWORD>(wait.count()));
    if (hold.held()) {
        m_hold.emplace(std::move(hold));
        return true;
    }
    m_error = platform::lastError();
    m_file = platform::NamedLock::filePath(kTurnName);
    return false;
}

std::string syncInstanceFilePath() {
    return platform::joinPath(platform::syncObjectFolderPath(),
                              platform::syncObjectFileName(kInstanceKind, kInstanceName));
}

// Opened close-on-exec, so the programs the sync program starts never hold it.
SyncInstanceClaim acquireSyncInstance() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return refused();
    platform::UniqueFd file = platform::openSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    if (!file)
        return refused();
    switch (platform::tryLockWholeFile(file.get())) {
    case platform::FileLockTry::Taken:
        if (!writeProcessId(file.get()))
            return refused();
        return {SyncInstanceLock(std::move(file)), 0};
    case platform::FileLockTry::Busy:
        return {};
    case platform::FileLockTry::Failed:
        break;
    }
    return refused();
}

SyncInstanceAnswer askSyncInstance() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return unknown();
    platform::UniqueFd file = platform::openExistingSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    if (!file)
        return platform::lastError() == platform::ERROR_FILE_NOT_FOUND ? SyncInstanceAnswer{} : unknown();
    const std::optional<bool> claimed = platform::wholeFileLockedElsewhere(file.get());
    if (!claimed)
        return unknown();
    if (!*claimed)
        return {};
    const std::optional<pid_t> pid = readProcessId(file.get());
    if (!pid)
        return unknown();
    platform::UniqueFd process;
    int openErrno = 0;
    if (*pid != 0) {
        process = platform::process::openProcess(*pid);
        openErrno = process ? 0 : errno;
    }
    // Still claimed once the process is held: the id named the claimant, not a newcomer that got it later.
    const std::optional<bool> stillClaimed = platform::wholeFileLockedElsewhere(file.get());
    if (!stillClaimed)
        return unknown();
    if (!*stillClaimed)
        return {};
    if (*pid == 0 || openErrno == ESRCH)
        return {.state = SyncInstanceState::Claiming};
    return {.state = SyncInstanceState::Runs,
            .claim = std::move(file),
            .pid = *pid,
            .process = std::move(process),
            .processErrno = openErrno};
}

namespace {

// Whether the held process ended, looking up to the pause for it; without one, after the pause.
bool processEndedWithin(const platform::UniqueFd& process, std::chrono::milliseconds pause) {
    if (process)
        return platform::process::waitForProcessEnd(process, pause);
    std::this_thread::sleep_for(pause);
    return false;
}

} // namespace

SyncInstanceEnd waitForSyncInstanceEnd(const SyncInstanceAnswer& running,
                                       std::chrono::steady_clock::time_point deadline) {
    // A claimant may not have written its id yet, and the id then named may be
    // a stranger's that got the id of the program before: the claim tells.
    bool processEnded = false;
    for (;;) {
        const std::optional<bool> claimed = platform::wholeFileLockedElsewhere(running.claim.get());
        if (!claimed)
            return SyncInstanceEnd::Unknown;
        const std::optional<pid_t> named = readProcessId(running.claim.get());
        if (!named)
            return SyncInstanceEnd::Unknown;
        if (!*claimed) {
            // Its claim goes before its process: the process held is waited for too.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (!running.process || processEnded || *named != running.pid ||
                platform::process::waitForProcessEnd(running.process, left))
                return SyncInstanceEnd::Ended;
            return SyncInstanceEnd::Runs;
        }
        if (*named != running.pid || processEnded)
            return SyncInstanceEnd::AskAgain;
        if (std::chrono::steady_clock::now() >= deadline)
            return SyncInstanceEnd::Runs;
        processEnded = processEndedWithin(running.process, kClaimAskPause);
    }
}
