#pragma once
// The keys a process holds open, and the connection of each root behind them.

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"

#include <memory>

namespace platform::registry {

struct KeyHandle {
    std::shared_ptr<RegistryStore> store;
    KeyId id = RegistryStore::kRootKey;
    REGSAM access = 0;
};

// What a handle stands for, copied out so that a close on another thread
// cannot pull it away; a root's connection opens on its first use.
// ERROR_INVALID_HANDLE for anything that is neither a root nor open.
[[nodiscard]] LONG resolveKey(HKEY handle, KeyHandle& key);
[[nodiscard]] HKEY registerKey(KeyHandle key);
[[nodiscard]] LONG releaseKey(HKEY handle);
void closeAllStores();

} // namespace platform::registry
