#include "Zorelo/shell/SyncInstance.h"

#include "platform/errors/Win32Errors.h"
#include "platform/sync/SyncFolder.h"

#include <sys/file.h>

namespace {

constexpr const char* kInstanceKind = "instance";
constexpr const char* kInstanceName = "TorvaSync";

SyncInstanceClaim refused() {
    return {std::nullopt, platform::lastError()};
}

// Opened close-on-exec, so the programs the sync program starts never hold it.
platform::UniqueFd openInstanceFile() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return {};
    return platform::openSyncObjectFile(*folder, kInstanceKind, kInstanceName);
}

} // namespace

SyncInstanceClaim acquireSyncInstance() {
    platform::UniqueFd file = openInstanceFile();
    if (!file)
        return refused();
    switch (platform::tryLockFile(file.get(), LOCK_EX)) {
    case platform::FileLockTry::Taken:
        return {SyncInstanceLock(std::move(file)), 0};
    case platform::FileLockTry::Busy:
        return {};
    case platform::FileLockTry::Failed:
        break;
    }
    return refused();
}

std::optional<bool> syncInstanceRuns() {
    const platform::UniqueFd file = openInstanceFile();
    if (!file)
        return std::nullopt;
    switch (platform::tryLockFile(file.get(), LOCK_SH)) {
    case platform::FileLockTry::Taken:
        return false;
    case platform::FileLockTry::Busy:
        return true;
    case platform::FileLockTry::Failed:
        break;
    }
    return std::nullopt;
}
