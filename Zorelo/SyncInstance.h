#pragma once
// One sync program per user: the running one holds an exclusive lock on a
// file in the user's private folder of named objects. The kernel lets go of
// the lock when its process dies, so a crashed program never blocks the next.

#include "platform/fs/UniqueFd.h"

#include <optional>

class SyncInstanceLock {
public:
    explicit SyncInstanceLock(platform::UniqueFd lockedFile) : m_lockedFile(std::move(lockedFile)) {}

private:
    platform::UniqueFd m_lockedFile;
};

// Nothing while another sync program runs, or when the folder cannot be had
// (the last error then tells why).
[[nodiscard]] std::optional<SyncInstanceLock> acquireSyncInstance();
