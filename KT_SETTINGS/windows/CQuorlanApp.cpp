/*
 * Starts the settings program and runs its main sheet in user mode or database mode. InitInstance
 * sets the order: fault translator, single-instance event (user mode alone), log, configuration,
 * translations, resources, then the run of the chosen mode; later steps rely on what earlier ones
 * left in the members. User mode takes the device's settings from the memory block shared with the
 * sync program, while database mode opens a connection and derives its mode from the user's access
 * level. Texts come from the translations once they are loaded and from a small built-in table
 * before that.
 */
#include "KT_SETTINGS/windows/CQuorlanApp.h"

#include "KT_SETTINGS/database/DatabaseAccessLevel.h"
#include "KT_SETTINGS/database/DatabaseConnect.h"
#include "KT_SETTINGS/document/CSeException.h"
#include "KT_SETTINGS/document/QuorlanSwitches.h"
#include "KT_SETTINGS/document/SeTranslator.h"
#include "KT_SETTINGS/document/SettingsHandBack.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "Varlok/CTranslationsManager.h"
#include "Varlok/CUtilities.h"
#include "Varlok/CUtilitiesException.h"
#include "common/SharedMemory.h"
#include "common/StartWithoutLog.h"
#include "common/UnusableObjects.h"
#include "common/Utility.h"
#include "common/ui/ResourceLibraryLoading.h"
#include "database/DatabaseNotice.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/Folders.h"
#include "platform/odbc/DbError.h"
#include "platform/sync/SyncFolder.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MessageBoxes.h"
#include "records/DeviceTypes.h"
#include "records/SettingsCodec.h"
#include "resource_ids/SettingsIds.h"

#include <array>
#include <cstdio>
#include <new>

using namespace saplow::ids;

namespace {

constexpr const char* kCaller = "CQuorlanApp::InitInstance";
constexpr const char* kAlertList = "";
// The arguments ShowDatabaseError passes to the translated format, in order: the return code as an
// int, then two strings. A change to that argument list needs the same change here.
constexpr const char* kDatabaseErrorConversions = "dss";
constexpr const char* kNoSingleInstance =
    "The settings program cannot make sure that it runs only once, so it does not start:";

// What the start-up can say before any translation is loaded.
struct BuiltInText {
    UINT id;
    const char* text;
};
// TextOrBuiltIn returns an empty text for an id that has neither a translation nor an entry here,
// so a message that can appear before LoadTranslations has succeeded needs its entry.
constexpr std::array<BuiltInText, 4> kBuiltInTexts{{
    {IDS_CONFIG_FAILED, "The program's configuration could not be read. Please reinstall the program."},
    {IDS_NO_SYNC_PROGRAM,
     "Please start Corvantis Sync first: the settings are read from the connected device."},
    {IDS_NO_UNIT_SETTINGS,
     "No device settings are available. Please connect your device and wait until it is found."},
    {IDS_SYNC_MEMORY_UNUSABLE, "The memory that Corvantis Sync shares with this program cannot be opened, so "
                               "the settings cannot be read:"},
}};

// The kinds of a format's conversions in order, "%%" left out.
std::string conversionKinds(const std::string& format) {
    std::string kinds;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // Passes over flags, width, precision and length letters to reach the conversion itself:
        // "%-5.2lf" adds "f". '*' and '$' are not in the set, so "%1$s" adds "$" and such a format
        // cannot match "dss".
        i = format.find_first_not_of("-+ #0123456789.hlLqjzt", i + 1);
        // A format that ends inside a conversion, such as "50%", adds nothing for it.
        if (i == std::string::npos)
            break;
        // For "%%" the search stops at the second '%'; leaving the index there keeps that sign
        // from being taken as the start of a new conversion.
        if (format[i] != '%')
            kinds += format[i];
    }
    return kinds;
}

} // namespace

// Null when no application is registered or when the registered one is of another class, so
// callers have to check the result.
CQuorlanApp* GetQuorlanApp() {
    return dynamic_cast<CQuorlanApp*>(GetSuiteApplication());
}

CQuorlanApp::CQuorlanApp() {
    SetSuiteApplication(this);
}

CQuorlanApp::~CQuorlanApp() {
    // The members are destroyed after this body, m_pUtils among them, so the fault log has to let
    // go of it first.
    SetFaultLog(nullptr);
    SetSuiteApplication(nullptr);
}

