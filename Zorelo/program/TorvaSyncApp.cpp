#include "Zorelo/program/TorvaSyncApp.h"

#include "Saplow/SaplowResources.h"
#include "Varlok/CRegKey.h"
#include "Varlok/CTranslationsManager.h"
#include "Varlok/CUtilities.h"
#include "Varlok/CUtilitiesException.h"
#include "Zorelo/program/TorvaSyncDlg.h"
#include "Zorelo/registration/RegistrationBuffers.h"
#include "Zorelo/shell/ConfigSyncReg.h"
#include "Zorelo/shell/StopRequest.h"
#include "Zorelo/shell/StopRequestCount.h"
#include "Zorelo/shell/SyncSwitches.h"
#include "common/SharedMemory.h"
#include "common/StartWithoutLog.h"
#include "common/UnusableObjects.h"
#include "common/Utility.h"
#include "platform/fs/Folders.h"
#include "platform/messages/ThreadId.h"
#include "platform/sync/SyncFolder.h"
#include "platform/text/StringFormat.h"
#include "platform/udev/ProgramPortCatalog.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowMessagePump.h"
#include "records/SyncMemoryValues.h"
#include "resource_ids/SyncIds.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/utsname.h>
#include <unistd.h>

using namespace saplow::ids;

namespace {

constexpr const char* kTorvaSyncAppTag = "CTorvaSyncApp::InitInstance";
constexpr const char* kSuiteKey = "Software\\Corvantis";
constexpr const char* kPredecessorKey = "TorvaSync Settings";

// The file a wait of the named objects ran out on, else their folder.
std::string WhereObjectsFailed(const std::string& timedOutFile) {
    return timedOutFile.empty() ? platform::syncObjectFolderPath() : timedOutFile;
}

} // namespace

CTorvaSyncApp::CTorvaSyncApp() {
    SetSuiteApplication(this);
}

CTorvaSyncApp::~CTorvaSyncApp() {
    m_pMainDialog.reset();
    m_pump.reset();
    SetSuiteApplication(nullptr);
}

CTranslationsManager* CTorvaSyncApp::GetTranslationsManager() {
    if (!m_pTranslations) {
        LogMessage("Program error - no translations manager", TRACE_ERROR);
        platform::ui::messageBox("Program error - no translations manager", MB_ICONSTOP);
    }
    return m_pTranslations.get();
}

std::string CTorvaSyncApp::GetLanguage() const {
    if (m_pConfig && !m_pConfig->GetLanguage().empty())
        return m_pConfig->GetLanguage();
    return CTranslationsManager::szISO639_3Codes[CTranslationsManager::getDesignLang()];
}

DWORD CTorvaSyncApp::GetDWordValue(const char* valueName, DWORD defaultValue) const {
    return m_pConfig ? m_pConfig->GetDWordValue(valueName, defaultValue) : defaultValue;
}

HWND CTorvaSyncApp::GetMainWindow() const {
    return m_pMainDialog ? m_pMainDialog->WindowHandle() : nullptr;
}

RegistrationBuffers& CTorvaSyncApp::GetRegistrationBuffers() {
    return *m_registrationBuffers;
}

void CTorvaSyncApp::ZeroRegDocs(const char* caller) {
    if (!m_registrationBuffers)
        return;
    m_registrationBuffers->record.fill(0);
    m_registrationBuffers->document.fill(0);
    LogFormat(
        TRACE_INFO, "%s:%s zeroed regdocs 0x%x and 0x%x", caller, "ZeroRegDocs",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_registrationBuffers->record.data())),
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_registrationBuffers->document.data())));
}

StartOutcome CTorvaSyncApp::InitInstance(std::span<const std::string> arguments) {
    try {
        if (const StartOutcome outcome = RunStartUp(arguments); outcome != StartOutcome::Failed)
            return outcome;
    } catch (const CUtilitiesException& error) {
        if (m_pUtils)
            LogFormat(TRACE_ERROR, "%s: %s", kTorvaSyncAppTag, error.what());
        else
            TellStartWithoutLog(kTorvaSyncAppTag, "sync program", m_strErrorFile, error.what());
    }
    FailStart();
    return StartOutcome::Failed;
}

