/*
 * Reads a whole string table file into memory and passes the text to parseStringTable, whose
 * result it returns unchanged. A system call that fails gives a result without a table, holding
 * the Win32 number and the system's message.
 */
#include "platform/errors/Win32Errors.h"
#include "platform/fs/UniqueFd.h"
#include "platform/strings/StringTable.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace platform {
namespace {

StringTableResult failure(DWORD error, std::string reason) {
    return {std::nullopt, error, std::move(reason)};
}

StringTableResult failureFromErrno() {
    // Copied first, because the calls below may overwrite errno.
    const int err = errno;
    return failure(errorFromErrno(err), std::generic_category().message(err));
}

} // namespace

StringTableResult loadStringTable(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return failureFromErrno();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failureFromErrno();
    // A folder is refused with the number Windows gives for it.
    if (!S_ISREG(info.st_mode))
        return failure(ERROR_ACCESS_DENIED, "not a regular file");
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    // One read may deliver less than asked, so reading goes on at the offset reached. An empty
    // file skips the loop and is parsed as empty text.
    while (done < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failureFromErrno();
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // If the file shrank after fstat, this cuts off the zero bytes that were never filled.
    text.resize(done);
    return parseStringTable(text, path);
}

} // namespace platform
