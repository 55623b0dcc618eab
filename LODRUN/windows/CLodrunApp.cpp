/*
 * Brings the journey program up step by step and owns what the steps create. InitInstance goes
 * from instance lock and log to language, database, sync memory and serial, and only then to
 * settings and windows, since each stage uses earlier ones: messages need translations, settings
 * need the serial, and the document needs this object. A step that cannot go on ends the start
 * with Ended or Failed. The destructor takes the windows down first and then saves the settings
 * under the current serial.
 */
#include "LODRUN/windows/CLodrunApp.h"

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/document/SerialKeyName.h"
#include "LODRUN/document/SqliteAddressProbe.h"
#include "LODRUN/document/TextFill.h"
#include "LODRUN/windows/CMainFrame.h"
#include "LODRUN/windows/CSelectSerialDlg.h"
#include "LODRUN/windows/SyncMemoryValues.h"
#include "Saplow/CAboutGeneric.h"
#include "Varlok/CTranslationsManager.h"
#include "Varlok/CUtilities.h"
#include "Varlok/CUtilitiesException.h"
#include "Zorelo/mileage/UserMdbPath.h"
#include "common/SharedMemory.h"
#include "common/StartWithoutLog.h"
#include "common/Utility.h"
#include "common/ui/ResourceLibraryLoading.h"
#include "platform/fs/Folders.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/CSplashWnd.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"

#include <QCoreApplication>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace saplow::ids;

constexpr const char* kCaller = "CLodrunApp::InitInstance";
// Five seconds, in milliseconds.
constexpr UINT kSplashPeriodMs = 5000;
constexpr const char* kDesignLanguage = "eng";

std::string journeyLogPath() {
    return platform::formatString("%s/lodrun_applog.txt", platform::appDataFolder().c_str());
}

} // namespace

// The defaults go in first, so the settings hold usable values before anything is loaded and stay
// so if a load fails.
CLodrunApp::CLodrunApp() {
    m_settings.SetDefaults();
    SetSuiteApplication(this);
}

CLodrunApp::~CLodrunApp() {
    // The frame was built on a reference to the document, so it goes first. The application stays
    // registered until the last line, which keeps its services reachable while the windows are
    // destroyed.
    m_pMainFrame.reset();
    m_pDocument.reset();
    m_pSplash.reset();
    m_pSharedMemory.reset();
    (void)m_settings.Save(m_strSerial);
    SetSuiteApplication(nullptr);
}

CTranslationsManager* CLodrunApp::GetTranslationsManager() {
    // The box and the log entry come only before LoadTranslations has created the manager; the
    // caller then gets null.
    if (!m_pTranslations) {
        LogMessage("Program error - no translations manager", TRACE_ERROR);
        platform::ui::messageBox("Program error - no translations manager");
    }
    return m_pTranslations.get();
}

std::string CLodrunApp::Translation(DWORD id) const {
    std::string text;
    // Before LoadTranslations has run the result is an empty text, so messages built from it
    // belong after that step.
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}

void CLodrunApp::ReportDatabaseError(const platform::localdb::DbStatus& status) {
    LogMessage("Data.mdb: " + status.text, TRACE_ERROR);
    platform::ui::messageBox(status.text, MB_ICONSTOP);
}

