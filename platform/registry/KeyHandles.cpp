/*
 * Maps a registry handle to the store, key id and access rights behind it. The two roots are
 * matched against a fixed table and get their store on first use; other handles are looked up in a
 * map that registerKey fills and releaseKey empties. One mutex guards both. resolveKey hands back
 * a copy with a shared pointer, so callers use the store after the mutex is released.
 */
#include "platform/registry/KeyHandles.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/registry/RegistryFolder.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace platform::registry {
namespace {

struct RootFile {
    HKEY root;
    const char* fileName;
};

constexpr size_t kRootCount = 2;

const std::array<RootFile, kRootCount> kRootFiles = {{
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE.db"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER.db"},
}};

struct OpenKeys {
    std::mutex mutex;
    // Indexed like kRootFiles: slot 0 belongs to HKEY_LOCAL_MACHINE, slot 1 to HKEY_CURRENT_USER.
    std::array<std::shared_ptr<RegistryStore>, kRootCount> stores;
    std::unordered_map<HKEY, std::unique_ptr<KeyHandle>> handles;
};

OpenKeys& openKeys() {
    static OpenKeys keys;
    return keys;
}

LONG openStore(const RootFile& root, std::shared_ptr<RegistryStore>& store) {
    std::string folder;
    if (LONG rc = registryFolder(folder); rc != ERROR_SUCCESS)
        return rc;
    return RegistryStore::open(joinPath(folder, root.fileName), store);
}

} // namespace

LONG resolveKey(HKEY handle, KeyHandle& key) {
    OpenKeys& keys = openKeys();
    const std::lock_guard guard(keys.mutex);
    const auto* root = std::find_if(kRootFiles.begin(), kRootFiles.end(),
                                    [handle](const RootFile& r) { return r.root == handle; });
    if (root != kRootFiles.end()) {
        // Told of the root asked for now only.
        setStoreRefusal({});
        // The mutex stays held during the open, so two threads that ask for a root at once cannot
        // both open it.
        auto& store = keys.stores[static_cast<size_t>(root - kRootFiles.begin())];
        if (!store)
            if (LONG rc = openStore(*root, store); rc != ERROR_SUCCESS)
                return rc;
        key = {store, RegistryStore::kRootKey, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    const auto found = keys.handles.find(handle);
    if (found == keys.handles.end())
        return ERROR_INVALID_HANDLE;
    key = *found->second;
    return ERROR_SUCCESS;
}

HKEY registerKey(KeyHandle key) {
    auto owned = std::make_unique<KeyHandle>(std::move(key));
    // The address serves as the handle and must be read before the move below empties owned. It is
    // unique among open handles because the map keeps the object alive until its release.
    HKEY handle = owned.get();
    OpenKeys& keys = openKeys();
    const std::lock_guard guard(keys.mutex);
    keys.handles.emplace(handle, std::move(owned));
    return handle;
}

LONG releaseKey(HKEY handle) {
    // Closing a root is accepted without effect; its store stays open for later callers.
    if (std::any_of(kRootFiles.begin(), kRootFiles.end(),
                    [handle](const RootFile& r) { return r.root == handle; }))
        return ERROR_SUCCESS;
    OpenKeys& keys = openKeys();
    const std::lock_guard guard(keys.mutex);
    return keys.handles.erase(handle) > 0 ? LONG{ERROR_SUCCESS} : LONG{ERROR_INVALID_HANDLE};
}

void closeAllStores() {
    std::array<std::shared_ptr<RegistryStore>, kRootCount> closing;
    {
        OpenKeys& keys = openKeys();
        const std::lock_guard guard(keys.mutex);
        // The swap leaves the slots null, so the next use of a root opens its store afresh.
        closing.swap(keys.stores);
    }
    // Outside the table's lock: a batch on another thread may hold a store
    // and need the table to finish.
    for (const auto& store : closing)
        if (store)
            store->close();
}

} // namespace platform::registry
