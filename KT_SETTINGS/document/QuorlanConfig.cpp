/*
 * Loads the program's settings from its registry key into the members and drops the pending
 * requests of a unit. Load reads value by value and returns at the first refusal, so members read
 * before it keep their new values. An absent value is no failure: the member stays as it was.
 */
#include "KT_SETTINGS/document/QuorlanConfig.h"

#include "Varlok/CRegKey.h"
#include "Varlok/CTranslationsManager.h"
#include "common/ProgramKeyFailure.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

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

BOOL CQuorlanConfig::Load(std::string* whyNot) {
    const auto refuse = [whyNot](std::string reason) {
        if (whyNot)
            *whyNot = std::move(reason);
        return FALSE;
    };
    CRegKey key;
    // Write access is needed as well, because a converted Lang is stored back into the same key
    // below.
    if (const LONG opened = key.Open(HKEY_LOCAL_MACHINE, kQuorlanKey, KEY_READ | KEY_WRITE);
        opened != platform::ERROR_SUCCESS)
        return refuse(ProgramKeyFailure(kQuorlanKey, opened));
    DWORD mode = 0;
    if (key.QueryValue(mode, "Mode") == platform::ERROR_SUCCESS) {
        // Compared unsigned, before the cast: 0xFFFFFFFF is refused here instead of turning into
        // -1.
        if (mode > static_cast<DWORD>(kHighestMode))
            return refuse(
                platform::formatString("\"Mode\" is %lu, not 0, 1 or 2.", static_cast<unsigned long>(mode)));
        Mode = static_cast<LONG>(mode);
    }
    readText(key, "DSN", DSN);
    readText(key, "Usr", Usr);
    readText(key, "Psw", Psw);
    readText(key, "Lang", Lang);
    // When the write fails, Mode, DSN, Usr, Psw and Lang have already been processed, while
    // Stacked and the trace level are not read.
    if (CTranslationsManager::Convert2ISO639_3(Lang))
        if (const LONG written = key.SetValue(Lang, "Lang"); written != platform::ERROR_SUCCESS)
            return refuse("\"Lang\" cannot be written: " + platform::errorLine(static_cast<DWORD>(written)));
    DWORD stacked = 0;
    if (key.QueryValue(stacked, "Stacked") == platform::ERROR_SUCCESS)
        Stacked = stacked;
    readText(key, "strTraceLevel", m_strTraceLevel);
    return TRUE;
}

int CQuorlanConfig::GetTraceLevel() const {
    return ParseTraceLevel(m_strTraceLevel);
}

// Mode, DeviceType and the settings record stay; only the three request flags and the note's text
// go.
void CQuorlanConfig::ClearPendingActions() {
    ResetToDefaults = FALSE;
    NoteChanged = FALSE;
    SerializeUnit = FALSE;
    Note.clear();
}