// Takes ownership, and a block held before is destroyed. The body stands here because the header
// only forward-declares CSharedMemory, and destroying one needs the full class.
void CQuorlanApp::UseSharedMemory(std::unique_ptr<CSharedMemory> memory) {
    m_pSharedMemory = std::move(memory);
}

CTranslationsManager* CQuorlanApp::GetTranslationsManager() {
    return m_pTranslations.get();
}

std::string CQuorlanApp::GetVersion() const {
    return CUtilities::GetVersionString(nullptr);
}

std::string CQuorlanApp::Text(UINT id) const {
    std::string text;
    // Until LoadTranslations has succeeded there is no manager, and the empty result is what makes
    // TextOrBuiltIn turn to its table.
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, true, false);
    return text;
}

std::string CQuorlanApp::TextOrBuiltIn(UINT id) const {
    std::string text = Text(id);
    if (text.empty())
        for (const BuiltInText& builtIn : kBuiltInTexts)
            if (builtIn.id == id)
                text = builtIn.text;
    return text;
}

void CQuorlanApp::ShowText(UINT id, UINT type) const {
    platform::ui::messageBox(TextOrBuiltIn(id), type);
}

void CQuorlanApp::ShowUnusableSharedMemory(DWORD error) const {
    const std::string text = TextOrBuiltIn(IDS_SYNC_MEMORY_UNUSABLE) + "\n\n" + platform::errorLine(error);
    // The text goes in as an argument, not as the format, so a percent sign in a translation or a
    // system message is printed as it stands.
    LogFormat(TRACE_ERROR, "%s: %s", kCaller, text.c_str());
    platform::ui::messageBox(text, MB_ICONSTOP);
}

int CQuorlanApp::InitInstance(std::span<const std::string> arguments) {
    // First of all, so that a fault of the start-up is told too: until the
    // log exists, on standard error and in the box.
    (void)InstallSeTranslator(platform::executablePath().value_or(""));
    // Decided before anything else is set up, because only user mode is limited to one instance;
    // database mode skips the event altogether.
    const bool databaseMode = IsDatabaseModeRequested(arguments);
    // A second user-mode start ends before it touches the running one's log.
    if (!databaseMode) {
        std::string whyNot;
        // Three outcomes: nothing when the event cannot be had, which refuses the start; false
        // when another instance holds it, which ends this start quietly with 0; true when this is
        // the first, which goes on.
        const std::optional<bool> taken = TakeUserModeInstance(whyNot);
        if (!taken)
            return RefuseWithoutInstance(whyNot);
        if (!*taken)
            return 0;
    }
    if (!MakeLog(true))
        return 1;
    // The fault log borrows the pointer that m_pUtils owns; the destructor takes it back.
    SetFaultLog(m_pUtils.get());
    if (std::string whyNot; !LoadConfiguration(whyNot)) {
        // The cause says what mends it, which the text alone does not.
        platform::ui::messageBox(TextOrBuiltIn(IDS_CONFIG_FAILED) + "\n" + whyNot, MB_ICONSTOP);
        return 1;
    }
    // Needs both steps before it: the language comes from the configuration, and the manager is
    // given the log held by m_pUtils.
    if (!LoadTranslations(m_pConfig->Lang))
        return 1;
    LoadResources();
    if (databaseMode)
        return RunDatabaseMode();
    return RunUserMode();
}

std::optional<bool> CQuorlanApp::TakeUserModeInstance(std::string& whyNot) {
    std::string folderRefusal;
    // Checked ahead of the event so that a folder that cannot be used is told with its own path
    // and reason.
    if (!platform::syncObjectFolder(&folderRefusal)) {
        whyNot = UnusableObjectsText(kNoSingleInstance, platform::syncObjectFolderPath(), folderRefusal);
        return std::nullopt;
    }
    // The one user-mode instance holds the event; a second one finds it held and ends.
    m_instanceEvent = platform::NamedEvent::open(kSettingsProgramEvent);
    if (!m_instanceEvent) {
        whyNot = UnusableObjectsText(kNoSingleInstance, platform::NamedEvent::filePath(kSettingsProgramEvent),
                                     platform::errorLine(platform::lastError()));
        return std::nullopt;
    }
    // True only for the start that made the event. The event stays in the member, and so is held
    // as long as the application object lives.
    return m_instanceEvent->created();
}

