#include "Zorelo/shell/SyncInstance.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/WriteAll.h"
#include "platform/process/ProcessEnd.h"
#include "platform/sync/SyncFolder.h"

#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace {

constexpr const char* kInstanceKind = "instance";
constexpr const char* kInstanceName = "TorvaSync";
constexpr const char* kTurnName = "TorvaSyncInstance_Turn";
// A process id in decimal, as the file keeps it.
constexpr std::size_t kLongestProcessId = 16;

SyncInstanceClaim refused() {
    return {std::nullopt, platform::lastError()};
}

SyncInstanceAnswer unknown() {
    return {SyncInstanceState::Unknown, {}, platform::lastError()};
}

bool writeProcessId(int fd) {
    const std::string id = std::to_string(::getpid());
    if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 && platform::writeAll(fd, id))
        return true;
    platform::setLastErrorFromErrno();
    return false;
}

std::optional<pid_t> readProcessId(int fd) {
    char text[kLongestProcessId];
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    pid_t pid = 0;
    if (length <= 0 || std::from_chars(text, text + length, pid).ptr != text + length || pid <= 0) {
        platform::setLastError(platform::ERROR_INVALID_DATA);
        return std::nullopt;
    }
    return pid;
}

} // namespace

SyncInstanceTurn::SyncInstanceTurn(std::chrono::milliseconds wait)
    : m_lock(platform::NamedLock::open(kTurnName)) {
    if (m_lock)
        m_hold.emplace(*m_lock, static_cast<DWORD>(wait.count()));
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
    const platform::UniqueFd file =
        platform::openExistingSyncObjectFile(*folder, kInstanceKind, kInstanceName);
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
    platform::UniqueFd process = platform::process::openProcess(*pid);
    const int openError = errno;
    // Still claimed once the process is held: the id named the claimant, not a newcomer that got it later.
    const std::optional<bool> stillClaimed = platform::wholeFileLockedElsewhere(file.get());
    if (!stillClaimed)
        return unknown();
    if (!*stillClaimed)
        return {};
    if (!process) {
        platform::setLastError(platform::errorFromErrno(openError));
        return unknown();
    }
    return {SyncInstanceState::Runs, std::move(process), 0};
}
