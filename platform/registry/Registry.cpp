/*
 * Carries out the registry calls on top of the handle table and the stores. A call resolves its
 * handle to a store, key id and access rights, checks the rights where it needs them, and passes
 * the work to the store by key id. Opening or creating a key registers a new handle that shares
 * its parent's store. WriteBatch keeps a store's lock from its constructor until commit or
 * destruction, so that a group of writes ends as one.
 */
#include "platform/registry/Registry.h"

#include "platform/errors/Win32Errors.h"
#include "platform/registry/KeyHandles.h"
#include "platform/registry/RegistryFolder.h"
#include "platform/registry/RegistryNames.h"

#include <cstring>

namespace platform::registry {
namespace {

// A null name means the default value, which the store is asked for under the empty name.
std::string_view valueName(const char* name) {
    return name ? name : "";
}

bool hasSubkeyPath(const char* path) {
    return !splitKeyPath(path).empty();
}

// Resolves the handle and checks that it was opened with the rights needed.
LONG keyWithRights(HKEY handle, REGSAM rights, KeyHandle& key) {
    if (LONG rc = resolveKey(handle, key); rc != ERROR_SUCCESS)
        return rc;
    // The handle must have all the bits asked for: KEY_QUERY_VALUE (1) fails against KEY_SET_VALUE
    // (2), since 1 & 2 is 0. Rights of 0 always pass.
    return (key.access & rights) == rights ? LONG{ERROR_SUCCESS} : LONG{ERROR_ACCESS_DENIED};
}

// A null data pointer asks for the size alone. A buffer that is too small gets no bytes: with a
// 5-byte value and *size 3, *size becomes 5 and the result is ERROR_MORE_DATA.
LONG copyData(std::span<const BYTE> bytes, BYTE* data, DWORD* size) {
    if (size == nullptr)
        return data == nullptr ? LONG{ERROR_SUCCESS} : LONG{ERROR_INVALID_PARAMETER};
    const auto needed = static_cast<DWORD>(bytes.size());
    if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr && needed > 0)
        std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG copyName(std::string_view name, char* buffer, DWORD* size) {
    if (buffer == nullptr || size == nullptr)
        return ERROR_INVALID_PARAMETER;
    // *size counts the terminating zero going in but not coming out: "abc" needs 4 and returns 3.
    // Unlike in copyData, a short buffer leaves *size unchanged.
    if (name.size() >= *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// The key a path names below an open key; what is missing is made when the
// key was opened with the right to make subkeys.
LONG findOrCreate(const KeyHandle& key, const KeyPath& names, KeyId& target, bool& created) {
    created = false;
    const LONG rc = key.store->findKey(key.id, names, target);
    // Only a missing key leads on to creation; one that exists needs no right to make subkeys.
    if (rc != ERROR_FILE_NOT_FOUND)
        return rc;
    if ((key.access & KEY_CREATE_SUB_KEY) == 0)
        return ERROR_ACCESS_DENIED;
    return key.store->createKey(key.id, names, target, created);
}

} // namespace

// The access asked for is recorded in the new handle and tested by later calls on it. *result is
// cleared first, so a failed lookup leaves the caller with null.
LONG openKey(HKEY parent, const char* path, REGSAM access, HKEY* result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyHandle key;
    if (LONG rc = resolveKey(parent, key); rc != ERROR_SUCCESS)
        return rc;
    KeyId target = 0;
    if (LONG rc = key.store->findKey(key.id, splitKeyPath(path), target); rc != ERROR_SUCCESS)
        return rc;
    *result = registerKey({key.store, target, access});
    return ERROR_SUCCESS;
}

LONG createKey(HKEY parent, const char* path, REGSAM access, HKEY* result, DWORD* disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyHandle key;
    if (LONG rc = resolveKey(parent, key); rc != ERROR_SUCCESS)
        return rc;
    KeyId target = 0;
    bool created = false;
    if (LONG rc = findOrCreate(key, splitKeyPath(path), target, created); rc != ERROR_SUCCESS)
        return rc;
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = registerKey({key.store, target, access});
    return ERROR_SUCCESS;
}

LONG closeKey(HKEY key) {
    return releaseKey(key);
}

LONG queryValue(HKEY handle, const char* name, DWORD* type, BYTE* data, DWORD* size) {
    KeyHandle key;
    if (LONG rc = keyWithRights(handle, KEY_QUERY_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    StoredValue value;
    if (LONG rc = key.store->readValue(key.id, valueName(name), value); rc != ERROR_SUCCESS)
        return rc;
    // Written before the data is copied, so the caller learns the type even with ERROR_MORE_DATA.
    if (type != nullptr)
        *type = value.type;
    return copyData(value.data, data, size);
}

LONG setValue(HKEY handle, const char* name, DWORD type, const BYTE* data, DWORD size) {
    if (data == nullptr && size > 0)
        return ERROR_INVALID_PARAMETER;
    KeyHandle key;
    if (LONG rc = keyWithRights(handle, KEY_SET_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    return key.store->writeValue(key.id, valueName(name), type, std::span<const BYTE>(data, size));
}

LONG deleteValue(HKEY handle, const char* name) {
    KeyHandle key;
    if (LONG rc = keyWithRights(handle, KEY_SET_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    return key.store->removeValue(key.id, valueName(name));
}

// Deleting needs no right on the parent key: the right belongs to the key deleted.
LONG deleteKey(HKEY handle, const char* path) {
    KeyHandle key;
    if (LONG rc = resolveKey(handle, key); rc != ERROR_SUCCESS)
        return rc;
    return key.store->deleteKey(key.id, splitKeyPath(path));
}

LONG deleteKeyTree(HKEY handle, const char* path) {
    KeyHandle key;
    if (LONG rc = resolveKey(handle, key); rc != ERROR_SUCCESS)
        return rc;
    return key.store->deleteKeyTree(key.id, splitKeyPath(path));
}

LONG enumKey(HKEY handle, DWORD index, char* name, DWORD* nameSize) {
    KeyHandle key;
    if (LONG rc = keyWithRights(handle, KEY_ENUMERATE_SUB_KEYS, key); rc != ERROR_SUCCESS)
        return rc;
    std::string found;
    if (LONG rc = key.store->subkeyAt(key.id, index, found); rc != ERROR_SUCCESS)
        return rc;
    return copyName(found, name, nameSize);
}

LONG enumValue(HKEY handle, DWORD index, char* name, DWORD* nameSize, DWORD* type, BYTE* data,
               DWORD* dataSize) {
    KeyHandle key;
    if (LONG rc = keyWithRights(handle, KEY_QUERY_VALUE, key); rc != ERROR_SUCCESS)
        return rc;
    std::string found;
    StoredValue value;
    if (LONG rc = key.store->valueAt(key.id, index, found, value); rc != ERROR_SUCCESS)
        return rc;
    // The name goes first: if its buffer is short, neither type nor data is written. If just the
    // data buffer is short, name and type are already filled in.
    if (LONG rc = copyName(found, name, nameSize); rc != ERROR_SUCCESS)
        return rc;
    if (type != nullptr)
        *type = value.type;
    return copyData(value.data, data, dataSize);
}

LONG queryDefaultValue(HKEY handle, const char* subkey, char* text, DWORD* size) {
    KeyHandle key;
    // The handle needs the right only when the value lies on its own key; with a subkey path it
    // serves as the starting point.
    const REGSAM rights = hasSubkeyPath(subkey) ? 0 : REGSAM{KEY_QUERY_VALUE};
    if (LONG rc = keyWithRights(handle, rights, key); rc != ERROR_SUCCESS)
        return rc;
    KeyId target = 0;
    if (LONG rc = key.store->findKey(key.id, splitKeyPath(subkey), target); rc != ERROR_SUCCESS)
        return rc;
    StoredValue value;
    // A key without a default value reads as an empty text, a single zero byte, so *size becomes
    // 1. A missing key is still an error, returned above.
    LONG rc = key.store->readValue(target, "", value);
    if (rc == ERROR_FILE_NOT_FOUND)
        value.data.assign(1, 0);
    else if (rc != ERROR_SUCCESS)
        return rc;
    return copyData(value.data, reinterpret_cast<BYTE*>(text), size);
}

LONG setDefaultValue(HKEY handle, const char* subkey, std::string_view text) {
    KeyHandle key;
    const REGSAM rights = hasSubkeyPath(subkey) ? 0 : REGSAM{KEY_SET_VALUE};
    if (LONG rc = keyWithRights(handle, rights, key); rc != ERROR_SUCCESS)
        return rc;
    KeyId target = 0;
    bool created = false;
    // A missing subkey is made on the way, provided that the handle has KEY_CREATE_SUB_KEY.
    if (LONG rc = findOrCreate(key, splitKeyPath(subkey), target, created); rc != ERROR_SUCCESS)
        return rc;
    std::vector<BYTE> data(text.begin(), text.end());
    data.push_back(0);
    return key.store->writeValue(target, "", REG_SZ, data);
}

void closeAllConnections() {
    closeAllStores();
}

std::string storeRefusalText() {
    return storeRefusal();
}

// Members are destroyed in reverse order, so the lock is released while the store is still held.
// The mutex is recursive, so the thread with the batch can lock it again.
struct WriteBatch::State {
    std::shared_ptr<RegistryStore> store;
    std::unique_lock<std::recursive_mutex> lock;
};

WriteBatch::WriteBatch(HKEY root) : m_status(ERROR_SUCCESS) {
    KeyHandle key;
    m_status = keyWithRights(root, KEY_SET_VALUE | KEY_CREATE_SUB_KEY, key);
    if (m_status != ERROR_SUCCESS)
        return;
    // The lock is taken before the batch begins. If beginBatch fails, state is dropped on return,
    // which releases the lock, and m_state stays null so that the destructor ends no batch.
    auto state = std::make_unique<State>(State{key.store, key.store->lock()});
    m_status = state->store->beginBatch();
    if (m_status == ERROR_SUCCESS)
        m_state = std::move(state);
}

WriteBatch::~WriteBatch() {
    if (m_state)
        (void)m_state->store->endBatch(false);
}

LONG WriteBatch::commit() {
    if (!m_state)
        return m_status == ERROR_SUCCESS ? LONG{ERROR_INVALID_HANDLE} : m_status;
    const LONG rc = m_state->store->endBatch(true);
    // Dropped even when the commit failed, so the destructor does not end the batch a second time.
    // Another commit then returns ERROR_INVALID_HANDLE.
    m_state.reset();
    return rc;
}

} // namespace platform::registry
