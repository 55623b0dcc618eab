#pragma once
// The one class through which the suite's programs read and write the
// registry. It owns one open key and keeps a short trace of the key it last
// opened and of what failed, for its owner's log or status text.

#include "platform/WinTypes.h"
#include "platform/registry/Registry.h"

#include <string>
#include <vector>

// The registry's names as the suite's code is written in them.
using platform::registry::HKEY;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::HKEY_LOCAL_MACHINE;
using platform::registry::KEY_ALL_ACCESS;
using platform::registry::KEY_CREATE_SUB_KEY;
using platform::registry::KEY_ENUMERATE_SUB_KEYS;
using platform::registry::KEY_EXECUTE;
using platform::registry::KEY_NOTIFY;
using platform::registry::KEY_QUERY_VALUE;
using platform::registry::KEY_READ;
using platform::registry::KEY_SET_VALUE;
using platform::registry::KEY_WRITE;
using platform::registry::REG_BINARY;
using platform::registry::REG_CREATED_NEW_KEY;
using platform::registry::REG_DWORD;
using platform::registry::REG_EXPAND_SZ;
using platform::registry::REG_MULTI_SZ;
using platform::registry::REG_NONE;
using platform::registry::REG_OPENED_EXISTING_KEY;
using platform::registry::REG_OPTION_NON_VOLATILE;
using platform::registry::REG_QWORD;
using platform::registry::REG_SZ;
using platform::registry::REGSAM;

// Only ever passed as null: the store keeps every key private to the user.
struct SECURITY_ATTRIBUTES;

class CRegKey {
public:
    CRegKey() = default;
    ~CRegKey();
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    operator HKEY() const { return m_hKey; }
    // Adopts the handle without closing the one held before.
    void Attach(HKEY key) { m_hKey = key; }
    // Hands the handle out without closing it.
    [[nodiscard]] HKEY Detach();

    // A failed Open or Create keeps the key held before; a successful one
    // closes it and returns the result of that close.
    [[nodiscard]] LONG Open(HKEY root, const char* subKey, REGSAM access);
    // The class name and options are not kept by the store.
    [[nodiscard]] LONG Create(HKEY root, const char* subKey, char* className, DWORD options, REGSAM access,
                              SECURITY_ATTRIBUTES* security, DWORD* disposition);
    LONG Close();

    [[nodiscard]] LONG QueryValue(DWORD& value, const char* name);
    [[nodiscard]] LONG QueryValue(char* buffer, const char* name, DWORD* size);
    [[nodiscard]] LONG QueryValue(BYTE* buffer, const char* name, DWORD* size);
    // Text of a REG_SZ value; any other type reads as an empty text.
    [[nodiscard]] LONG QueryValue(std::string& value, const char* name);

    [[nodiscard]] LONG SetValue(DWORD value, const char* name);
    // Texts are stored with their terminating zero.
    [[nodiscard]] LONG SetValue(const char* text, const char* name);
    [[nodiscard]] LONG SetValue(BYTE* data, DWORD size, const char* name);
    [[nodiscard]] LONG SetValue(std::string text, const char* name);
    // Creates or opens the key below the root and sets a text value in it.
    [[nodiscard]] static LONG SetValue(HKEY root, const char* keyPath, const char* text, const char* name);
    [[nodiscard]] LONG SetKeyValue(const char* subKey, const char* text, const char* name);

    [[nodiscard]] LONG DeleteSubKey(const char* name);
    [[nodiscard]] LONG DeleteValue(const char* name);
    [[nodiscard]] LONG RecurseDeleteKey(const char* name);
    [[nodiscard]] LONG CopyKey(HKEY sourceRoot, HKEY destinationRoot, const char* sourcePath,
                               const char* destinationPath);

    [[nodiscard]] LONG ReadMultiString(const char* name, std::vector<std::string>& strings);
    [[nodiscard]] LONG WriteMultiString(const char* name, std::vector<std::string>& strings);
    [[nodiscard]] LONG EnumKeys(std::vector<std::string>& names);
    [[nodiscard]] LONG EnumValues(std::vector<std::string>& names);

    // The root and path last opened or created, then the failure notes.
    [[nodiscard]] const std::string& GetTraceText() const { return m_strTrace; }

private:
    void TrackKey(HKEY root, const char* subKey);
    void GetError(int code, std::string action);
    [[nodiscard]] LONG SetText(const char* text, size_t length, const char* name);

    HKEY m_hKey = nullptr;
    std::string m_strTrace;
};
