#pragma once
// The journey program's connection to "Data.mdb". The sync program compacts
// the file into a new one and renames it over the old, so a connection kept
// open would go on reading and writing a file nobody else sees: before each
// rebuild and each change the connection follows the name to its file.

#include "platform/localdb/LocalDatabase.h"

#include <sys/types.h>

#include <string>

class JourneyDatabase {
public:
    [[nodiscard]] platform::localdb::DbStatus Open(const std::string& path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_open; }
    [[nodiscard]] const std::string& Path() const { return m_path; }

    // Reopens the file now under the name when it is another than the one held.
    [[nodiscard]] platform::localdb::DbStatus FollowReplacedFile();
    [[nodiscard]] const platform::localdb::LocalDatabase& Connection() const { return m_db; }

private:
    platform::localdb::LocalDatabase m_db;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_open = false;
};
