// Single values of the settings key, read and written one call at a time:
// each call opens its own key, so threads need no lock between them.

#include "Zorelo/shell/ConfigSyncReg.h"

#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"

using platform::ERROR_SUCCESS;

namespace {

constexpr const char* kDefaultTraceLevel = "TRACE_DEBUG4";

// Any value past the eight languages takes the table's end mark.
std::size_t languageSlot(eLang language) {
    // Both ends are tested, because the slot indexes a table and a negative value would become a
    // huge std::size_t.
    const bool known = language >= 0 && language < CTranslationsManager::kLanguageCount;
    return known ? static_cast<std::size_t>(language) : CTranslationsManager::kLanguageCount;
}

} // namespace

// The default goes through the same parser as a stored text, so it must be a name ParseTraceLevel
// knows.
int CConfigSyncReg::GetTraceLevel() const {
    return ParseTraceLevel(GetStringValue("strTraceLevel", kDefaultTraceLevel));
}

// A missing key, a missing value and a failed read all give the default, so the caller cannot tell
// them apart. The members filled by Load are neither used nor changed.
DWORD CConfigSyncReg::GetDWordValue(const char* valueName, DWORD defaultValue) const {
    CRegKey key;
    DWORD value = 0;
    if (key.Open(HKEY_LOCAL_MACHINE, kSyncSettingsKey, KEY_READ) != ERROR_SUCCESS ||
        key.QueryValue(value, valueName) != ERROR_SUCCESS)
        return defaultValue;
    return value;
}

std::string CConfigSyncReg::GetStringValue(const char* valueName, const std::string& defaultValue) const {
    CRegKey key;
    std::string value;
    if (key.Open(HKEY_LOCAL_MACHINE, kSyncSettingsKey, KEY_READ) != ERROR_SUCCESS ||
        key.QueryValue(value, valueName) != ERROR_SUCCESS)
        return defaultValue;
    return value;
}

// The member changes first and keeps the new language even when the write fails; the result speaks
// only for the store.
BOOL CConfigSyncReg::SetLanguage(eLang language) {
    m_strLanguage = CTranslationsManager::szISO639_3Codes[languageSlot(language)];
    return SetValueRealTime("Lang", m_strLanguage);
}

// Writes to the store only: a loaded member of the same name keeps its old value until the next
// Load.
BOOL CConfigSyncReg::SetValueRealTime(const char* valueName, const std::string& text) const {
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSyncSettingsKey, KEY_WRITE) == ERROR_SUCCESS &&
        key.SetValue(text, valueName) == ERROR_SUCCESS)
        return TRUE;
    LogFormat(TRACE_ERROR, "%s: failed to set value for %s", "SetValueRealTime", valueName);
    return FALSE;
}

// Only the language is written here; missing defaults are written back during Load.
BOOL CConfigSyncReg::Save() const {
    return SetValueRealTime("Lang", m_strLanguage);
}

// Reads the members, not the store. Before Load has run they hold their initial values, such as 20
// for InternetTimeout and 0 for sin_port.
SyncConfiguration CConfigSyncReg::GetSyncConfiguration() const {
    SyncConfiguration configuration;
    configuration.Timeout = m_dwTimeout;
    configuration.InternetTimeout = m_dwInternetTimeout;
    configuration.sin_addr = m_strServerAddress;
    configuration.sin_port = m_dwServerPort;
    configuration.BlockTimeout = m_dwBlockTimeout;
    configuration.UFBSize = m_dwUFBSize;
    configuration.CtrlFlags = m_dwCtrlFlags;
    configuration.ThreadExitTime = m_dwThreadExitTime;
    return configuration;
}
