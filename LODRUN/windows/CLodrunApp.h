#pragma once
// The journey program's application object: its log, translations and
// resources, the connection to "Data.mdb", "SyncMemory", the instance lock,
// the device shown and its settings; the document and the main frame.

#include "LODRUN/document/JourneyContext.h"
#include "LODRUN/windows/LodrunInstance.h"
#include "Varlok/CDlgMap.h"
#include "Varlok/CMenuMap.h"
#include "common/SuiteApplication.h"
#include "platform/ui/ResourceChain.h"

#include <memory>
#include <optional>
#include <string>

class CLodrunDoc;
class CMainFrame;
class CSharedMemory;
class CSplashWnd;
class CTranslationsManager;
class CUtilities;

enum class JourneyStart {
    Run,    // the main window shows
    Ended,  // nothing failed: the serial choice was cancelled or another journey program runs
    Failed, // the user or the log was told why
};

class CLodrunApp final : public SuiteApplication, public JourneyContext {
public:
    CLodrunApp();
    // Saves the settings of the device shown.
    ~CLodrunApp() override;
    CLodrunApp(const CLodrunApp&) = delete;
    CLodrunApp& operator=(const CLodrunApp&) = delete;

    JourneyStart InitInstance();

    // The framework's services.
    CUtilities* GetUtilities() override { return m_pLog.get(); }
    CTranslationsManager* GetTranslationsManager() override;
    CDlgMap* GetDlgMap() override { return &m_dlgMap; }
    CMenuMap* GetMenuMap() override { return &m_menuMap; }
    [[nodiscard]] std::string GetProgramName() const override { return "LODRUN"; }
    void GetAppVersion(std::string& version) const override { version = m_strVersion; }

    // The document's.
    JourneyDatabase& Database() override { return m_database; }
    JourneySettings& Settings() override { return m_settings; }
    [[nodiscard]] const std::string& Serial() const override { return m_strSerial; }
    [[nodiscard]] std::string Translation(DWORD id) const override;
    void ReportDatabaseError(const platform::localdb::DbStatus& status) override;

    [[nodiscard]] const std::string& GetTitle() const { return m_strTitle; }
    [[nodiscard]] BOOL SerialChosen() const { return m_bSerialChosen; }
    [[nodiscard]] BOOL MapControl() const { return m_bMapControl; }
    [[nodiscard]] CSharedMemory& SharedMemory() { return *m_pSharedMemory; }
    [[nodiscard]] LodrunInstanceLock& InstanceLock() { return *m_instance; }
    [[nodiscard]] CLodrunDoc* GetDocument() { return m_pDocument.get(); }
    [[nodiscard]] CMainFrame* GetMainFrame() { return m_pMainFrame.get(); }
    // The settings saved under the old serial, the new one's loaded.
    void SwitchSerial(const std::string& serial);
    void OnAppAbout();

private:
    // The log, started anew only by the program that runs on.
    BOOL MakeLog(bool startAnew);
    void ReadTraceLevel();
    BOOL LoadTranslations();
    void LoadResources();
    BOOL OpenDatabase();
    void ReportMissingInstallation(const std::string& folder);
    void LogUnusableSyncMemory(DWORD error);
    JourneyStart ChooseSerial();
    void ShowSplash();
    BOOL CreateMainFrame();
    [[nodiscard]] static std::string LocaleDecimalSeparator();

    std::unique_ptr<CUtilities> m_pLog;
    JourneySettings m_settings;
    std::unique_ptr<CSharedMemory> m_pSharedMemory;
    JourneyDatabase m_database;
    std::string m_strSerial;
    std::optional<LodrunInstanceLock> m_instance;
    BOOL m_bSerialChosen = FALSE;
    BOOL m_bMapControl = FALSE;
    std::unique_ptr<CTranslationsManager> m_pTranslations;
    CDlgMap m_dlgMap;
    CMenuMap m_menuMap;
    std::string m_strVersion;
    std::string m_strTitle;

    std::optional<platform::ui::ResourceAttachment> m_resources;
    std::unique_ptr<CSplashWnd> m_pSplash;
    std::unique_ptr<CLodrunDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
