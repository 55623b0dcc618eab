/*
 * Opens a fixed-name file in the private folder, tries an exclusive lock on it and moves the open
 * descriptor into SyncInstanceLock, which holds it from then on.
 */
#include "Zorelo/SyncInstance.h"

#include "platform/sync/SyncFolder.h"

#include <sys/file.h>

namespace {

constexpr const char* kInstanceKind = "instance";
constexpr const char* kInstanceName = "TorvaSync";

} // namespace

std::optional<SyncInstanceLock> acquireSyncInstance() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return std::nullopt;
    // Opened close-on-exec, so the programs the sync program starts never hold it.
    platform::UniqueFd file = platform::openSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    // Any result but Taken, a failed attempt included, counts as not holding the lock.
    if (!file || platform::tryLockFile(file.get(), LOCK_EX) != platform::FileLockTry::Taken)
        return std::nullopt;
    return SyncInstanceLock(std::move(file));
}
