/*
 * Lets one running instance claim a named lock file by holding an exclusive lock on it.
 */
#include "LODRUN/LodrunInstance.h"

#include "platform/sync/SyncFolder.h"

#include <sys/file.h>

namespace {

constexpr const char* kInstanceKind = "instance";
constexpr const char* kInstanceName = "TorvaIILodrun";

} // namespace

// Nothing is returned both when another holder has the lock and when the folder or file cannot be
// had; callers cannot tell these apart.
std::optional<LodrunInstanceLock> LodrunInstanceLock::Acquire() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return std::nullopt;
    platform::UniqueFd file = platform::openSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    if (!file || platform::tryLockFile(file.get(), LOCK_EX) != platform::FileLockTry::Taken)
        return std::nullopt;
    return LodrunInstanceLock(std::move(file));
}

// Unlocks but keeps the file open, so Retake can lock it again.
void LodrunInstanceLock::Release() {
    if (m_held)
        (void)platform::lockFile(m_file.get(), LOCK_UN);
    m_held = false;
}

bool LodrunInstanceLock::Retake() {
    if (!m_held)
        m_held = platform::tryLockFile(m_file.get(), LOCK_EX) == platform::FileLockTry::Taken;
    return m_held;
}