// Whether another instance runs is not known, so its log is added to, never started anew.
int CQuorlanApp::RefuseWithoutInstance(const std::string& text) {
    // First, as the log may be the very thing that cannot be made.
    std::fprintf(stderr, "%s: %s\n", kCaller, text.c_str());
    if (!MakeLog(false))
        return 1;
    LogFormat(TRACE_ERROR, "%s: %s", kCaller, text.c_str());
    platform::ui::messageBox(text, MB_ICONSTOP);
    return 1;
}

bool CQuorlanApp::MakeLog(bool rotate) {
    std::string whyNot;
    const bool folderReady = platform::suiteDataFolder(&whyNot).has_value();
    const std::string purpose = platform::formatString("%s log startup", GetProgramName().c_str());
    const std::string path = platform::suiteDataFolderPath() + "/quorlan_applog.txt";
    try {
        // Thrown inside the try so that a missing folder and a log that cannot be opened end in
        // the same handler, with the same messages.
        if (!folderReady)
            throw CUtilitiesException(whyNot);
        m_pUtils = std::make_unique<CUtilities>(purpose.c_str(), path.c_str(), kAlertList);
    } catch (const CUtilitiesException& error) {
        TellStartWithoutLog(kCaller, "settings program", path, error.what());
        platform::ui::messageBox(
            platform::formatString("%s: Unable to open default logfile for <%s>\n\nProgram will now close",
                                   kCaller, purpose.c_str()),
            MB_ICONSTOP);
        return false;
    }
    if (rotate)
        m_pUtils->Truncate(kCaller);
    return true;
}

bool CQuorlanApp::LoadConfiguration(std::string& whyNot) {
    std::unique_ptr<CQuorlanConfig> config;
    try {
        config = std::make_unique<CQuorlanConfig>();
    } catch (const std::bad_alloc&) {
        // The cause is filled in here because Load never runs in this case; the empty pointer then
        // leads into the failure branch below.
        whyNot = platform::errorLine(platform::ERROR_NOT_ENOUGH_MEMORY);
    }
    if (!config || !config->Load(&whyNot)) {
        LogAndTell(
            platform::formatString("%s: the configuration cannot be read: %s", kCaller, whyNot.c_str()),
            TRACE_ERROR);
        return false;
    }
    // The configuration becomes visible through GetConfig only after Load succeeded, so a failed
    // read leaves the member as it was.
    m_pConfig = std::move(config);
    SetTraceLevel(m_pConfig->GetTraceLevel(), kCaller);
    return true;
}

bool CQuorlanApp::LoadTranslations(const std::string& language) {
    m_pTranslations = std::make_unique<CTranslationsManager>(false, "", false, m_pUtils.get(), eLangAll);
    if (!m_pTranslations->IsValid()) {
        LogFormat(TRACE_ERROR, "%s: failed to allocate TranslationsManager", kCaller);
        // Without the manager, Text returns empty texts instead of asking an invalid one.
        m_pTranslations.reset();
        return false;
    }
    // An empty language means none is configured, and the design language's code is used. The
    // result of setting the language is ignored, so the start goes on either way.
    const std::string current =
        language.empty() ? CTranslationsManager::szISO639_3Codes[CTranslationsManager::getDesignLang()]
                         : language;
    (void)m_pTranslations->SetCurrentLanguage(kCaller, current.c_str());
    std::string resources;
    m_pTranslations->ListResources(resources);
    LogMessage(resources, TRACE_DEBUG1);
    return true;
}

void CQuorlanApp::LoadResources() {
    LoadResourceLibrary(kCaller, m_resources);
}