StartOutcome CTorvaSyncApp::RunStartUp(std::span<const std::string> arguments) {
    const SyncSwitches switches = EvaluateSyncSwitches(arguments);
    // Only the program that goes on to run keeps the running one's log as the
    // ".prev" copy; a second program and a request append to the log.
    const bool normalStart = !switches.startService && !switches.stopRequest;
    // The objects' folder is looked at first, so that a refusal names its owner and mode.
    if (normalStart && platform::syncObjectFolder(&m_objectFolderRefusal)) {
        // The store's opening, the turn and the count share one deadline.
        const platform::WaitLimit startWaits =
            platform::WaitLimit::until(platform::WaitClock::now() + kSyncInstanceStepsWait);
        // Held from before the instance is claimed, so a stop request from
        // then on stays in the store, and counted then, so it is not missed.
        m_startStore.emplace(
            kSyncMemoryName, kSyncMemorySize, nullptr,
            [this](const std::string& text, int level) { return LogOnceLogged(text, level); }, startWaits);
        // Counted and claimed in one turn, which a stop request asks and raises in.
        const SyncInstanceTurn turn(startWaits);
        if (!turn.held())
            (void)LogOnceLogged(
                platform::formatString("%s: the instance was claimed without its turn", kTorvaSyncAppTag),
                TRACE_WARNING);
        // A store that could not be opened or read keeps its reason, which is told below.
        if (m_startStore->IsOpen())
            m_stopRequestsBeforeStart = StopRequestCount(*m_startStore);
        // The claim records the count, so a stop request can tell a start after it from the program it asked.
        if (m_stopRequestsBeforeStart)
            m_instance = acquireSyncInstance(*m_stopRequestsBeforeStart);
    }
    if (!MakeLog(normalStart && m_instance))
        return StartOutcome::Failed;
    for (const auto& [text, level] : m_linesBeforeTheLog)
        LogMessage(text, level);
    m_linesBeforeTheLog.clear();
    if (::chdir(m_pUtils->GetExeDir().c_str()) != 0) {
        LogFormat(TRACE_ERROR, "SetCurrentDirectory %s failed, err: %d", m_pUtils->GetExeDir().c_str(),
                  errno);
        return StartOutcome::Failed;
    }
    m_strVersion = CUtilities::GetVersionString(nullptr);
    m_pConfig = std::make_unique<CConfigSyncReg>(m_pUtils.get());

    m_bDebug = switches.debug;
    if (m_bDebug)
        SetTraceLevel(TRACE_DEBUG4, "Zorelo was invoked with debug flag /d");
    if (!LoadConfiguration() || !LoadTranslations())
        return StartOutcome::Failed;
    LoadResources();

    m_registrationBuffers = std::make_unique<RegistrationBuffers>();
    ZeroRegDocs(kTorvaSyncAppTag);
    LogFormat(TRACE_DEBUG3, "%s: Thread ID = 0x%x", kTorvaSyncAppTag, platform::currentThreadId());

    if (switches.platformTest)
        LogPlatformVersion();
    if (switches.startService) {
        // There is no service manager here; the request fails as when no service is registered.
        LogMessage("OpenService failed\n", TRACE_ERROR);
        return StartOutcome::Failed;
    }
    if (switches.stopRequest)
        return RequestStop();
    if (!m_objectFolderRefusal.empty()) {
        ReportUnusableObjects(ObjectFolderRefusalText(IDS_UNUSABLE_OBJECT_FOLDER));
        return StartOutcome::Refused;
    }
    if (!m_instance && m_instance.error != 0) {
        ReportUnusableObjects(IDS_UNUSABLE_OBJECT_FOLDER, m_instance.error, platform::syncObjectFolderPath());
        return StartOutcome::Refused;
    }
    if (!m_stopRequestsBeforeStart) {
        ReportUnusableObjects(IDS_UNUSABLE_SHARED_MEMORY, m_startStore->GetLastError(),
                              WhereObjectsFailed(m_startStore->GetFailedFile()));
        return StartOutcome::Refused;
    }
    return StartMainDialog();
}

bool CTorvaSyncApp::StopRequestedSinceTheCount() {
    const std::optional<DWORD> count = StopRequestCount(*m_startStore);
    return count && *count != StopRequestsBeforeStart();
}

// What is told before the log exists waits for it.
int CTorvaSyncApp::LogOnceLogged(const std::string& text, int level) {
    if (m_pUtils)
        return LogMessage(text, level);
    m_linesBeforeTheLog.emplace_back(text, level);
    return 0;
}

BOOL CTorvaSyncApp::MakeLog(bool rotate) {
    std::string whyNot;
    const std::string folder = platform::suiteDataFolderPath();
    m_strErrorFile = platform::formatString("%s/Zorelo.err", folder.c_str());
    m_strDumpFile = platform::formatString("%s/ZoreloDump.err", folder.c_str());
    if (!platform::suiteDataFolder(&whyNot)) {
        TellStartWithoutLog(kTorvaSyncAppTag, "sync program", m_strErrorFile, whyNot);
        platform::ui::messageBox(platform::formatString("Unable to create KT appdata folder %s\n\n\t%s",
                                                        folder.c_str(), whyNot.c_str()),
                                 MB_ICONSTOP);
        return FALSE;
    }
    m_pUtils = std::make_unique<CUtilities>("Main log", m_strErrorFile.c_str(), nullptr);
    if (rotate)
        m_pUtils->Truncate(kTorvaSyncAppTag);
    m_pUtils->WriteToLog(platform::formatString("Error file: %s", m_strErrorFile.c_str()), true);
    m_pUtils->WriteToLog(platform::formatString("Dump file: %s", m_strDumpFile.c_str()), true);
    return TRUE;
}

