/*
 * Takes, drops and retakes an exclusive file lock that marks the running program. Release unlocks
 * but keeps the file open, so Retake can try the same descriptor again without looking up the
 * folder.
 */
#include "LODRUN/windows/LodrunInstance.h"

#include "platform/errors/Win32Errors.h"
#include "platform/sync/SyncFolder.h"

#include <sys/file.h>

namespace {

constexpr const char* kInstanceKind = "instance";
constexpr const char* kInstanceName = "TorvaIILodrun";

} // namespace

std::optional<LodrunInstanceLock> LodrunInstanceLock::Acquire(std::string* failure) {
    // Reads the last platform error when called, so it has to follow the failed call before
    // anything else can replace that error.
    const auto fail = [failure](const std::string& what) {
        if (failure) {
            *failure = what + ": " + platform::errorLine(platform::lastError(), "unknown error");
        }
        return std::nullopt;
    };
    std::string folderRefusal;
    const std::optional<std::string> folder = platform::syncObjectFolder(&folderRefusal);
    if (!folder) {
        if (failure)
            *failure = platform::syncObjectFolderPath() + ": " + folderRefusal;
        return std::nullopt;
    }
    platform::UniqueFd file = platform::openSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    if (!file)
        return fail("the lock file in " + *folder + " cannot be opened");
    switch (platform::tryLockFile(file.get(), LOCK_EX)) {
    case platform::FileLockTry::Taken:
        return LodrunInstanceLock(std::move(file));
    // Leaves failure untouched, which lets a caller that passed an empty string tell a second
    // program from a lock that could not be tried.
    case platform::FileLockTry::Busy:
        return std::nullopt;
    case platform::FileLockTry::Failed:
        break;
    }
    return fail("the lock file in " + *folder + " cannot be locked");
}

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
