#include "Zorelo/shell/SiblingPrograms.h"

#include "Varlok/CRegKey.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessSpawn.h"
#include "platform/text/StringFormat.h"
#include "platform/threads/StartThread.h"

#include <string_view>
#include <sys/wait.h>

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
    if (language == syncLanguage) {
        LogFormat(TRACE_DEBUG1, "%s: %s lang already set for %s", caller, displayName, language.c_str());
        return program;
    }
    LogFormat(TRACE_INFO, "%s: changing %s lang from %s to %s", caller, displayName, language.c_str(),
              syncLanguage.c_str());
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
    pid_t pid = 0;
    const DWORD error = platform::process::spawnProgram(path, {path}, pid);
    if (error != ERROR_SUCCESS)
        return {false, error};
    // The program runs on its own; reaping it when it ends keeps no zombie behind.
    platform::startThread([pid] { (void)waitpid(pid, nullptr, 0); }).detach();
    return {true, ERROR_SUCCESS};
}

std::string TorvaIISettPath(std::string ownPath) {
    for (const std::string_view spelling : kSyncProgramSpellings)
        replaceAll(ownPath, spelling, kSettingsProgramName);
    return ownPath;
}