BOOL CTorvaSyncApp::LoadConfiguration() {
    if (!m_pConfig->Load()) {
        LogMessage("Failed to load config", TRACE_ERROR);
        return FALSE;
    }
    m_configuration = m_pConfig->GetSyncConfiguration();
    if (m_pConfig->GetVerboseLog() != 0)
        SetTraceLevel(TRACE_DEBUG4, "Registry setting VerboseLog");
    else
        SetTraceLevel(m_pConfig->GetTraceLevel(), kTorvaSyncAppTag);
    LogFormat(TRACE_DEBUG1, "%s: lang: <%s>", kTorvaSyncAppTag, GetLanguage().c_str());
    return TRUE;
}

BOOL CTorvaSyncApp::LoadTranslations() {
    m_pTranslations = std::make_unique<CTranslationsManager>(false, "", false, m_pUtils.get(), eLangAll);
    if (!m_pTranslations->IsValid())
        return FALSE;
    (void)m_pTranslations->SetCurrentLanguage(kTorvaSyncAppTag, GetLanguage().c_str());
    std::string resources;
    m_pTranslations->ListResources(resources);
    LogMessage(resources, TRACE_DEBUG1);
    return TRUE;
}

// The kernel's version stands in for the system's; every version runs the program.
void CTorvaSyncApp::LogPlatformVersion() {
    utsname system{};
    int major = 0;
    int minor = 0;
    if (::uname(&system) == 0)
        (void)std::sscanf(system.release, "%d.%d", &major, &minor);
    LogFormat(TRACE_DEBUG3, "OS version: %d.%d", major, minor);
}

std::string CTorvaSyncApp::Translation(UINT id) const {
    std::string text;
    if (m_pTranslations)
        (void)m_pTranslations->GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}

// The text, the named object's file or folder and the system's reason.
std::string CTorvaSyncApp::UnusableObjectsText(UINT id, DWORD error, const std::string& where) const {
    std::string reason;
    (void)CUtilities::GetSystemErrorDescription(kTorvaSyncAppTag, error, reason);
    return ::UnusableObjectsText(Translation(id), where, reason);
}

// The text, the objects' folder and why it was refused.
std::string CTorvaSyncApp::ObjectFolderRefusalText(UINT id) const {
    return ::UnusableObjectsText(Translation(id), platform::syncObjectFolderPath(), m_objectFolderRefusal);
}

// Without its named objects no program of the suite can meet another: the
// user is told where they are and why they cannot be used.
void CTorvaSyncApp::ReportUnusableObjects(UINT id, DWORD error, const std::string& where) {
    ReportUnusableObjects(UnusableObjectsText(id, error, where));
}

void CTorvaSyncApp::ReportUnusableObjects(const std::string& text) {
    LogFormat(TRACE_ERROR, "%s: %s", kTorvaSyncAppTag, text.c_str());
    platform::ui::messageBox(text, MB_ICONSTOP);
}

std::optional<std::string> CTorvaSyncApp::ResourceModuleFile() const {
    if (!m_resources)
        return platform::executablePath();
    Dl_info library{};
    if (dladdr(reinterpret_cast<const void*>(&SaplowResources), &library) == 0 || !library.dli_fname)
        return std::nullopt;
    return std::string(library.dli_fname);
}

BOOL CTorvaSyncApp::GetResourceFileInfo(std::string& text) const {
    const std::optional<std::string> file = ResourceModuleFile();
    if (!file) {
        text += "*** GetModuleFileName failed ***\n";
        return FALSE;
    }
    text += platform::formatString("Resource file is <%s>", file->c_str());
    return TRUE;
}

void CTorvaSyncApp::LoadResources() {
    if (std::optional<platform::ui::ResourceAttachment> attached = AttachSaplow()) {
        m_resources.emplace(std::move(*attached));
        if (const std::optional<std::string> file = ResourceModuleFile())
            LogFormat(TRACE_DEBUG1, "%s: loaded resources in <%s>", kTorvaSyncAppTag, file->c_str());
        else
            LogFormat(TRACE_ERROR, "%s: *** GetModuleFileName failed <%s> ***\n", kTorvaSyncAppTag, "Saplow");
    } else {
        LogFormat(TRACE_ERROR, "%s: failed to load lang-independent resource DLL <%s>", kTorvaSyncAppTag,
                  "Saplow");
    }
}

