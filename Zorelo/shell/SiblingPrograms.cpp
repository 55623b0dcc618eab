/*
 * Finds programs through the default values of registry keys and starts them by path.
 * HandOverSiblingLanguage also brings the key's language into line, while FindSiblingProgram only
 * reads. Both return the path that a caller can pass to StartSiblingProgram. TorvaIISettPath works
 * without the registry, rewriting the path it is given.
 */
#include "Zorelo/shell/SiblingPrograms.h"

#include "Varlok/CRegKey.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessSpawn.h"
#include "platform/text/StringFormat.h"

#include <string_view>

using platform::ERROR_SUCCESS;
using platform::formatString;

namespace {

constexpr const char* kLanguageValue = "Lang";
constexpr std::string_view kSyncProgramSpellings[] = {"TorvaSync", "torvasync"};
constexpr std::string_view kSettingsProgramName = "TorvaIISett";

std::string quoted(const std::string& path) {
    return formatString("\"%s\"", path.c_str());
}

SiblingProgram siblingAt(CRegKey& key) {
    std::string path;
    (void)key.QueryValue(path, nullptr);
    return {path, quoted(path)};
}

// The search resumes after the inserted text, so a replacement that contained the searched
// spelling would not be replaced again without end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::optional<SiblingProgram> HandOverSiblingLanguage(const char* keyPath, const std::string& syncLanguage,
                                                      const char* caller, const char* displayName) {
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_READ | KEY_WRITE) != ERROR_SUCCESS)
        return std::nullopt;
    SiblingProgram program = siblingAt(key);
    std::string language;
    (void)key.QueryValue(language, kLanguageValue);
    // A missing "Lang" leaves the text empty, which differs from a non-empty sync language and is
    // therefore written.
    if (language == syncLanguage) {
        LogFormat(TRACE_DEBUG1, "%s: %s lang already set for %s", caller, displayName, language.c_str());
        return program;
    }
    LogFormat(TRACE_INFO, "%s: changing %s lang from %s to %s", caller, displayName, language.c_str(),
              syncLanguage.c_str());
    // A failed write is only logged: the program is still returned and can be started with its old
    // language.
    if (key.SetValue(syncLanguage, kLanguageValue) != ERROR_SUCCESS)
        LogFormat(TRACE_ERROR, "%s: failed to set %s lang", caller, displayName);
    return program;
}

std::optional<SiblingProgram> FindSiblingProgram(const char* keyPath) {
    CRegKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_READ) != ERROR_SUCCESS)
        return std::nullopt;
    return siblingAt(key);
}

ProgramStart StartSiblingProgram(const std::string& path) {
    const DWORD error = platform::process::startProgram(path, {path});
    return {error == ERROR_SUCCESS, error};
}

std::string TorvaIISettPath(std::string ownPath) {
    // Folders are rewritten as well as the file name: "/opt/TorvaSync/torvasync" becomes
    // "/opt/TorvaIISett/TorvaIISett".
    for (const std::string_view spelling : kSyncProgramSpellings)
        replaceAll(ownPath, spelling, kSettingsProgramName);
    return ownPath;
}