int CQuorlanApp::RunUserMode() {
    // The settings of user mode go to the sync program, whatever the registry says.
    m_pConfig->Mode = 0;
    m_pSharedMemory = std::make_unique<CSharedMemory>(kSyncMemoryName, kSyncMemorySize);
    // A store that cannot be opened says nothing of whether the sync program runs.
    if (!m_pSharedMemory->IsOpen()) {
        ShowUnusableSharedMemory(m_pSharedMemory->GetLastError());
        return 0;
    }
    // Having created the block means that it did not exist before, so no sync program was there to
    // fill it.
    if (m_pSharedMemory->IsCreated()) {
        ShowText(IDS_NO_SYNC_PROGRAM, MB_ICONEXCLAMATION);
        return 1;
    }
    if (m_pSharedMemory->GetDwordValue(kSettingsValidValue, 0) == 0) {
        ShowText(IDS_NO_UNIT_SETTINGS, MB_ICONEXCLAMATION);
        return 1;
    }
    m_pConfig->DeviceType = static_cast<LONG>(m_pSharedMemory->GetDwordValue("DEVICE", 0xFFFFFFFF));
    SettingsAnswer answer{};
    DWORD length = static_cast<DWORD>(answer.size());
    // The order matters: the device type is checked first, then the value is read, and it is
    // converted only when its length equals the whole answer. A shorter value would leave the rest
    // of the array at zero and is refused like a missing one.
    if (!IsSecondGeneration(static_cast<DWORD>(m_pConfig->DeviceType)) ||
        !m_pSharedMemory->GetValue(kSettingsValue, answer.data(), length) || length != answer.size() ||
        !ConvertMessageToSettings(answer, *m_pConfig->pSettings)) {
        ShowText(IDS_NO_UNIT_SETTINGS, MB_ICONEXCLAMATION);
        return 1;
    }
    CMainWindow sheet(Text(IDS_SHEET_CAPTION));
    (void)sheet.DoModal();
    return 0;
}

void CQuorlanApp::PrepareDatabaseMode() {
    m_pConfig->DeviceType = -1;
    // Outside the try, so a DbError from opening the connection reaches the caller, whereas one
    // from reading the lists is handled here.
    OpenDatabase(m_database, *m_pConfig);
    try {
        m_countries = LoadCountryList(m_database);
        m_locationTypes = LoadLocationTypeList(m_database);
    } catch (const DbError& error) {
        LogFormat(TRACE_ERROR, "%s: the lists could not be read: %s", kCaller, error.m_strError.c_str());
        // Without the lists the sheet still opens, in the mode that belongs to an unknown access
        // level; the user's level is not asked for.
        m_pConfig->Mode = ModeFromAccessLevel(std::nullopt);
        return;
    }
    m_pConfig->Mode = ModeFromAccessLevel(FetchAccessLevel(m_database, LoginName()));
    LogFormat(TRACE_INFO, "%s: database mode %d", kCaller, static_cast<int>(m_pConfig->Mode));
}

int CQuorlanApp::RunDatabaseMode() {
    // Set before the connection is opened, so that notices raised while connecting are shown too.
    SetDatabaseNoticeSink([](const std::string& text) { platform::ui::messageBox(text, MB_OK); });
    try {
        PrepareDatabaseMode();
        // Built only after PrepareDatabaseMode, as the mode and the device type in the
        // configuration must be settled before pages read them.
        CMainWindow sheet(Text(IDS_SHEET_CAPTION));
        (void)sheet.DoModal();
        return 0;
    } catch (const DbError& error) {
        ShowDatabaseError(error);
    } catch (const CSeException& error) {
        (void)error.ReportError(MB_ICONSTOP);
    } catch (const std::bad_alloc& error) {
        platform::ui::messageBox(error.what(), MB_ICONSTOP);
    } catch (...) {
        ShowText(IDS_UNEXPECTED_ERROR, MB_ICONSTOP);
    }
    return 1;
}

// The translated format is used only if its conversions are exactly "dss", since others would read
// the arguments wrongly. "Error %d: %s (%s)" passes; "%s: %d %s" gives "sds", so it is printed as
// plain text with the three values on the lines below. An empty translation takes the same way,
// and the values are still shown.
void CQuorlanApp::ShowDatabaseError(const DbError& error) const {
    const std::string format = Text(IDS_DATABASE_ERROR);
    // A translation whose conversions differ is shown with the values after it.
    const std::string text =
        conversionKinds(format) == kDatabaseErrorConversions
            ? platform::formatString(format.c_str(), static_cast<int>(error.m_nRetCode),
                                     error.m_strError.c_str(), error.m_strStateNativeOrigin.c_str())
            : platform::formatString("%s\n%d\n%s\n%s", format.c_str(), static_cast<int>(error.m_nRetCode),
                                     error.m_strError.c_str(), error.m_strStateNativeOrigin.c_str());
    LogFormat(TRACE_ERROR, "%s: %s", kCaller, text.c_str());
    platform::ui::messageBox(text, MB_ICONSTOP);
}
