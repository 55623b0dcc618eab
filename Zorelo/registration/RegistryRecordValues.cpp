/*
 * Reads and writes one registry value whole, through a key opened for that call, with a local
 * vector between the caller's bytes and the registry.
 */
#include "Zorelo/registration/RegistryRecordValues.h"

#include "Varlok/CRegKey.h"

#include <algorithm>
#include <vector>

namespace {

[[nodiscard]] bool openKey(CRegKey& key, HKEY root, const char* keyPath) {
    return key.Create(root, keyPath, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, nullptr) == 0;
}

} // namespace

bool ReadRecordValue(HKEY root, const char* keyPath, const std::string& name, std::span<BYTE> buffer) {
    CRegKey key;
    if (!openKey(key, root, keyPath))
        return false;
    // Read aside first, so that a failed query leaves the caller's buffer untouched.
    std::vector<BYTE> stored(buffer.size());
    DWORD size = static_cast<DWORD>(stored.size());
    if (key.QueryValue(stored.data(), name.c_str(), &size) != 0)
        return false;
    // A shorter value covers only the start: 100 stored bytes leave bytes 100 to 719 of a 720-byte
    // buffer as they were.
    std::copy_n(stored.begin(), std::min<std::size_t>(size, buffer.size()), buffer.begin());
    return true;
}

bool WriteRecordValue(HKEY root, const char* keyPath, const std::string& name, std::span<const BYTE> bytes) {
    CRegKey key;
    if (!openKey(key, root, keyPath))
        return false;
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    return key.SetValue(copy.data(), static_cast<DWORD>(copy.size()), name.c_str()) == 0;
}
