/*
 * Wraps the registry calls around one owned handle, m_hKey, and passes their status codes on to
 * the caller. Open or Create must succeed, or Attach supply a handle, before the value and
 * enumeration methods have a key to work on. The static SetValue, RecurseDeleteKey and CopyKey use
 * further CRegKey objects of their own, whose destructors close what is still open. m_strTrace
 * starts afresh with each Open or Create and gathers the notes that GetError adds.
 */
#include "Varlok/CRegKey.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>

namespace registry = platform::registry;
using platform::ERROR_INVALID_PARAMETER;
using platform::ERROR_NO_MORE_ITEMS;
using platform::ERROR_OUTOFMEMORY;
using platform::ERROR_SUCCESS;

namespace {

// Name buffers hold MAX_PATH characters, as the key was first written with.
constexpr DWORD kNameBufferSize = 260;
constexpr DWORD kDefaultValueBufferSize = 260;
// Larger values are left out of a copy.
constexpr DWORD kCopyDataBufferSize = 16300;

struct RootName {
    HKEY root;
    const char* name;
};

// Each name ends in a backslash because TrackKey appends the path directly.
const RootName kRootNames[] = {
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE\\"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER\\"},
};
constexpr const char* kUnknownRootName = "UNKOWN\\";

std::string textOf(const char* text) {
    return text ? text : "";
}

