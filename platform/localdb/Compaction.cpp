#include "platform/localdb/Compaction.h"

#include "platform/fs/PathPolicy.h"
#include "platform/localdb/LocalDatabase.h"
#include "platform/localdb/PrivateFiles.h"

#include <cerrno>
#include <cstdio>

namespace platform::localdb {
namespace {

// Removes the copy unless it has become the database.
class CopyCleanup {
public:
    explicit CopyCleanup(const std::string& path) : m_path(path) {}
    ~CopyCleanup() {
        if (!m_kept)
            (void)removeFileIfPresent(m_path);
    }
    CopyCleanup(const CopyCleanup&) = delete;
    CopyCleanup& operator=(const CopyCleanup&) = delete;

    void keep() { m_kept = true; }

private:
    const std::string& m_path;
    bool m_kept = false;
};

DbStatus writeCompactedCopy(const std::string& path, const std::string& copy,
                            std::chrono::milliseconds busyWait) {
    LocalDatabase db;
    if (DbStatus opened = LocalDatabase::open(path, Access::ReadOnly, busyWait, db); !opened.ok())
        return opened;
    PreparedStatement vacuum;
    if (DbStatus prepared = db.prepare("VACUUM INTO ?1", "compacting", vacuum); !prepared.ok())
        return prepared;
    StatementRun run(vacuum.get());
    return db.status(run.bind(1, std::string_view(copy)).step(), "compacting into " + copy);
}

} // namespace

std::string compactedCopyPath(const std::string& path) {
    return path + "NEW_DB.mdb";
}

DbStatus compactDatabase(const std::string& given, std::chrono::milliseconds busyWait) {
    // The copy is made beside the file the path leads to, and takes its
    // place; a link the user made to it stays.
    std::string path;
    if (DbStatus resolved = resolvePath(given, "compacting", path); !resolved.ok())
        return resolved;
    // Holding the write lock from the copy to the rename keeps another
    // program's write from landing in the file that the copy replaces.
    LocalDatabase guard;
    if (DbStatus opened = LocalDatabase::open(path, Access::ReadWrite, busyWait, guard); !opened.ok())
        return opened;
    WriteTransaction writersHeld(guard);
    if (DbStatus held = writersHeld.begin(); !held.ok())
        return held;

    const std::string copy = compactedCopyPath(path);
    if (DbStatus cleared = removeFileIfPresent(copy); !cleared.ok())
        return cleared;
    // Made here so that the copy is private before SQLite writes to it.
    if (DbStatus created = createPrivateFile(copy); !created.ok())
        return created;
    CopyCleanup cleanup(copy);
    if (DbStatus written = writeCompactedCopy(path, copy, busyWait); !written.ok())
        return written;
    // The copy is private even where the engine made it anew: one that
    // another compaction removed meanwhile comes back with the umask's mode.
    if (DbStatus sealed = sealPrivateFile(copy); !sealed.ok())
        return sealed;
    if (std::rename(copy.c_str(), path.c_str()) != 0)
        return systemFailure(errno, "renaming the compacted copy over", path);
    cleanup.keep();
    // The rename itself lasts only once the folder is on the disk.
    return syncToDisk(dirPath(path));
}

} // namespace platform::localdb