JourneyStart CLodrunApp::InitInstance() {
    // Claimed before the log, so that a second start never starts the
    // running one's log anew; it is told once the log and the texts are there.
    std::string lockFailure;
    // An empty m_instance has two meanings, told apart later by lockFailure: empty when another
    // program holds the lock, otherwise the reason the lock could not be taken.
    m_instance = LodrunInstanceLock::Acquire(&lockFailure);
    try {
        if (!MakeLog(m_instance.has_value()))
            return JourneyStart::Failed;
    } catch (const CUtilitiesException& error) {
        // With no log to write to, the failure is told by a separate route.
        TellStartWithoutLog(kCaller, "journey program", journeyLogPath(), error.what());
        return JourneyStart::Failed;
    }
    ReadTraceLevel();
    // Relative paths used from here on resolve against the program's folder, so a failure ends the
    // start.
    if (::chdir(m_pLog->GetExeDir().c_str()) != 0) {
        m_pLog->WriteToLog(platform::formatString("SetCurrentDirectory %s failed, err: %d",
                                                  m_pLog->GetExeDir().c_str(), errno),
                           true);
        return JourneyStart::Failed;
    }
    m_strVersion = CUtilities::GetVersionString(nullptr);
    // Addresses are looked up in the address file the program value names.
    std::unique_ptr<SqliteAddressProbe> addresses;
    // Opened only to learn whether it can be: the probe is a local and is gone when InitInstance
    // returns, leaving just the flag.
    m_bMapControl = SqliteAddressProbe::OpenConfigured(addresses).ok() ? TRUE : FALSE;
    (void)m_settings.LoadLanguage();
    // An empty language is replaced before LoadTranslations, which passes it on as the current
    // one.
    if (m_settings.Lang.empty())
        m_settings.Lang = kDesignLanguage;
    if (!LoadTranslations())
        return JourneyStart::Failed;
    LoadResources();
    m_strTitle = Translation(IDS_JOURNEY_TITLE);
    QCoreApplication::setApplicationName(QString::fromStdString(m_strTitle));
    if (!OpenDatabase())
        return JourneyStart::Failed;
    m_pSharedMemory = std::make_unique<CSharedMemory>(kSyncMemoryName, kSyncMemorySize);
    // An unusable memory is logged but does not end the start. The object still exists, as
    // ChooseSerial dereferences it.
    if (!m_pSharedMemory->IsOpen())
        LogUnusableSyncMemory(m_pSharedMemory->GetLastError());
    if (!m_instance) {
        // Another running program is a normal end without a box; a lock that could not be taken is
        // shown to the user and counts as a failure.
        if (lockFailure.empty()) {
            LogFormat(TRACE_INFO, "%s: another journey program runs", kCaller);
            return JourneyStart::Ended;
        }
        LogFormat(TRACE_ERROR, "%s: no instance lock: %s", kCaller, lockFailure.c_str());
        platform::ui::messageBox(FillPlaceholder(Translation(IDS_INSTANCE_LOCK_FAILED), "%s", lockFailure),
                                 MB_ICONSTOP);
        return JourneyStart::Failed;
    }
    // Settings are kept per serial, so the device has to be known before they are loaded.
    if (const JourneyStart chosen = ChooseSerial(); chosen != JourneyStart::Run)
        return chosen;
    ShowSplash();
    (void)m_settings.Load(m_strSerial);
    // Placed after the load so that the system's decimal separator replaces the saved one; the
    // saved one stays only if the system gives none.
    if (const std::string separator = LocaleDecimalSeparator(); !separator.empty())
        m_settings.DecimalSeparator = separator;
    return CreateMainFrame() ? JourneyStart::Run : JourneyStart::Failed;
}

BOOL CLodrunApp::MakeLog(bool startAnew) {
    // A CUtilitiesException thrown here is caught in InitInstance, the one caller.
    m_pLog = std::make_unique<CUtilities>("Main log", journeyLogPath().c_str(), nullptr);
    if (startAnew)
        m_pLog->Truncate(kCaller);
    return TRUE;
}

void CLodrunApp::ReadTraceLevel() {
    // The present value is passed along with the name, and the result is stored before it is
    // parsed into the level that takes effect.
    m_settings.strTraceLevel = JourneySettings::ReadProgramString("strTraceLevel", m_settings.strTraceLevel);
    SetTraceLevel(ParseTraceLevel(m_settings.strTraceLevel), kCaller);
}

BOOL CLodrunApp::LoadTranslations() {
    m_pTranslations = std::make_unique<CTranslationsManager>(false, "", false, m_pLog.get(), eLangAll);
    // m_pTranslations is already set at this point, so after a failure here it is not null
    // although it is not valid.
    if (!m_pTranslations->IsValid())
        return FALSE;
    (void)m_pTranslations->SetCurrentLanguage(kCaller, m_settings.Lang.c_str());
    m_pTranslations->CheckForMissing(true, kCaller);
    std::string resources;
    m_pTranslations->ListResources(resources);
    LogMessage(resources, TRACE_INFO);
    return TRUE;
}

void CLodrunApp::LoadResources() {
    LoadResourceLibrary(kCaller, m_resources);
}

BOOL CLodrunApp::OpenDatabase() {
    const UserMdbPath found = GetUserMDBPath(kLodrunKey);
    // The causes are tried in order and the first that is filled in is reported: a ready message,
    // with its cause on a second line if there is one, then a missing folder, then an unusable
    // file.
    if (!found.found) {
        if (!found.messageBoxText.empty())
            platform::ui::messageBox(found.messageBoxCause.empty()
                                         ? found.messageBoxText
                                         : found.messageBoxText + "\n" + found.messageBoxCause,
                                     MB_ICONSTOP);
        else if (!found.missingRoot.empty())
            ReportMissingInstallation(found.missingRoot);
        else if (!found.unusable.empty())
            // No box says it: the error output is where the user sees why.
            std::fprintf(stderr, "%s: mdb doesn't exist or is not writeable: <%s>\n", kCaller,
                         found.unusable.c_str());
        return FALSE;
    }
    if (platform::localdb::DbStatus opened = m_database.Open(found.path); !opened.ok()) {
        ReportDatabaseError(opened);
        return FALSE;
    }
    LogFormat(TRACE_INFO, "%s: opened mdb OK", kCaller);
    return TRUE;
}

