#pragma once
// Win32 error numbers that the suite branches on, the mapping from errno,
// and the per-thread "last error" that the platform layers set.

#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_BAD_ENVIRONMENT = 10,
    ERROR_INVALID_DATA = 13,
    ERROR_OUTOFMEMORY = 14,
    ERROR_NO_MORE_FILES = 18,
    ERROR_NOT_READY = 21,
    ERROR_WRITE_FAULT = 29,
    ERROR_READ_FAULT = 30,
    ERROR_GEN_FAILURE = 31,
    ERROR_BAD_LENGTH = 24,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_LOCK_VIOLATION = 33,
    ERROR_HANDLE_EOF = 38,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_BAD_NETPATH = 53,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_BROKEN_PIPE = 109,
    ERROR_DISK_FULL = 112,
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_INVALID_NAME = 123,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_BUSY = 170,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_FILE_TOO_LARGE = 223,
    ERROR_MORE_DATA = 234,
    WAIT_OBJECT_0 = 0,
    WAIT_TIMEOUT = 258,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_DIRECTORY = 267,
    ERROR_MR_MID_NOT_FOUND = 317,
    ERROR_OPERATION_ABORTED = 995,
    ERROR_IO_PENDING = 997,
    ERROR_BADDB = 1009,
    ERROR_BADKEY = 1010,
    ERROR_CANTOPEN = 1011,
    ERROR_CANTREAD = 1012,
    ERROR_CANTWRITE = 1013,
    ERROR_KEY_DELETED = 1018,
    ERROR_PROCESS_ABORTED = 1067,
    ERROR_DEVICE_NOT_CONNECTED = 1167,
    ERROR_PRIVILEGE_NOT_HELD = 1314,
    ERROR_NOT_FOUND = 1168,
    ERROR_TIMEOUT = 1460,
    ERROR_STRING_TOO_LONG = 1743, // the store's "name too long"
    ERROR_CANT_RESOLVE_FILENAME = 1921,
    ERROR_OBJECT_NOT_FOUND = 4312,
    STILL_ACTIVE = 259,
    WSAEINTR = 10004,
    WSAEWOULDBLOCK = 10035,
    WSAEADDRINUSE = 10048,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOTCONN = 10057,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTUNREACH = 10065,
};

// The Win32 number for an errno value; ERROR_GEN_FAILURE when there is none.
[[nodiscard]] DWORD errorFromErrno(int err);

// The calling thread's last error, as Windows keeps it.
[[nodiscard]] DWORD lastError();
void setLastError(DWORD code);
// Sets the last error from errno and returns it.
DWORD setLastErrorFromErrno();

// The system's message text for a code, ending with a line break as Windows'
// message table does; nothing for a code the table does not know.
[[nodiscard]] std::optional<std::string> errorText(DWORD code);
// That text on one line, as a message, a status or a log entry shows it; for
// a code the table does not know, the text given, or else "error <code>".
[[nodiscard]] std::string errorLine(DWORD code);
[[nodiscard]] std::string errorLine(DWORD code, std::string_view unknown);
// errorLine for the Win32 number of an errno value; a folder where a file is
// wanted (EISDIR) is told as such, where its number says only access denied.
[[nodiscard]] std::string errnoLine(int err);

} // namespace platform
