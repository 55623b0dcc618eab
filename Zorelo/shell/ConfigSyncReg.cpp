/*
 * Loads the settings key into the members, in at most three rounds. A round opens the key and runs
 * its steps in order until one fails; after a failed round the settings file is imported and a
 * pause follows. Members are filled as values are read, so a failed round can leave some of them
 * changed, and the next round reads from the start again.
 */
#include "Zorelo/shell/ConfigSyncReg.h"

#include "Varlok/CUtilities.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/Folders.h"
#include "platform/registry/RegFileImport.h"
#include "platform/registry/Registry.h"
#include "platform/text/StringFormat.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>

using platform::ERROR_SUCCESS;
using platform::formatString;

namespace {

constexpr const char* kLoad = "CConfigSyncReg::Load";
constexpr int kLoadRounds = 3;
constexpr std::chrono::milliseconds kPauseAfterImport{5000};
// What a language text may hold, its terminator not counted.
constexpr std::size_t kMaxLanguageLength = 259;
constexpr const char* kDefaultLanguage = "eng";

// The whole text as an unsigned decimal number; nothing for any other text.
std::optional<DWORD> parseDecimal(std::string_view text) {
    // from_chars skips no blanks and reports overflow, and the end check refuses trailing text:
    // "1033" gives 1033, while "", " 12", "12ab" and "4294967296" give nothing.
    DWORD value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Reads into a local first, so a failed query leaves the member as it was.
bool readDword(CRegKey& key, const char* name, DWORD& member) {
    DWORD value = 0;
    if (key.QueryValue(value, name) != ERROR_SUCCESS)
        return false;
    member = value;
    return true;
}

bool readString(CRegKey& key, const char* name, std::string& member) {
    std::string value;
    if (key.QueryValue(value, name) != ERROR_SUCCESS)
        return false;
    member = std::move(value);
    return true;
}

} // namespace

// A null log gives an empty log file name, and an empty folder means the program's own.
CConfigSyncReg::CConfigSyncReg(const CUtilities* log, std::string importFolder)
    : m_strLogFile(log ? log->GetLogFileName() : std::string()),
      m_strImportFolder(importFolder.empty() ? platform::programFolder() : std::move(importFolder)) {}

// The import's result is not looked at: a round can also fail for a reason the file does not
// touch, so the pause and the next round come either way.
BOOL CConfigSyncReg::Load() {
    for (int round = 0; round < kLoadRounds; ++round) {
        if (LoadRound())
            return TRUE;
        // No import mends a store that is refused; its cause is told once.
        if (const std::string refusal = platform::registry::storeRefusalText(); !refusal.empty()) {
            LogAndTell(formatString("%s: the settings store cannot be opened: %s", kLoad, refusal.c_str()),
                       TRACE_ERROR);
            return FALSE;
        }
        (void)RunRegistryImport(formatString("%s/%s", m_strImportFolder.c_str(), kSettingsImportFile));
        platform::clock().sleepFor(kPauseAfterImport);
    }
    return FALSE;
}

// Write access is needed because the steps store values as well as read them. The order matters:
// the installer's language must be in "Lang" before ReadLanguage reads it, and defaults are
// written only once the required values were found.
bool CConfigSyncReg::LoadRound() {
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSyncSettingsKey, KEY_READ | KEY_WRITE) != ERROR_SUCCESS)
        return false;
    return ApplyInstallerLanguage(key) && ReadRequiredValues(key) && ReadLanguage(key) &&
           ReadDefaultedValues(key);
}