// The start goes on as when no sync program runs; the log says why.
void CLodrunApp::LogUnusableSyncMemory(DWORD error) {
    std::string reason;
    (void)CUtilities::GetSystemErrorDescription(kCaller, error, reason);
    LogFormat(TRACE_ERROR, "%s: %s cannot be opened, so no sync program is taken to run: %s", kCaller,
              kSyncMemoryName, reason.c_str());
}

// A tree moved or installed again leaves the key naming a folder that is gone.
void CLodrunApp::ReportMissingInstallation(const std::string& folder) {
    const std::string text = FillPlaceholder(Translation(IDS_NO_INSTALLATION_FOLDER), "%s", folder);
    LogFormat(TRACE_ERROR, "%s: %s", kCaller, text.c_str());
    platform::ui::messageBox(text, MB_ICONSTOP);
}

// The connected device's serial, or one the user picks from the database.
JourneyStart CLodrunApp::ChooseSerial() {
    // A connected device decides the serial without asking. m_bSerialChosen records which way it
    // went, for SerialChosen and the log line below.
    if (const std::optional<std::string> connected = ConnectedSerial(*m_pSharedMemory)) {
        m_bSerialChosen = FALSE;
        m_strSerial = *connected;
    } else {
        m_bSerialChosen = TRUE;
        CSelectSerialDlg dialog(*this);
        if (const INT_PTR chosen = dialog.DoModal(); chosen != IDOK) {
            LogFormat(TRACE_INFO, "%s: no serial chosen", kCaller);
            // -1: the dialog could not be shown or the devices could not be read.
            return chosen == -1 ? JourneyStart::Failed : JourneyStart::Ended;
        }
        // Copied out while the dialog still exists; it is a local of this branch.
        m_strSerial = dialog.m_strSerial;
    }
    LogFormat(TRACE_INFO, "%s: serial %s (%s)", kCaller, m_strSerial.c_str(),
              m_bSerialChosen ? "chosen" : "connected");
    return JourneyStart::Run;
}

// Qt draws on one thread only: the splash is a window of the GUI thread.
void CLodrunApp::ShowSplash() {
    m_pSplash = std::make_unique<CSplashWnd>(IDD_SPLASH, kSplashPeriodMs);
    // A splash that could not be shown is dropped, so CreateMainFrame tests the pointer before it
    // raises the window.
    if (!m_pSplash->Show())
        m_pSplash.reset();
}

std::string CLodrunApp::LocaleDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

BOOL CLodrunApp::CreateMainFrame() {
    // The document comes first because the frame takes a reference to it. OnNewDocument then runs
    // before InitialUpdate, so that the views first draw what it left in the document.
    m_pDocument = std::make_unique<CLodrunDoc>(*this);
    m_pMainFrame = std::make_unique<CMainFrame>(*this, *m_pDocument);
    if (!m_pMainFrame->Create())
        return FALSE;
    platform::ui::setMainWindow(m_pMainFrame.get());
    (void)m_pDocument->OnNewDocument();
    m_pMainFrame->InitialUpdate();
    m_pMainFrame->show();
    // Showing the main window can cover the splash, so it is brought back to the front while still
    // visible.
    if (m_pSplash && m_pSplash->isVisible())
        m_pSplash->raise();
    LogFormat(TRACE_INFO, "%s: %zu journeys of %s", kCaller, m_pDocument->m_journeys.size(),
              m_strSerial.c_str());
    return TRUE;
}

void CLodrunApp::SwitchSerial(const std::string& serial) {
    (void)m_settings.Save(m_strSerial);
    // The serial changes between the save and the load because both are keyed by it: changed
    // earlier, the old device's settings would be stored under the new serial.
    m_strSerial = serial;
    (void)m_settings.Load(m_strSerial);
}

void CLodrunApp::OnAppAbout() {
    CAboutGeneric about(m_strTitle.c_str(), m_strVersion.c_str(), m_pTranslations.get());
    about.DoModal();
}
