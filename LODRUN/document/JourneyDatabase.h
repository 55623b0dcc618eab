#pragma once
// The journey program's connection to "Data.mdb". The sync program compacts
// the file into a new one and renames it over the old, so a connection kept
// open would go on reading and writing a file nobody else sees: before each
// rebuild and each change the connection follows the name to its file.

#include "platform/localdb/LocalDatabase.h"

#include <sys/types.h>

#include <functional>
#include <string>

class JourneyDatabase {
public:
    [[nodiscard]] platform::localdb::DbStatus Open(const std::string& path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return m_open; }
    [[nodiscard]] const std::string& Path() const { return m_path; }

    // Reopens the file now under the name when it is another than the one held.
    [[nodiscard]] platform::localdb::DbStatus FollowReplacedFile();
    using Write = std::function<platform::localdb::DbStatus(const platform::localdb::LocalDatabase&)>;
    // Runs a write on the file now under the name. A write that waited out a
    // compaction finds the file it held renamed over and is refused: it then
    // follows the new file and runs once more.
    [[nodiscard]] platform::localdb::DbStatus WriteToCurrentFile(const Write& write);
    [[nodiscard]] const platform::localdb::LocalDatabase& Connection() const { return m_db; }

private:
    [[nodiscard]] bool Replaced() const;

    platform::localdb::LocalDatabase m_db;
    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_open = false;
};
