/*
 * Looks for a registry key by opening its full path and then ever shorter ones, and makes a key
 * while telling whether it is new. CountKeyLevels gives the level count that OpenDeepestKey
 * expects for the same path.
 */
#include "Varlok/SettingsKeyPath.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>

using platform::ERROR_SUCCESS;

int CountKeyLevels(const std::string& keyPath) {
    return 1 + static_cast<int>(std::count(keyPath.begin(), keyPath.end(), '\\'));
}

KeyPathProbe OpenDeepestKey(CRegKey& key, HKEY root, const std::string& keyPath, int levels) {
    KeyPathProbe probe;
    if (key.Open(root, keyPath.c_str(), KEY_READ) == ERROR_SUCCESS) {
        probe.result = -1;
        probe.deepest = keyPath;
        return probe;
    }
    std::string path = keyPath;
    // With "A\B\C" and 3 levels, the first step tries "A\B" for a result of 2 and the second tries
    // "A" for 1. The root itself is not tried.
    for (int up = 1; up < levels; ++up) {
        const size_t last = path.rfind('\\');
        if (last == std::string::npos) {
            probe.outOfSync = true;
            return probe;
        }
        path.erase(last);
        if (key.Open(root, path.c_str(), KEY_READ) == ERROR_SUCCESS) {
            probe.result = levels - up;
            probe.deepest = path;
            return probe;
        }
    }
    return probe;
}

bool CreateNewKey(HKEY root, const std::string& keyPath) {
    CRegKey created;
    DWORD disposition = 0;
    const LONG rc = created.Create(root, keyPath.c_str(), nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                   nullptr, &disposition);
    // Create also succeeds on a key that already exists, so the disposition has to be checked as
    // well.
    return rc == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
}