// The strings of a zero-separated list, up to the empty one and never past its end.
void appendStrings(std::string_view list, std::vector<std::string>& strings) {
    while (!list.empty()) {
        // Without a closing zero find gives npos, so the minimum takes the rest of the list as the
        // last string. The bytes ab 0 c 0 0 give ab and c, then stop at the empty string.
        const size_t end = std::min(list.find('\0'), list.size());
        if (end == 0)
            return;
        strings.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
}

// Gathers names by calling nameAt with 0, 1, 2 and so on until it reports the end, which counts as
// success. On another error the names found so far stay in the list.
template <typename NameAt> LONG collectNames(std::vector<std::string>& names, NameAt nameAt) {
    names.clear();
    char name[kNameBufferSize];
    for (DWORD index = 0;; ++index) {
        DWORD size = kNameBufferSize;
        const LONG rc = nameAt(index, name, &size);
        if (rc != ERROR_SUCCESS)
            return rc == ERROR_NO_MORE_ITEMS ? LONG{ERROR_SUCCESS} : rc;
        names.emplace_back(name, size);
    }
}

LONG copyDefaultValue(HKEY source, HKEY destination) {
    char text[kDefaultValueBufferSize];
    DWORD size = kDefaultValueBufferSize;
    if (LONG rc = registry::queryDefaultValue(source, nullptr, text, &size); rc != ERROR_SUCCESS)
        return rc;
    // strnlen leaves out a terminating zero that the size may count, and stays within the size
    // when there is none.
    return registry::setDefaultValue(destination, nullptr, std::string_view(text, strnlen(text, size)));
}

// Stops quietly at the first value that cannot be read whole into the buffers.
LONG copyValues(HKEY source, HKEY destination) {
    std::vector<BYTE> data(kCopyDataBufferSize);
    char name[kNameBufferSize];
    for (DWORD index = 0;; ++index) {
        // Both sizes go in as capacities and come back as lengths; without the reset a short entry
        // would shrink the room for the next.
        DWORD nameSize = kNameBufferSize;
        DWORD dataSize = kCopyDataBufferSize;
        DWORD type = REG_NONE;
        if (registry::enumValue(source, index, name, &nameSize, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS)
            return ERROR_SUCCESS;
        if (LONG rc = registry::setValue(destination, name, type, data.data(), dataSize); rc != ERROR_SUCCESS)
            return rc;
    }
}

} // namespace

CRegKey::~CRegKey() {
    Close();
}

// Clears the member, so the destructor no longer closes the handle and the caller has to.
HKEY CRegKey::Detach() {
    return std::exchange(m_hKey, nullptr);
}

LONG CRegKey::Open(HKEY root, const char* subKey, REGSAM access) {
    // Recorded before the attempt, so the trace also names a key that could not be opened.
    TrackKey(root, subKey);
    HKEY opened = nullptr;
    if (LONG rc = registry::openKey(root, subKey, access, &opened); rc != ERROR_SUCCESS)
        return rc;
    // The old handle is closed only after the open, since root may be that very handle.
    const LONG closed = Close();
    m_hKey = opened;
    return closed;
}

LONG CRegKey::Create(HKEY root, const char* subKey, char* /*className*/, DWORD /*options*/, REGSAM access,
                     SECURITY_ATTRIBUTES* /*security*/, DWORD* disposition) {
    HKEY created = nullptr;
    DWORD outcome = 0;
    LONG rc = registry::createKey(root, subKey, access, &created, &outcome);
    if (rc == ERROR_SUCCESS) {
        if (disposition != nullptr)
            *disposition = outcome;
        rc = Close();
        m_hKey = created;
    }
    TrackKey(root, subKey);
    return rc;
}

LONG CRegKey::Close() {
    if (m_hKey == nullptr)
        return ERROR_SUCCESS;
    // The member is cleared before the close, so a failed close is not tried again by the
    // destructor.
    return registry::closeKey(std::exchange(m_hKey, nullptr));
}

LONG CRegKey::QueryValue(DWORD& value, const char* name) {
    DWORD size = sizeof value;
    return registry::queryValue(m_hKey, name, nullptr, reinterpret_cast<BYTE*>(&value), &size);
}

LONG CRegKey::QueryValue(char* buffer, const char* name, DWORD* size) {
    return QueryValue(reinterpret_cast<BYTE*>(buffer), name, size);
}

LONG CRegKey::QueryValue(BYTE* buffer, const char* name, DWORD* size) {
    return registry::queryValue(m_hKey, name, nullptr, buffer, size);
}

// Asks twice: first for type and size, with no buffer, then for the bytes. A failure of the first
// query is noted in the trace. The value is emptied before any bytes are read, so an error never
// leaves an old text in it.
LONG CRegKey::QueryValue(std::string& value, const char* name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    const LONG rc = registry::queryValue(m_hKey, name, &type, nullptr, &size);
    if (rc != ERROR_SUCCESS)
        GetError(rc, "Query Value: " + textOf(name));
    value.clear();
    if (rc != ERROR_SUCCESS || type != REG_SZ || size == 0)
        return rc;
    std::vector<char> buffer(size);
    const LONG read =
        registry::queryValue(m_hKey, name, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
    // The stored size normally counts the terminating zero, which strnlen drops: abc stored in 4
    // bytes gives 3 characters.
    if (read == ERROR_SUCCESS)
        value.assign(buffer.data(), strnlen(buffer.data(), size));
    return read;
}

LONG CRegKey::SetValue(DWORD value, const char* name) {
    return registry::setValue(m_hKey, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG CRegKey::SetValue(const char* text, const char* name) {
    if (text == nullptr)
        return ERROR_INVALID_PARAMETER;
    return SetText(text, std::strlen(text), name);
}

LONG CRegKey::SetValue(BYTE* data, DWORD size, const char* name) {
    return registry::setValue(m_hKey, name, REG_BINARY, data, size);
}

LONG CRegKey::SetValue(std::string text, const char* name) {
    return SetText(text.c_str(), text.size(), name);
}

// Works on a temporary key, so the trace of a failure is lost with it and only the code reaches
// the caller.
LONG CRegKey::SetValue(HKEY root, const char* keyPath, const char* text, const char* name) {
    CRegKey key;
    if (LONG rc =
            key.Create(root, keyPath, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, nullptr);
        rc != ERROR_SUCCESS)
        return rc;
    return key.SetValue(text, name);
}

LONG CRegKey::SetKeyValue(const char* subKey, const char* text, const char* name) {
    return SetValue(m_hKey, subKey, text, name);
}

LONG CRegKey::SetText(const char* text, size_t length, const char* name) {
    // The extra byte is the terminating zero, so text must have one at text[length]; abc is stored
    // as 4 bytes.
    return registry::setValue(m_hKey, name, REG_SZ, reinterpret_cast<const BYTE*>(text),
                              static_cast<DWORD>(length + 1));
}

LONG CRegKey::DeleteSubKey(const char* name) {
    return registry::deleteKey(m_hKey, name);
}

LONG CRegKey::DeleteValue(const char* name) {
    return registry::deleteValue(m_hKey, name);
}

// Deletes depth first: the subkeys of name go before name itself. An error stops the work and is
// returned, and the subkeys deleted until then stay deleted.
LONG CRegKey::RecurseDeleteKey(const char* name) {
    CRegKey key;
    if (LONG rc = key.Open(m_hKey, name, KEY_ALL_ACCESS); rc != ERROR_SUCCESS)
        return rc;
    char subKey[kNameBufferSize];
    while (true) {
        DWORD size = kNameBufferSize;
        // Always the first entry: each pass deletes it.
        LONG rc = registry::enumKey(key.m_hKey, 0, subKey, &size);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        if (rc == ERROR_SUCCESS)
            rc = key.RecurseDeleteKey(subKey);
        if (rc != ERROR_SUCCESS) {
            key.Close();
            return rc;
        }
    }
    // Closed before the deletion, so that this method holds no handle on the key it deletes.
    key.Close();
    return registry::deleteKey(m_hKey, name);
}

// Copies a key with its values, then calls itself for each subkey with both paths extended, so
// copying Suite\Old to Suite\New leads on to Suite\Old\Fonts and Suite\New\Fonts. Entries that
// only the destination has are not removed, and an error leaves in place what was copied so far.
// The object's own m_hKey takes no part.
LONG CRegKey::CopyKey(HKEY sourceRoot, HKEY destinationRoot, const char* sourcePath,
                      const char* destinationPath) {
    CRegKey source;
    CRegKey destination;
    if (LONG rc = source.Open(sourceRoot, sourcePath, KEY_ALL_ACCESS); rc != ERROR_SUCCESS)
        return rc;
    if (LONG rc = destination.Create(destinationRoot, destinationPath, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_ALL_ACCESS, nullptr, nullptr);
        rc != ERROR_SUCCESS)
        return rc;
    if (LONG rc = copyDefaultValue(source, destination); rc != ERROR_SUCCESS)
        return rc;
    if (LONG rc = copyValues(source, destination); rc != ERROR_SUCCESS)
        return rc;

    char subKey[kNameBufferSize];
    for (DWORD index = 0;; ++index) {
        DWORD size = kNameBufferSize;
        const LONG rc = registry::enumKey(source, index, subKey, &size);
        if (rc == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (rc != ERROR_SUCCESS)
            return rc;
        const std::string below = std::string("\\") + subKey;
        const LONG copied = CopyKey(sourceRoot, destinationRoot, (textOf(sourcePath) + below).c_str(),
                                    (textOf(destinationPath) + below).c_str());
        if (copied != ERROR_SUCCESS && copied != ERROR_NO_MORE_ITEMS)
            return copied;
    }
}

LONG CRegKey::ReadMultiString(const char* name, std::vector<std::string>& strings) {
    strings.clear();
    DWORD size = 0;
    if (LONG rc = registry::queryValue(m_hKey, name, nullptr, nullptr, &size); rc != ERROR_SUCCESS)
        return rc;
    std::vector<char> buffer(size);
    const LONG rc =
        registry::queryValue(m_hKey, name, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (rc == ERROR_SUCCESS)
        appendStrings(std::string_view(buffer.data(), size), strings);
    return rc;
}

LONG CRegKey::WriteMultiString(const char* name, std::vector<std::string>& strings) {
    // Each string takes its length plus a zero, and one more zero ends the list: ab and c need 3 +
    // 2 + 1 = 6 bytes. An empty list is stored as a single zero.
    size_t total = 1;
    for (const std::string& text : strings)
        total += text.size() + 1;
    std::vector<BYTE> buffer;
    try {
        // The zero fill supplies every terminator, so the loop below copies only the characters.
        buffer.assign(total, 0);
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    }
    size_t offset = 0;
    for (const std::string& text : strings) {
        std::memcpy(buffer.data() + offset, text.data(), text.size());
        offset += text.size() + 1;
    }
    return registry::setValue(m_hKey, name, REG_MULTI_SZ, buffer.data(), static_cast<DWORD>(total));
}

LONG CRegKey::EnumKeys(std::vector<std::string>& names) {
    return collectNames(names, [this](DWORD index, char* name, DWORD* size) {
        return registry::enumKey(m_hKey, index, name, size);
    });
}

LONG CRegKey::EnumValues(std::vector<std::string>& names) {
    return collectNames(names, [this](DWORD index, char* name, DWORD* size) {
        return registry::enumValue(m_hKey, index, name, size, nullptr, nullptr, nullptr);
    });
}

void CRegKey::TrackKey(HKEY root, const char* subKey) {
    const auto* known = std::find_if(std::begin(kRootNames), std::end(kRootNames),
                                     [root](const RootName& r) { return r.root == root; });
    m_strTrace = (known == std::end(kRootNames) ? kUnknownRootName : known->name) + textOf(subKey) + "\n";
}

void CRegKey::GetError(int code, std::string action) {
    if (action.empty())
        m_strTrace += " Error received: " + platform::errorText(static_cast<DWORD>(code)).value_or("");
    else
        m_strTrace += " Action Attempted: " + action;
    m_strTrace += "\n";
}
