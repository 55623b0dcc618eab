/*
 * Reads, creates and prepares store files through POSIX calls, retrying interrupted reads and
 * writes and turning errno into Win32 codes.
 */
#include "platform/driverstore/StoreFiles.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/Folders.h"
#include "platform/fs/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::driverstore {
namespace {

// ENOTDIR also means the file is missing, where errorFromErrno would give ERROR_PATH_NOT_FOUND.
DWORD errorOfOpen(int err) {
    return err == ENOENT || err == ENOTDIR ? DWORD{ERROR_FILE_NOT_FOUND} : errorFromErrno(err);
}

} // namespace

DWORD readWholeFile(const std::string& path, std::string& bytes) {
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer; the type test below then
    // refuses it.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0)
        return errorOfOpen(errno);
    if (!S_ISREG(info.st_mode))
        return ERROR_FILE_NOT_FOUND;
    // Cleared just before reading, so earlier failures leave the caller's string alone; a failed
    // read leaves the part read so far.
    bytes.clear();
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errorFromErrno(errno);
        if (got == 0)
            return ERROR_SUCCESS;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

DWORD writeNewFile(const std::string& path, const std::string& bytes) {
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!fd)
        return errno == EEXIST ? DWORD{ERROR_FILE_EXISTS} : errorOfOpen(errno);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            // Saved before unlink can change errno. O_EXCL means this call made the file, so
            // removing the partial copy deletes nothing older.
            const DWORD error = errorFromErrno(errno);
            ::unlink(path.c_str());
            return error;
        }
        done += static_cast<std::size_t>(put);
    }
    return ERROR_SUCCESS;
}

DWORD makeStoreFolder(const std::string& path) {
    // Reset so that an old errno is not taken for a failure of makeFolders.
    errno = 0;
    if (makeFolders(path, 0755))
        return ERROR_SUCCESS;
    // No errno: a file stands where a folder should be.
    return errno != 0 ? errorFromErrno(errno) : DWORD{ERROR_PATH_NOT_FOUND};
}

} // namespace platform::driverstore
