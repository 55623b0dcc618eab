#pragma once
// The settings program's application object: its log, configuration,
// translations and resources, the shared block of the running sync program,
// the single-instance event, and the flags the pages raise.

#include "KT_SETTINGS/database/DatabaseLists.h"
#include "KT_SETTINGS/document/QuorlanConfig.h"
#include "Varlok/CDlgMap.h"
#include "Varlok/CMenuMap.h"
#include "common/SuiteApplication.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/sync/NamedEvent.h"
#include "platform/ui/ResourceChain.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CSharedMemory;
class DbError;
class CTranslationsManager;
class CUtilities;

inline constexpr const char* kSettingsProgramEvent = "TorvaIISettingsProgram";

class CQuorlanApp final : public SuiteApplication {
public:
    CQuorlanApp();
    ~CQuorlanApp() override;
    CQuorlanApp(const CQuorlanApp&) = delete;
    CQuorlanApp& operator=(const CQuorlanApp&) = delete;

    // Prepares everything, runs the sheet and returns when it closed; the
    // process's exit code.
    int InitInstance(std::span<const std::string> arguments);

    CUtilities* GetUtilities() override { return m_pUtils.get(); }
    CTranslationsManager* GetTranslationsManager() override;
    CDlgMap* GetDlgMap() override { return &m_dlgMap; }
    CMenuMap* GetMenuMap() override { return &m_menuMap; }
    [[nodiscard]] std::string GetProgramName() const override { return "Quorlan"; }
    void GetAppVersion(std::string& version) const override { version = GetVersion(); }
    [[nodiscard]] std::string GetVersion() const;
    [[nodiscard]] static const char* GetEventSource() { return "Ostrel"; }

    [[nodiscard]] CQuorlanConfig* GetConfig() { return m_pConfig.get(); }
    [[nodiscard]] CSharedMemory* GetSharedMemory() { return m_pSharedMemory.get(); }
    // The translation of a text id in the current language; empty without one.
    [[nodiscard]] std::string Text(UINT id) const;
    // The start-up steps a test runs without the rest: translations of the language.
    bool LoadTranslations(const std::string& language);
    void UseConfig(std::unique_ptr<CQuorlanConfig> config) { m_pConfig = std::move(config); }
    void UseSharedMemory(std::unique_ptr<CSharedMemory> memory);
    // Database mode: the connection, the two lists and the access level as
    // the mode. Throws DbError when the connection cannot be opened.
    void PrepareDatabaseMode();

    // Database mode's connection; closed in user mode.
    [[nodiscard]] platform::odbc::OdbcConnection& GetDatabase() { return m_database; }
    [[nodiscard]] const quorlan::CodeNames& GetCountries() const { return m_countries; }
    [[nodiscard]] const quorlan::CodeNames& GetLocationTypes() const { return m_locationTypes; }

    BOOL m_bDeviceLoaded = FALSE;
    BOOL m_bChanged = FALSE;
    BOOL m_bOdometerChanged = FALSE;

private:
    // The event that marks the running user-mode instance: false when another
    // holds it, nothing when it cannot be had at all, with what to tell in whyNot.
    [[nodiscard]] std::optional<bool> TakeUserModeInstance(std::string& whyNot);
    // Tells why the instance cannot be had, and ends the start with 1.
    [[nodiscard]] int RefuseWithoutInstance(const std::string& text);
    // A log that is not rotated is added to: the run before stays in it.
    [[nodiscard]] bool MakeLog(bool rotate);
    // False with the cause in whyNot, for the box's second line.
    [[nodiscard]] bool LoadConfiguration(std::string& whyNot);
    void LoadResources();
    int RunUserMode();
    int RunDatabaseMode();
    void ShowDatabaseError(const DbError& error) const;
    // The text of the id, in English when no translation has it yet.
    [[nodiscard]] std::string TextOrBuiltIn(UINT id) const;
    void ShowText(UINT id, UINT type) const;
    // The store the sync program shares cannot be opened: the system's reason.
    void ShowUnusableSharedMemory(DWORD error) const;

    std::unique_ptr<CUtilities> m_pUtils;
    std::unique_ptr<CQuorlanConfig> m_pConfig;
    std::unique_ptr<CTranslationsManager> m_pTranslations;
    std::unique_ptr<CSharedMemory> m_pSharedMemory;
    std::optional<platform::NamedEvent> m_instanceEvent;
    std::optional<platform::ui::ResourceAttachment> m_resources;
    platform::odbc::OdbcConnection m_database;
    quorlan::CodeNames m_countries;
    quorlan::CodeNames m_locationTypes;
    CDlgMap m_dlgMap;
    CMenuMap m_menuMap;
};

// The running settings program, or null.
[[nodiscard]] CQuorlanApp* GetQuorlanApp();
