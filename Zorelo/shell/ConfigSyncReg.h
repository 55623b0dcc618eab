#pragma once
// The sync program's configuration: the values of HKEY_LOCAL_MACHINE
// "Software\Corvantis\CorvantisSync Settings", loaded once at start, and the
// single values the link and the session read afresh from the same key.

#include "Varlok/CRegKey.h"
#include "Varlok/CTranslationsManager.h"
#include "Zorelo/registration/RegistrationDocument.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/SyncSettingsKey.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CUtilities;

inline constexpr const char* kSettingsImportFile = "Settings.reg";

class CConfigSyncReg {
public:
    // Settings.reg is looked for in importFolder: the program's own folder
    // unless a test names another.
    explicit CConfigSyncReg(const CUtilities* log, std::string importFolder = {});

    // TRUE when one round read every required value and wrote back every
    // missing default; after each failed round Settings.reg is imported and
    // the next round waits 5 s. At most three rounds.
    [[nodiscard]] BOOL Load();

    // Read on every call; "TRACE_DEBUG4" when the key or value is missing.
    [[nodiscard]] int GetTraceLevel() const;
    [[nodiscard]] DWORD GetDWordValue(const char* valueName, DWORD defaultValue) const;
    [[nodiscard]] std::string GetStringValue(const char* valueName, const std::string& defaultValue) const;

    // Sets the language and writes it to "Lang" at once.
    BOOL SetLanguage(eLang language);
    [[nodiscard]] BOOL SetValueRealTime(const char* valueName, const std::string& text) const;
    [[nodiscard]] BOOL Save() const;

    // Dormant: the older registration documents of the "Registration" subkey.
    [[nodiscard]] bool LookupRegistrationDocument(const std::string& serialText);
    [[nodiscard]] bool IsDocumentRegistered(const RegistrationDocument& document,
                                            const std::string& serialText) const;

    [[nodiscard]] SyncConfiguration GetSyncConfiguration() const;
    [[nodiscard]] const std::string& GetLanguage() const { return m_strLanguage; }
    [[nodiscard]] DWORD GetVerboseLog() const { return m_dwVerboseLog; }
    [[nodiscard]] const std::string& GetLogFileName() const { return m_strLogFile; }
    [[nodiscard]] const std::vector<std::string>& GetRegistrationNames() const {
        return m_strRegistrationNames;
    }

private:
    [[nodiscard]] bool LoadRound();
    [[nodiscard]] bool ApplyInstallerLanguage(CRegKey& key);
    [[nodiscard]] bool ReadRequiredValues(CRegKey& key);
    [[nodiscard]] bool ReadLanguage(CRegKey& key);
    [[nodiscard]] bool ReadDefaultedValues(CRegKey& key);
    [[nodiscard]] bool RunRegistryImport(const std::string& path) const;
    [[nodiscard]] bool LookupDocumentBelow(HKEY root, const std::string& serialText);

    std::string m_strLogFile;
    DWORD m_dwTimeout = 1;
    DWORD m_dwInternetTimeout = 20;
    std::string m_strServerAddress;
    DWORD m_dwServerPort = 0;
    DWORD m_dwThreadExitTime = 0;
    std::string m_strLanguage;
    DWORD m_dwBlockTimeout = 0;
    DWORD m_dwUFBSize = 0;
    DWORD m_dwVerboseLog = 0;
    DWORD m_dwCtrlFlags = 0;
    std::vector<std::string> m_strRegistrationNames;

    std::string m_strImportFolder;
};
