#pragma once
// The suite's settings store in place of the Windows registry: one SQLite
// file per root under $XDG_CONFIG_HOME/Corvantis (default ~/.config/Corvantis),
// private to the user. Keys and values behave as the registry's do: names
// are case-insensitive and keep the case they were created with, paths use
// backslashes, data comes back byte for byte as it was stored, and every
// call answers with a Win32 error code.
//
// Connections belong to the process that opened them: before a fork whose
// child uses the registry, close all connections.

#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::registry {

struct KeyHandle;
// An open key. Close every key this layer hands out with closeKey.
using HKEY = KeyHandle*;
using REGSAM = DWORD;

// The roots, always open. Fixed numbers rather than addresses, so that every
// module of a program agrees on them.
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

enum : DWORD {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

enum : REGSAM {
    KEY_QUERY_VALUE = 0x0001,
    KEY_SET_VALUE = 0x0002,
    KEY_CREATE_SUB_KEY = 0x0004,
    KEY_ENUMERATE_SUB_KEYS = 0x0008,
    KEY_NOTIFY = 0x0010,
    KEY_CREATE_LINK = 0x0020,
    KEY_READ = 0x20019,
    KEY_WRITE = 0x20006,
    KEY_EXECUTE = 0x20019,
    KEY_ALL_ACCESS = 0xF003F,
};

enum : DWORD {
    REG_OPTION_NON_VOLATILE = 0,
    REG_CREATED_NEW_KEY = 1,
    REG_OPENED_EXISTING_KEY = 2,
};

// Key paths are relative to the given key; null or empty names that key.
// A null or empty value name is the key's default value.

[[nodiscard]] LONG openKey(HKEY parent, const char* path, REGSAM access, HKEY* result);
// Creates the missing keys of the path; disposition (optional) tells which happened.
[[nodiscard]] LONG createKey(HKEY parent, const char* path, REGSAM access, HKEY* result, DWORD* disposition);
LONG closeKey(HKEY key);

// Size-query pattern: with no data buffer the size is given back; with one
// too small, ERROR_MORE_DATA and the size needed. type and data are optional.
[[nodiscard]] LONG queryValue(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size);
[[nodiscard]] LONG setValue(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD size);
[[nodiscard]] LONG deleteValue(HKEY key, const char* name);

// Fails with ERROR_ACCESS_DENIED while the key has subkeys.
[[nodiscard]] LONG deleteKey(HKEY key, const char* path);
// The key with everything below it.
[[nodiscard]] LONG deleteKeyTree(HKEY key, const char* path);

// Subkeys come in case-insensitive name order, values in the order they were
// first set. nameSize holds the buffer's size, terminator included, on the
// way in and the name's length on the way out; a name that does not fit
// gives ERROR_MORE_DATA. Past the last entry: ERROR_NO_MORE_ITEMS.
[[nodiscard]] LONG enumKey(HKEY key, DWORD index, char* name, DWORD* nameSize);
[[nodiscard]] LONG enumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* type, BYTE* data,
                             DWORD* dataSize);

// The default value of a subkey as text; a key without one gives an empty
// text. Same size-query pattern as queryValue.
[[nodiscard]] LONG queryDefaultValue(HKEY key, const char* subkey, char* text, DWORD* size);
// Creates the subkey when missing and sets its default value as REG_SZ,
// terminator included.
[[nodiscard]] LONG setDefaultValue(HKEY key, const char* subkey, std::string_view text);

// Closes every connection; keys opened before answer ERROR_INVALID_HANDLE
// from then on, except that closing them still succeeds. The next call
// opens the files again where $XDG_CONFIG_HOME then points.
void closeAllConnections();

// Why this thread's last opening of a root's file was refused, naming the
// path and the cause (a link the suite does not follow, another user's
// folder); empty when it was not.
[[nodiscard]] std::string storeRefusalText();

// Collects the writes this thread makes below one root into one transaction:
// they all land on commit, or none of them does. Other threads wait for
// that root until the batch ends.
class WriteBatch {
public:
    explicit WriteBatch(HKEY root);
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Why the batch could not start; ERROR_SUCCESS when it is running.
    [[nodiscard]] LONG status() const { return m_status; }
    [[nodiscard]] LONG commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
    LONG m_status;
};

} // namespace platform::registry