// A non-zero "WiseLang" is the installer's language id on the first run:
// it becomes the language once and is then emptied.
bool CConfigSyncReg::ApplyInstallerLanguage(CRegKey& key) {
    std::string wiseLang;
    if (key.QueryValue(wiseLang, "WiseLang") != ERROR_SUCCESS) {
        LogFormat(TRACE_ERROR, "%s: failed to read MS LangID from registry", kLoad);
        return false;
    }
    // Empty is the normal state after the first run and counts as success; a missing value, above,
    // fails the round.
    if (wiseLang.empty())
        return true;
    const std::optional<DWORD> languageId = parseDecimal(wiseLang);
    if (!languageId || *languageId == 0) {
        LogFormat(TRACE_ERROR, "%s: failed to zero MS LangID in registry", kLoad);
        return false;
    }
    LogFormat(TRACE_INFO, "%s: non-zero dwMSLangID 0x%x - first run after installation", kLoad, *languageId);
    const eLang language = CTranslationsManager::langISO639_3(*languageId);
    LogFormat(TRACE_INFO, "%s: dwMSLangID converts to %s", kLoad,
              CTranslationsManager::szDisplayNames[static_cast<std::size_t>(language)]);
    // This writes "Lang" through a key of its own; ReadLanguage picks it up later in the same
    // round.
    SetLanguage(language);
    // Emptied after the language is set, so a stop between the two leaves the id in place and the
    // next load converts it again.
    if (key.SetValue("", "WiseLang") != ERROR_SUCCESS) {
        LogFormat(TRACE_ERROR, "%s: failed to zero MS LangID in registry", kLoad);
        return false;
    }
    return true;
}

// These values have no default: the first one missing ends the round, and only the import can
// supply it before the next.
bool CConfigSyncReg::ReadRequiredValues(CRegKey& key) {
    return readDword(key, "Timeout", m_dwTimeout) && readDword(key, "InternetTimeout", m_dwInternetTimeout) &&
           readString(key, "sin_addr", m_strServerAddress) && readDword(key, "sin_port", m_dwServerPort);
}

bool CConfigSyncReg::ReadLanguage(CRegKey& key) {
    std::string language;
    // A text of 260 characters or more is treated as if it were missing, and the default takes its
    // place.
    const bool found = readString(key, "Lang", language) && language.size() <= kMaxLanguageLength;
    m_strLanguage = found ? language : kDefaultLanguage;
    LogFormat(TRACE_DEBUG1, "%s: %-10s lang: <%s>", kLoad, found ? "found" : "not found",
              m_strLanguage.c_str());
    // Another spelling of a known language is stored as its ISO 639-3 code.
    if (!CTranslationsManager::Convert2ISO639_3(m_strLanguage))
        return true;
    // A failed write fails the whole round, although the member already holds the converted code.
    return key.SetValue(m_strLanguage, "Lang") == ERROR_SUCCESS;
}

// Walks a table of name, member and default. A missing "BlockTimeout" becomes 40 in both the
// member and the key, so the next load finds it there; a stored value is kept even when it is 0,
// so "CtrlFlags" 0 does not turn into 1.
bool CConfigSyncReg::ReadDefaultedValues(CRegKey& key) {
    struct DefaultedValue {
        const char* name;
        DWORD CConfigSyncReg::*member;
        DWORD defaultValue;
    };
    static constexpr DefaultedValue kDefaulted[] = {
        {"BlockTimeout", &CConfigSyncReg::m_dwBlockTimeout, 40},
        {"UFBSize", &CConfigSyncReg::m_dwUFBSize, 0},
        {"VerboseLog", &CConfigSyncReg::m_dwVerboseLog, 0},
        {"CtrlFlags", &CConfigSyncReg::m_dwCtrlFlags, 1},
        {"ThreadExitTime", &CConfigSyncReg::m_dwThreadExitTime, 8},
    };
    for (const DefaultedValue& value : kDefaulted) {
        // The member pointer is bound to this object, so one loop serves each row; a new defaulted
        // DWORD needs only a new row.
        DWORD& member = this->*value.member;
        if (readDword(key, value.name, member))
            continue;
        member = value.defaultValue;
        if (key.SetValue(member, value.name) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

// Stands in for the registry editor: the file is imported in process.
bool CConfigSyncReg::RunRegistryImport(const std::string& path) const {
    const platform::registry::RegImportResult result = platform::registry::importRegFile(path);
    // The message carries the path, the status and the line in the file, because Load drops the
    // returned result.
    if (!result.ok()) {
        const std::string line =
            formatString("RunRegistryImport: %s not imported, error %ld (line %d) %s", path.c_str(),
                         static_cast<long>(result.status), result.line, result.message.c_str());
        // The box that ends a start without its settings names only the log.
        LogAndTell(line, TRACE_WARNING);
    }
    return result.ok();
}
