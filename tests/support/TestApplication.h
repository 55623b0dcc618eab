#pragma once
// The running program's services for tests of the framework and the link: a
// program log in a private temporary file, no translations, and the sync
// program's configuration and main window as the test sets them. Installed
// for its lifetime.

#include "Varlok/CDlgMap.h"
#include "Varlok/CMenuMap.h"
#include "Varlok/CUtilities.h"
#include "Zorelo/shell/SyncShell.h"
#include "tests/support/TempFolder.h"

#include <map>
#include <memory>
#include <string>

namespace testing_support {

class TestApplication : public SyncShell {
public:
    explicit TestApplication(std::string programName = "Zorelo");
    ~TestApplication() override;
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    CUtilities* GetUtilities() override { return m_logAvailable ? m_log.get() : nullptr; }
    CTranslationsManager* GetTranslationsManager() override { return m_translations; }
    CDlgMap* GetDlgMap() override { return &m_dlgMap; }
    CMenuMap* GetMenuMap() override { return &m_menuMap; }
    [[nodiscard]] std::string GetProgramName() const override { return m_programName; }
    void GetAppVersion(std::string& version) const override { version = "1.0.0.0"; }

    [[nodiscard]] const SyncConfiguration& GetConfiguration() const override { return m_configuration; }
    [[nodiscard]] DWORD GetDWordValue(const char* valueName, DWORD defaultValue) const override;
    [[nodiscard]] HWND GetMainWindow() const override { return m_mainWindow; }
    RegistrationBuffers& GetRegistrationBuffers() override { return m_registrationBuffers; }

    SyncConfiguration& configuration() { return m_configuration; }
    void setDWordValue(const std::string& name, DWORD value) { m_dwordValues[name] = value; }
    void setMainWindow(HWND window) { m_mainWindow = window; }
    // None until a test gives some; not owned.
    void setTranslationsManager(CTranslationsManager* translations) { m_translations = translations; }

    // Hides the log, as before the program made it; the file stays.
    void SetLogAvailable(bool available) { m_logAvailable = available; }
    [[nodiscard]] const std::string& logPath() const { return m_logPath; }
    // Everything written to the log so far.
    [[nodiscard]] std::string logText() const { return readFile(m_logPath); }

private:
    TempFolder m_folder;
    std::string m_logPath;
    std::string m_programName;
    std::unique_ptr<CUtilities> m_log;
    bool m_logAvailable = true;
    SyncConfiguration m_configuration;
    std::map<std::string, DWORD> m_dwordValues;
    HWND m_mainWindow = nullptr;
    RegistrationBuffers m_registrationBuffers;
    CTranslationsManager* m_translations = nullptr;
    CDlgMap m_dlgMap;
    CMenuMap m_menuMap;
};

} // namespace testing_support