// A request from a terminal or a script: what went wrong goes to the log and
// to the error output, as no screen shows a box.
StartOutcome CTorvaSyncApp::RequestStop() {
    // The objects' folder is looked at first, so that a refusal names its owner and mode.
    if (!platform::syncObjectFolder(&m_objectFolderRefusal))
        return RequestFailed(ObjectFolderRefusalText(IDS_STOP_REQUEST_NOT_SENT));
    StopRequest request(platform::WaitClock::now() + kSyncInstanceStepsWait);
    if (const std::optional<StopRequestNotSent> notSent = request.Send())
        return RequestFailed(UnusableObjectsText(IDS_STOP_REQUEST_NOT_SENT, notSent->error,
                                                 WhereObjectsFailed(notSent->timedOutFile)));
    m_pUtils->WriteToLog("Service stop requested", true);
    // The program's end gets its own time, whatever the turn took.
    const StopRequestEnd end = request.AwaitEnd(kStopRequestExitWait);
    if (end.processErrno != 0)
        LogFormat(TRACE_WARNING,
                  "%s: the running program's process could not be had (%s); it was followed by its start "
                  "time instead",
                  kTorvaSyncAppTag, std::strerror(end.processErrno));
    switch (end.outcome) {
    case StopRequestEnd::Outcome::NoneRuns:
    case StopRequestEnd::Outcome::Ended:
        return StartOutcome::Done;
    case StopRequestEnd::Outcome::NotEnded:
        return RequestFailed(Translation(IDS_STOP_REQUEST_NOT_ENDED));
    case StopRequestEnd::Outcome::InstanceUnusable:
        return RequestFailed(
            UnusableObjectsText(IDS_STOP_REQUEST_CANNOT_TELL, end.error, syncInstanceFilePath()));
    case StopRequestEnd::Outcome::ClaimantUnnamed:
        return RequestFailed(platform::formatString("%s\n\n%s",
                                                    Translation(IDS_STOP_REQUEST_CLAIMANT_UNNAMED).c_str(),
                                                    syncInstanceFilePath().c_str()));
    case StopRequestEnd::Outcome::TurnNotHad:
        break;
    }
    return RequestFailed(UnusableObjectsText(IDS_STOP_REQUEST_TURN_NOT_HAD, end.error, end.file));
}

StartOutcome CTorvaSyncApp::RequestFailed(const std::string& text) {
    LogFormat(TRACE_ERROR, "%s: %s", kTorvaSyncAppTag, text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    return StartOutcome::NotDone;
}

StartOutcome CTorvaSyncApp::StartMainDialog() {
    // The process keeps its priority: an idle class would starve the device threads here.
    LogFormat(TRACE_DEBUG3, "%s: priority class left as it is", kTorvaSyncAppTag);
    if (CRegKey suite; suite.Open(HKEY_LOCAL_MACHINE, kSuiteKey, KEY_ALL_ACCESS) == platform::ERROR_SUCCESS)
        (void)suite.RecurseDeleteKey(kPredecessorKey);

    platform::udev::ProgramPortCatalog catalog =
        platform::udev::openProgramPortCatalog(std::getenv("CORVANTIS_PORTS"));
    for (const std::string& problem : catalog.problems)
        LogMessage(problem, TRACE_WARNING);
    m_ports = std::move(catalog.catalog);
    m_pump = std::make_unique<platform::ui::WindowMessagePump>();
    if (std::string resourceFile; GetResourceFileInfo(resourceFile))
        LogMessage(resourceFile, TRACE_DEBUG1);
    // Asked to stop while it started (a first start pauses seconds for its
    // settings): it ends before it starts the threads and windows it would then have to end.
    if (StopRequestedSinceTheCount()) {
        LogFormat(TRACE_INFO, "%s: stop requested while the program started", kTorvaSyncAppTag);
        LogMessage("Shutting down", TRACE_DEBUG3);
        return StartOutcome::Done;
    }
    m_pMainDialog = std::make_unique<CTorvaSyncDlg>(*this, *m_ports, *m_pump);
    if (!m_pMainDialog->Create())
        return StartOutcome::Failed;
    m_pMainDialog->hide();
    return StartOutcome::Run;
}

void CTorvaSyncApp::FailStart() {
    std::string text = "Failed to open crashlog during startup, program cannot proceed";
    if (m_pUtils)
        text = platform::formatString(
            "Problem during startup, program cannot proceed. Please see logfile:\n\n%s",
            m_pUtils->GetLogFileName().c_str());
    platform::ui::messageBox(text, MB_ICONSTOP);
}

int CTorvaSyncApp::ExitInstance() {
    if (m_pMainDialog && m_pMainDialog->HasRunningThreads()) {
        // They use the dialog and the program's state: the process ends around them.
        LogMessage("ExitInstance: threads still run; the process ends with them", TRACE_WARNING);
        std::_Exit(0);
    }
    m_pMainDialog.reset();
    return 0;
}
