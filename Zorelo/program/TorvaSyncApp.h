#pragma once
// The sync program's application object: its log, configuration,
// translations and resources, its command-line switches, and the hidden
// main dialog that runs until the program exits.

#include "Varlok/CDlgMap.h"
#include "Varlok/CMenuMap.h"
#include "Zorelo/shell/SyncInstance.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/SharedMemory.h"
#include "platform/threads/AutoResetEvent.h"
#include "platform/ui/ResourceChain.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CConfigSyncReg;
class CTorvaSyncDlg;
class CUtilities;
class CTranslationsManager;

namespace platform::udev {
class PortCatalog;
}
namespace platform::ui {
class WindowMessagePump;
}

enum class StartOutcome {
    Run,     // the hidden dialog runs until the program exits
    Done,    // a request ("/t") was carried out
    NotDone, // a request could not be carried out; the user was told why
    Failed,  // the user was told why
    Refused, // the program cannot run here; the user was told why
};

class CTorvaSyncApp final : public SyncShell {
public:
    CTorvaSyncApp();
    ~CTorvaSyncApp() override;
    CTorvaSyncApp(const CTorvaSyncApp&) = delete;
    CTorvaSyncApp& operator=(const CTorvaSyncApp&) = delete;

    StartOutcome InitInstance(std::span<const std::string> arguments);
    // After the message loop: the dialog and its threads go; the process's exit code.
    int ExitInstance();

    CUtilities* GetUtilities() override { return m_pUtils.get(); }
    CTranslationsManager* GetTranslationsManager() override;
    CDlgMap* GetDlgMap() override { return &m_dlgMap; }
    CMenuMap* GetMenuMap() override { return &m_menuMap; }
    [[nodiscard]] std::string GetProgramName() const override { return "Zorelo"; }
    void GetAppVersion(std::string& version) const override { version = m_strVersion; }

    [[nodiscard]] const SyncConfiguration& GetConfiguration() const override { return m_configuration; }
    [[nodiscard]] DWORD GetDWordValue(const char* valueName, DWORD defaultValue) const override;
    [[nodiscard]] HWND GetMainWindow() const override;
    RegistrationBuffers& GetRegistrationBuffers() override;

    [[nodiscard]] CConfigSyncReg* GetConfig() { return m_pConfig.get(); }
    // The configuration's language, which the language command changes; the
    // design language when it names none.
    [[nodiscard]] std::string GetLanguage() const;
    [[nodiscard]] CTorvaSyncDlg* GetMainDialog() { return m_pMainDialog.get(); }
    [[nodiscard]] platform::AutoResetEvent& ExitEvent() { return m_exitEvent; }
    // Appends "Resource file is <...>", naming the file the dialogs come from.
    BOOL GetResourceFileInfo(std::string& text) const;
    // Held from start-up on by the program that runs; nothing in a second one.
    [[nodiscard]] const SyncInstanceClaim& InstanceClaim() const { return m_instance; }
    // The stop requests raised before the instance was claimed; any beyond them end the program.
    [[nodiscard]] DWORD StopRequestsBeforeStart() const { return m_stopRequestsBeforeStart.value_or(0); }
    // Zeroes the registration record and document buffers.
    void ZeroRegDocs(const char* caller);

private:
    StartOutcome RunStartUp(std::span<const std::string> arguments);
    BOOL MakeLog(bool rotate);
    int LogOnceLogged(const std::string& text, int level);
    BOOL LoadConfiguration();
    BOOL LoadTranslations();
    void LoadResources();
    [[nodiscard]] std::optional<std::string> ResourceModuleFile() const;
    [[nodiscard]] std::string Translation(UINT id) const;
    [[nodiscard]] std::string UnusableObjectsText(UINT id, DWORD error, const std::string& where) const;
    [[nodiscard]] std::string ObjectFolderRefusalText(UINT id) const;
    void ReportUnusableObjects(UINT id, DWORD error, const std::string& where);
    void ReportUnusableObjects(const std::string& text);
    void LogPlatformVersion();
    StartOutcome RequestStop();
    // Any request raised since the start counted them ends the program, as the watcher finds later on.
    [[nodiscard]] bool StopRequestedSinceTheCount();
    StartOutcome RequestFailed(const std::string& text);
    StartOutcome StartMainDialog();
    void FailStart();

    std::vector<std::pair<std::string, int>> m_linesBeforeTheLog;
    // Why the folder of the named objects cannot be used; empty when it can.
    std::string m_objectFolderRefusal;
    std::optional<CSharedMemory> m_startStore;
    // Nothing where the store could not be opened or read.
    std::optional<DWORD> m_stopRequestsBeforeStart;
    SyncInstanceClaim m_instance;
    std::unique_ptr<CUtilities> m_pUtils;
    platform::AutoResetEvent m_exitEvent;
    std::unique_ptr<CConfigSyncReg> m_pConfig;
    std::unique_ptr<RegistrationBuffers> m_registrationBuffers;
    std::string m_strVersion;
    bool m_bDebug = false;
    std::unique_ptr<CTranslationsManager> m_pTranslations;
    CDlgMap m_dlgMap;
    CMenuMap m_menuMap;
    SyncConfiguration m_configuration;
    std::string m_strErrorFile;
    std::string m_strDumpFile;

    std::optional<platform::ui::ResourceAttachment> m_resources;
    std::unique_ptr<platform::udev::PortCatalog> m_ports;
    std::unique_ptr<platform::ui::WindowMessagePump> m_pump;
    std::unique_ptr<CTorvaSyncDlg> m_pMainDialog;
};
