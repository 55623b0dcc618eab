#include "KT_SETTINGS/document/QuorlanConfig.h"

#include "Varlok/CRegKey.h"
#include "Varlok/CTranslationsManager.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"

namespace {

constexpr LONG kHighestMode = 2;

// A string value when it is there; the text stays as it was otherwise.
void readText(CRegKey& key, const char* name, std::string& text) {
    std::string value;
    if (key.QueryValue(value, name) == platform::ERROR_SUCCESS)
        text = value;
}

} // namespace

CQuorlanConfig::CQuorlanConfig() : pSettings(std::make_unique<TorvaIISettings>()) {}

BOOL CQuorlanConfig::Load() {
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kQuorlanKey, KEY_READ | KEY_WRITE) != platform::ERROR_SUCCESS)
        return FALSE;
    DWORD mode = 0;
    if (key.QueryValue(mode, "Mode") == platform::ERROR_SUCCESS) {
        if (mode > static_cast<DWORD>(kHighestMode))
            return FALSE;
        Mode = static_cast<LONG>(mode);
    }
    readText(key, "DSN", DSN);
    readText(key, "Usr", Usr);
    readText(key, "Psw", Psw);
    readText(key, "Lang", Lang);
    if (CTranslationsManager::Convert2ISO639_3(Lang) && key.SetValue(Lang, "Lang") != platform::ERROR_SUCCESS)
        return FALSE;
    DWORD stacked = 0;
    if (key.QueryValue(stacked, "Stacked") == platform::ERROR_SUCCESS)
        Stacked = stacked;
    readText(key, "strTraceLevel", m_strTraceLevel);
    return TRUE;
}

int CQuorlanConfig::GetTraceLevel() const {
    return ParseTraceLevel(m_strTraceLevel);
}

void CQuorlanConfig::ClearPendingActions() {
    ResetToDefaults = FALSE;
    NoteChanged = FALSE;
    SerializeUnit = FALSE;
    Note.clear();
}
