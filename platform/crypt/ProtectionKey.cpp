/*
 * Finds, makes and reads the file with the user's key. loadProtectionKey opens it, calls
 * makeKeyFile only when it does not exist, and opens it again. Either way checkKeyFile must accept
 * the descriptor before readAll fills the key. Each failure leaves its cause in the last error.
 */
#include "platform/crypt/ProtectionKey.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "platform/fs/WriteAll.h"
#include "platform/registry/RegistryFolder.h"
#include "platform/text/StringFormat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::crypt {
namespace {

constexpr const char* kKeyFileName = "protection.key";
constexpr mode_t kKeyFileMode = 0600;

bool failWith(DWORD code) {
    setLastError(code);
    return false;
}

bool readAll(int fd, unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    // read may hand over fewer bytes than asked, so it repeats until the key is full; a file that
    // ends early is a failure.
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A fresh key is written whole under a name of its own and then linked into
// place: link never replaces a file, so of two processes making the key at
// once one wins and the other reads the winner's key.
bool makeKeyFile(const std::string& path) {
    const std::string scratch = formatString("%s.%d.new", path.c_str(), static_cast<int>(::getpid()));
    // O_EXCL fails rather than write into a file that already has this name.
    UniqueFd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kKeyFileMode));
    if (!fd)
        return failWith(setLastErrorFromErrno());
    ProtectionKey fresh;
    crypto_secretbox_keygen(fresh.data());
    // Synced before the link, so the final name does not appear until the whole key is on disk.
    const bool written = writeAll(fd.get(), fresh.data(), fresh.size()) && ::fsync(fd.get()) == 0;
    // Saved at once, because closing and unlinking can change errno before the cause is reported.
    const int writeError = errno;
    fd.reset();
    // EEXIST counts as success: another process linked its key first, and this fresh one is
    // dropped.
    const bool linked = written && (::link(scratch.c_str(), path.c_str()) == 0 || errno == EEXIST);
    const int linkError = errno;
    ::unlink(scratch.c_str());
    if (!linked)
        return failWith(errorFromErrno(written ? linkError : writeError));
    return true;
}

// Anything but a private regular file of the user's, of the key's size, is refused.
bool checkKeyFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failWith(setLastErrorFromErrno());
    // The mask covers the group and other bits: 0600 gives 0 and passes, 0640 leaves 040 and is
    // refused.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return failWith(ERROR_ACCESS_DENIED);
    // readAll would not notice a file that is too long, so the exact size is checked here.
    if (info.st_size != static_cast<off_t>(ProtectionKey::size()))
        return failWith(ERROR_INVALID_DATA);
    return true;
}

} // namespace

std::optional<std::string> protectionKeyPath() {
    std::string folder;
    if (const LONG rc = registry::registryFolder(folder); rc != ERROR_SUCCESS) {
        setLastError(static_cast<DWORD>(rc));
        return std::nullopt;
    }
    return joinPath(folder, kKeyFileName);
}

bool loadProtectionKey(ProtectionKey& key) {
    const auto path = protectionKeyPath();
    if (!path)
        return false;
    UniqueFd fd(::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // Only a missing file leads to a new key. Any other failure is reported, since a new key could
    // not open blocks sealed with the old one.
    if (!fd && errno == ENOENT) {
        if (!makeKeyFile(*path))
            return false;
        // Read back from the path because the key there may be another process's.
        fd.reset(::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!fd)
        return failWith(setLastErrorFromErrno());
    // Checking the open descriptor rather than the path means that the file checked is the file
    // read.
    if (!checkKeyFile(fd.get()))
        return false;
    if (!readAll(fd.get(), key.data(), key.size()))
        return failWith(ERROR_INVALID_DATA);
    return true;
}

} // namespace platform::crypt
