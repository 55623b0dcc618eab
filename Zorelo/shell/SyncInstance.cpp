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

} // namespace

SyncInstanceClaim acquireSyncInstance() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return refused();
    // Opened close-on-exec, so the programs the sync program starts never hold it.
    platform::UniqueFd file = platform::openSyncObjectFile(*folder, kInstanceKind, kInstanceName);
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
