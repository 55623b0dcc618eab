#pragma once
// Where the local mileage database "Data.mdb" lives: "UserData/Data.mdb"
// under the installation root, two folders above the journey program named
// by a key's default value under HKEY_LOCAL_MACHINE.

#include <string>

struct UserMdbPath {
    bool found = false;
    std::string path;
    // What the caller shows in a message box; empty when nothing is shown.
    std::string messageBoxText;
    // Why, where the store gave a reason: what a box may show on its second line.
    std::string messageBoxCause;
    // Why the database named by a good key cannot be used; empty otherwise.
    std::string unusable;
    // The installation root the key names, when it is gone (a moved tree).
    std::string missingRoot;
};

// Logs every outcome. Only "/" separates folders: a backslash is a file-name
// character here, so a Windows-style value reports the bad path. A missing
// database is created private, with its tables, in a private "UserData"
// folder under a root that exists.
[[nodiscard]] UserMdbPath GetUserMDBPath(const char* keyPath);
