#pragma once
// One sync program per user: the running one holds an exclusive lock on a
// file in the user's private folder of named objects. The kernel lets go of
// the lock when its process dies, so a crashed program never blocks the next.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"

#include <optional>

class SyncInstanceLock {
public:
    explicit SyncInstanceLock(platform::UniqueFd lockedFile) : m_lockedFile(std::move(lockedFile)) {}

private:
    platform::UniqueFd m_lockedFile;
};

struct SyncInstanceClaim {
    std::optional<SyncInstanceLock> lock;
    // Why there is no lock: 0 while another sync program holds it, else the
    // system's error for the folder or its file.
    DWORD error = 0;

    explicit operator bool() const { return lock.has_value(); }
};

[[nodiscard]] SyncInstanceClaim acquireSyncInstance();
// Whether a sync program holds its instance, asked with a shared lock that is
// let go at once; nothing, with the last error set, when it cannot be told.
[[nodiscard]] std::optional<bool> syncInstanceRuns();
