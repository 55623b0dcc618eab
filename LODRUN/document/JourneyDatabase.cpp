/*
 * Keeps a database connection together with the device and inode numbers of its file. Comparing
 * them with what the path names now shows whether the file was replaced, and FollowReplacedFile
 * then opens the path again.
 */
#include "LODRUN/document/JourneyDatabase.h"

#include <cerrno>
#include <sys/stat.h>

using namespace platform::localdb;

namespace {

DbStatus identify(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0 ? DbStatus{} : systemFailure(errno, "looking at", path);
}

} // namespace

DbStatus JourneyDatabase::Open(const std::string& path) {
    Close();
    struct stat info {};
    // Identified before opening: if the file is replaced in between, the older identity is
    // remembered and the next check reopens.
    if (DbStatus found = identify(path, info); !found.ok())
        return found;
    if (DbStatus opened = LocalDatabase::open(path, Access::ReadWrite, kDefaultBusyWait, m_db); !opened.ok())
        return opened;
    m_path = path;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_open = true;
    return {};
}

void JourneyDatabase::Close() {
    m_db.close();
    m_open = false;
}

DbStatus JourneyDatabase::FollowReplacedFile() {
    if (!m_open)
        return {platform::ERROR_INVALID_HANDLE, "the mileage database is closed"};
    struct stat info {};
    if (DbStatus found = identify(m_path, info); !found.ok())
        return found;
    if (info.st_dev == m_device && info.st_ino == m_inode)
        return {};
    // A copy is passed because Open assigns m_path while its parameter is still in use.
    return Open(std::string(m_path));
}

DbStatus JourneyDatabase::WriteToCurrentFile(const Write& write) {
    if (DbStatus followed = FollowReplacedFile(); !followed.ok())
        return followed;
    DbStatus written = write(m_db);
    // Only a failure on a replaced file is retried, so a write must be able to run twice.
    if (written.ok() || !Replaced())
        return written;
    if (DbStatus followed = FollowReplacedFile(); !followed.ok())
        return followed;
    return write(m_db);
}

bool JourneyDatabase::Replaced() const {
    struct stat info {};
    return m_open && ::stat(m_path.c_str(), &info) == 0 &&
           (info.st_dev != m_device || info.st_ino != m_inode);
}
