// The older registration documents: a serial counts as registered when its
// document is listed under "Registration" and names its owner's surname.

#include "Zorelo/shell/ConfigSyncReg.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <strings.h>

using platform::ERROR_SUCCESS;

namespace {

constexpr const char* kRegistrationSubkey = "\\Registration";

} // namespace

// The machine's registration is searched first, and the user's only when that finds nothing. Each
// search refills m_strRegistrationNames, which afterwards holds the names from the last root
// searched.
bool CConfigSyncReg::LookupRegistrationDocument(const std::string& serialText) {
    return LookupDocumentBelow(HKEY_LOCAL_MACHINE, serialText) ||
           LookupDocumentBelow(HKEY_CURRENT_USER, serialText);
}

bool CConfigSyncReg::LookupDocumentBelow(HKEY root, const std::string& serialText) {
    // Cleared before the key is opened, so a root without the key leaves no names from the root
    // searched before it.
    m_strRegistrationNames.clear();
    CRegKey key;
    const std::string path = std::string(kSyncSettingsKey) + kRegistrationSubkey;
    if (key.Open(root, path.c_str(), KEY_READ) != ERROR_SUCCESS)
        return false;
    (void)key.EnumValues(m_strRegistrationNames);
    RegistrationDocument document{};
    DWORD size = static_cast<DWORD>(document.size());
    (void)key.QueryValue(document.data(), serialText.c_str(), &size);
    return IsDocumentRegistered(document, serialText);
}

bool CConfigSyncReg::IsDocumentRegistered(const RegistrationDocument& document,
                                          const std::string& serialText) const {
    // Case is ignored in the comparison, so a serial "ab12" matches a document listed as "AB12".
    const bool listed = std::any_of(
        m_strRegistrationNames.begin(), m_strRegistrationNames.end(),
        [&](const std::string& name) { return strcasecmp(name.c_str(), serialText.c_str()) == 0; });
    // Only the first character of the surname field is looked at; a space there means that no
    // owner is entered.
    return listed && document[document_fields::Surname.offset] != ' ';
}
