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

SyncInstanceTurn::SyncInstanceTurn(std::chrono::milliseconds wait)
    : m_lock(platform::NamedLock::open(kTurnName)) {
    if (!m_lock)
        m_error = platform::lastError();
    (void)take(wait);
}

bool SyncInstanceTurn::take(std::chrono::milliseconds wait) {
    if (held() || !m_lock)
        return held();
    platform::NamedLockHold hold(*m_lock, static_cast<DWORD>(wait.count()));
    if (hold.held())
        m_hold.emplace(std::move(hold));
    else
        m_error =
            hold.result() == platform::WAIT_TIMEOUT ? DWORD{platform::WAIT_TIMEOUT} : platform::lastError();
    return held();
}

std::string syncInstanceFilePath() {
    return platform::joinPath(platform::syncObjectFolderPath(),
                              platform::syncObjectFileName(kInstanceKind, kInstanceName));
}

std::string syncInstanceTurnFilePath() {
    return platform::NamedLock::filePath(kTurnName);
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
        openErrno = errno;
    }
    // Still claimed once the process is held: the id named the claimant, not a newcomer that got it later.
    const std::optional<bool> stillClaimed = platform::wholeFileLockedElsewhere(file.get());
    if (!stillClaimed)
        return unknown();
    if (!*stillClaimed)
        return {};
    if (*pid == 0 || (!process && openErrno == ESRCH))
        return {.state = SyncInstanceState::Claiming};
    if (!process)
        return {.state = SyncInstanceState::Runs, .claim = std::move(file), .processErrno = openErrno};
    return {.state = SyncInstanceState::Runs, .process = std::move(process)};
}

SyncInstanceEnd waitForSyncInstanceEnd(const SyncInstanceAnswer& running, std::chrono::milliseconds timeout) {
    if (running.process)
        return platform::process::waitForProcessEnd(running.process, timeout) ? SyncInstanceEnd::Ended
                                                                              : SyncInstanceEnd::Runs;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::optional<bool> claimed = platform::wholeFileLockedElsewhere(running.claim.get());
        if (!claimed)
            return SyncInstanceEnd::Unknown;
        if (!*claimed)
            return SyncInstanceEnd::Ended;
        if (std::chrono::steady_clock::now() >= deadline)
            return SyncInstanceEnd::Runs;
        std::this_thread::sleep_for(kClaimAskPause);
    }
}
