/*
 * Translates errors in two steps, each a linear search of a constant table: errno to Win32 code,
 * then code to message text. A caller that wants the code remembered uses setLastErrorFromErrno,
 * which stores it for the calling thread. Text for display is built in layers: errorText adds the
 * line break, errorLine strips it again and supplies a fallback, and errnoLine joins both tables.
 * The tables are constant and the last error is per thread, so no locking is needed.
 */
#include "platform/errors/Win32Errors.h"

#include "platform/errors/NotARegularFile.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <sys/stat.h>

namespace platform {
namespace {

// Several errno values may share one code, so the table cannot be read backwards.
struct ErrnoMapping {
    int err;
    DWORD code;
};

// The first row with a matching err wins, so a second row for the same value has no effect; mind
// aliases, as EWOULDBLOCK equals EAGAIN on Linux. The row for 0 makes errno 0 a success and not
// the ERROR_GEN_FAILURE that unlisted values get. EEXIST gives ERROR_ALREADY_EXISTS (183), so
// writeNewFile tests for it itself to report ERROR_FILE_EXISTS (80). A code added here needs a row
// in kErrorMessages too, or errnoLine shows a bare number.
constexpr ErrnoMapping kErrnoMappings[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EIO, ERROR_GEN_FAILURE},
    {EBUSY, ERROR_BUSY},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EWOULDBLOCK, ERROR_SHARING_VIOLATION},
    {EDEADLK, ERROR_LOCK_VIOLATION},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {ENOSYS, ERROR_NOT_SUPPORTED},
    // A process that is gone: its id names none (any more).
    {ESRCH, ERROR_PROCESS_ABORTED},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENOSPC, ERROR_DISK_FULL},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNRESET, WSAECONNRESET},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ECONNABORTED, WSAECONNABORTED},
    {ENOTCONN, WSAENOTCONN},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
    {EADDRINUSE, WSAEADDRINUSE},
    {EINTR, WSAEINTR},
    {ENXIO, ERROR_DEVICE_NOT_CONNECTED},
    {ENODEV, ERROR_DEVICE_NOT_CONNECTED},
    {ECANCELED, ERROR_OPERATION_ABORTED},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
};

// The text is a string literal kept without its line break; errorText appends that.
struct ErrorMessage {
    DWORD code;
    const char* text;
};

// Names that share a number share a text: STILL_ACTIVE is 259 like ERROR_NO_MORE_ITEMS, so it
// reads "No more data is available." ERROR_STRING_TOO_LONG has no row, so errorText gives nothing
// for it.
constexpr ErrorMessage kErrorMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_BAD_ENVIRONMENT, "The environment is incorrect."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_BAD_LENGTH, "The program issued a command but the command length is incorrect."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_BAD_NETPATH, "The network path was not found."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_MORE_DATA, "More data is available."},
    {WAIT_TIMEOUT, "The wait operation timed out."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_OPERATION_ABORTED, "The I/O operation has been aborted because of either a thread exit or an "
                              "application request."},
    {ERROR_IO_PENDING, "Overlapped I/O operation is in progress."},
    {ERROR_PROCESS_ABORTED, "The process terminated unexpectedly."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_BADKEY, "The configuration registry key is invalid."},
    {ERROR_CANTOPEN, "The configuration registry key could not be opened."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected."},
    {ERROR_PRIVILEGE_NOT_HELD, "A required privilege is not held by the client."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
    {ERROR_NOT_FOUND, "Element not found."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_OBJECT_NOT_FOUND, "The object identifier does not represent a valid object."},
    {WSAEINTR, "A blocking operation was interrupted."},
    {WSAEWOULDBLOCK, "A non-blocking socket operation could not be completed immediately."},
    {WSAEADDRINUSE, "Only one usage of each socket address (protocol/network address/port) is normally "
                    "permitted."},
    {WSAENETDOWN, "A socket operation encountered a dead network."},
    {WSAENETUNREACH, "A socket operation was attempted to an unreachable network."},
    {WSAECONNABORTED, "An established connection was aborted by the software in your host machine."},
    {WSAECONNRESET, "An existing connection was forcibly closed by the remote host."},
    {WSAENOTCONN, "A request to send or receive data was disallowed because the socket is not connected."},
    {WSAETIMEDOUT, "A connection attempt failed because the connected party did not properly respond after "
                   "a period of time."},
    {WSAECONNREFUSED, "No connection could be made because the target machine actively refused it."},
    {WSAEHOSTUNREACH, "A socket operation was attempted to an unreachable host."},
};

// Each thread starts at ERROR_SUCCESS and sees just its own value, which stays until that thread
// sets another; reading does not clear it.
thread_local DWORD t_lastError = ERROR_SUCCESS;

} // namespace

DWORD errorFromErrno(int err) {
    // The end of the table is the not-found mark, so it is tested before the row is read. EXDEV,
    // for one, has no row and becomes ERROR_GEN_FAILURE, the same code as EIO.
    const auto* found = std::find_if(std::begin(kErrnoMappings), std::end(kErrnoMappings),
                                     [err](const ErrnoMapping& m) { return m.err == err; });
    return found == std::end(kErrnoMappings) ? DWORD{ERROR_GEN_FAILURE} : found->code;
}

DWORD lastError() {
    return t_lastError;
}

void setLastError(DWORD code) {
    t_lastError = code;
}

// Call it straight after the failed call, since a library call in between may change errno. With
// errno 0 it stores ERROR_SUCCESS.
DWORD setLastErrorFromErrno() {
    t_lastError = errorFromErrno(errno);
    return t_lastError;
}

// An empty optional marks an unknown code, so callers can choose their own fallback. Code 5 gives
// "Access is denied." plus CR LF.
std::optional<std::string> errorText(DWORD code) {
    const auto* found = std::find_if(std::begin(kErrorMessages), std::end(kErrorMessages),
                                     [code](const ErrorMessage& m) { return m.code == code; });
    if (found == std::end(kErrorMessages))
        return std::nullopt;
    return std::string(found->text) + "\r\n";
}

std::string errorLine(DWORD code, std::string_view unknown) {
    // The fallback goes through the same trimming, so a line break at its end is dropped too;
    // breaks inside the text stay.
    std::string text = errorText(code).value_or(std::string(unknown));
    // The empty test comes first because back() on an empty string is undefined.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Code 1743 has no table row, so it gives "error 1743"; code 2 gives its table text.
std::string errorLine(DWORD code) {
    return errorLine(code, "error " + std::to_string(code));
}

std::string errnoLine(int err) {
    // EISDIR shares ERROR_ACCESS_DENIED with EACCES, so it must be caught before the mapping loses
    // the difference.
    if (err == EISDIR)
        return notARegularFileText(S_IFDIR);
    return errorLine(errorFromErrno(err));
}

} // namespace platform
