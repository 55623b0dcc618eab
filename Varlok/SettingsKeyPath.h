#pragma once
// Finding how much of a settings key's path exists, and making the key.

#include "Varlok/CRegKey.h"

#include <string>

// 1 plus the number of backslashes in the path.
[[nodiscard]] int CountKeyLevels(const std::string& keyPath);

struct KeyPathProbe {
    // -1: the whole path opened; otherwise the levels of the deepest path
    // that opened, 0 when none did.
    int result = 0;
    // The path that opened.
    std::string deepest;
    // The path ran out of components before the levels did.
    bool outOfSync = false;
};

// Opens the path for reading, else the deepest of its parents that exists,
// walking up at most levels - 1 times; that key is left open in key.
[[nodiscard]] KeyPathProbe OpenDeepestKey(CRegKey& key, HKEY root, const std::string& keyPath, int levels);

// Makes the key; true only when it did not exist before.
[[nodiscard]] bool CreateNewKey(HKEY root, const std::string& keyPath);
