/*
 * Keeps a password in a registry value, sealed by the data protection layer on the way in and
 * unsealed on the way out. Reading goes by the value's type, and the caller's password is assigned
 * only where the read succeeds. Failures come back as the registry's own code or as the platform's
 * last error.
 */
#include "Varlok/ProtectedPassword.h"

#include "platform/crypt/DataProtection.h"
#include "platform/errors/Win32Errors.h"

#include <cstring>
#include <vector>

using platform::ERROR_INVALID_DATA;
using platform::ERROR_SUCCESS;

namespace registry = platform::registry;

LONG ReadProtectedPassword(HKEY key, const char* name, std::string& password, bool& wasPlainText) {
    wasPlainText = false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (const LONG rc = registry::queryValue(key, name, &type, nullptr, &size); rc != ERROR_SUCCESS)
        return rc;
    // The first query asks only for the size, and the second fills a buffer of that size.
    std::vector<BYTE> data(size);
    if (const LONG rc = registry::queryValue(key, name, &type, data.data(), &size); rc != ERROR_SUCCESS)
        return rc;
    // The second query reports the length again, and the data is cut to it before use.
    data.resize(size);
    if (type == REG_SZ) {
        const auto* text = reinterpret_cast<const char*>(data.data());
        // strnlen stops at the terminator, or at the end of the data where the stored text has
        // none.
        password.assign(text, strnlen(text, data.size()));
        wasPlainText = true;
        return ERROR_SUCCESS;
    }
    if (type != REG_BINARY)
        return ERROR_INVALID_DATA;
    auto secret = platform::crypt::unprotectData(data);
    if (!secret)
        return static_cast<LONG>(platform::lastError());
    password = std::move(*secret);
    return ERROR_SUCCESS;
}

LONG WriteProtectedPassword(HKEY key, const char* name, const std::string& password) {
    const auto sealed = platform::crypt::protectData(password);
    if (!sealed)
        return static_cast<LONG>(platform::lastError());
    return registry::setValue(key, name, REG_BINARY, sealed->data(), static_cast<DWORD>(sealed->size()));
}
