// The main dialog's construction, start, icon, timer, menus and state display.

#include "Zorelo/program/TorvaSyncDlg.h"

#include "Saplow/CAboutGeneric.h"
#include "Varlok/CRegKey.h"
#include "Varlok/CTranslationsManager.h"
#include "Zorelo/device/BackgroundThread.h"
#include "Zorelo/device/ChangesWatcher.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ThreadPriority.h"
#include "Zorelo/program/TorvaSyncApp.h"
#include "Zorelo/registration/OwnerDetailsStore.h"
#include "Zorelo/shell/ConfigSyncReg.h"
#include "Zorelo/shell/TrayTip.h"
#include "common/DataExchange.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "common/ui/CLabelCtrl.h"
#include "common/ui/HandlerGuard.h"
#include "platform/messages/SystemMessages.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WindowMessagePump.h"
#include "records/SyncMemoryValues.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

using namespace saplow::ids;

namespace {

// The only timer this dialog sets. SetupTrayIcon starts it, and OnTimer does its work on a tick
// without looking at the id, so a second timer would trigger the same work.
constexpr UINT kTrayTimer = 33001;
constexpr UINT kTrayTimerMs = 6000;

// IsMileageAvailable only tests whether this key can be opened under HKEY_LOCAL_MACHINE; no value
// in it is read.
constexpr const char* kLodrunKey = "Software\\Corvantis\\Lodrun";

// Command 0 is reserved for separators, and SetupMenu does not look at the text of such an entry.
struct MenuItemText {
    UINT command; // 0: a separator
    UINT text;
};
// One popup of the menu bar: its translated title and the entries that replace those from the
// resource.
struct PopupTexts {
    UINT title;
    std::initializer_list<MenuItemText> items;
};
// Matched to the menu bar by position, not by id, so the order here must follow the popups in the
// resource. A new command also needs a row in kCommandRoutes to do anything, and a rule in
// EnableMenusOf if it is ever to be greyed out.
const PopupTexts kPopupTexts[] = {
    {IDS_MENU_SYNCHRONISATION,
     {{ID_DOWNLOAD, IDS_MENU_DOWNLOAD},
      {ID_SHOW, IDS_MENU_SHOW},
      {ID_HIDE, IDS_MENU_HIDE},
      {0, 0},
      {ID_EXIT, IDS_MENU_EXIT}}},
    {IDS_MENU_TOOLS,
     {{ID_UPDATE_REGISTRATION, IDS_MENU_UPDATE_REGISTRATION_TRAY},
      {ID_DEVICE_SETTINGS, IDS_MENU_DEVICE_SETTINGS},
      {ID_MILEAGE_MANAGER, IDS_MENU_MILEAGE},
      {0, 0},
      {ID_SELECT_LANGUAGE, IDS_MENU_LANGUAGE}}},
    {IDS_MENU_HELP, {{ID_ABOUT, IDS_MENU_ABOUT}}},
};

} // namespace

// The pump and the port catalogue are kept by reference and must outlive the dialog; the
// application declares both before its dialog pointer, so its members are destroyed in the right
// order.
CTorvaSyncDlg::CTorvaSyncDlg(CTorvaSyncApp& application, platform::udev::PortCatalog& ports,
                             platform::ui::WindowMessagePump& pump)
    : CDialogEx(IDD_TORVASYNC), m_app(application), m_ports(ports), m_pump(pump),
      m_TrayIcon([](const std::string& line) { LogMessage(line, TRACE_WARNING); }),
      m_SharedMemory("SyncMemory", kSyncMemorySize) {
    // The handler captures this, so it must be taken off the pump before the dialog goes, which
    // the destructor does first.
    m_pump.setHandler(m_window.handle(), [this](platform::Message& message) { OnWindowMessage(message); });
    LogFormat(TRACE_DEBUG1, "%s: m_dwSerialNumber: 0x%08x", "CTorvaSyncDlg ctor", m_dwSerialNumber.load());
}

// Sources of new calls are cut off first: window messages, then device changes, then the tray
// icon. Only after that are the threads dealt with.
CTorvaSyncDlg::~CTorvaSyncDlg() {
    m_pump.removeHandler(m_window.handle());
    m_deviceChanges.reset();
    m_TrayIcon.Hide();
    if (m_watcherControl) {
        // The watcher thread holds a raw pointer to this control block, so the flag is raised
        // while both still exist and before the thread object is released.
        m_watcherControl->stopRequested = true;
        m_pChangesWatcher.reset();
    }
    // Skipped when an exit is already under way or when there is no background thread to end.
    if (!m_exitStarted && BackgroundThreadId() != 0)
        EndBackgroundThread();
}

// A thread counts as running while its exit code is still STILL_ACTIVE; an empty pointer counts as
// not running. Sessions being wound up are included, but the changes watcher is not.
bool CTorvaSyncDlg::HasRunningThreads() const {
    const auto running = [](const std::unique_ptr<platform::WorkerThread>& thread) {
        return thread && thread->exitCode() == platform::STILL_ACTIVE;
    };
    return running(m_pBackgroundThread) || running(m_pInternetThread) ||
           std::any_of(m_endingSessions.begin(), m_endingSessions.end(), running);
}

// The order matters. LoadProcesses may end the process, so it comes before the tray icon and the
// threads. The server address and the cleared device details are in place before
// StartDeviceThreads hands this dialog to a thread.
BOOL CTorvaSyncDlg::OnInitDialog() {
    constexpr const char* kName = "CTorvaSyncDlg::OnInitDialog";
    LogFormat(TRACE_DEBUG1, "%s: start m_dwSerialNumber: 0x%08x", kName, m_dwSerialNumber.load());
    m_hIcon = Resources().findIconGroup(IDR_MAINFRAME_ZORELO);
    if (m_hIcon.isNull())
        LogFormat(TRACE_ERROR, "%s: LoadImage failed, GetLastError: 0x%04x", kName, 0);
    else
        LogFormat(TRACE_DEBUG1, "%s: LoadImage OK", kName);
    setWindowIcon(m_hIcon);

    LoadProcesses();
    SetupTrayIcon();
    CopyServerAddress();
    m_DevDetails = {};
    StartDeviceThreads();
    CreateBars(TRUE, TRUE, nullptr, 0, IDR_SYNC_TOOLBAR, 0x50402834);
    SetupMenu();
    EnableStartButton();

    // These pointers are looked up once and kept. Each may be null if the dialog resource lacks
    // the control, which is why later uses test them first.
    m_Progress = GetDlgItemAs<QProgressBar>(IDC_PROGRESS);
    m_StatusEdit = GetDlgItem(IDC_STATUS_LOG);
    m_Picture = GetDlgItem(IDC_PICTURE);
    m_StartButton = GetDlgItem(IDC_START);
    if (m_StatusEdit)
        m_StatusEdit->hide();
    if (m_Progress)
        m_Progress->hide();
    m_SerialNumberLabel = std::make_unique<CLabelCtrl>();
    if (m_SerialNumberLabel->SubclassDlgItem(IDC_SERIAL, this))
        m_SerialNumberLabel->SetTextColor(RGB(20, 20, 20))
            .SetBkColor(RGB(128, 128, 192))
            .SetFontSize(16)
            .SetFontName("")
            .SetFontBold(TRUE);
    // Runs after the control lookups because it calls OnDeviceChanges at once instead of waiting
    // for the event loop.
    WatchDeviceChanges();
    WatchSessionEnd();
    UpdateInterfaceState();

    CDialogEx::OnInitDialog();
    TranslateDialog(this, IDD_TORVASYNC);
    // Emptied before ShowVersion, whose UpdateData(FALSE) sends the serial number text to its
    // control along with the version.
    m_strSerialDisplay.clear();
    ShowVersion();
    if (SetCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL))
        LogFormat(TRACE_DEBUG1, "%s: raise dlg thread priority OK", kName);
    else
        LogFormat(TRACE_DEBUG1, "%s: raise dlg thread priority *** FAILED ***: %u", kName, 1314u);
    return TRUE;
}

// UpdateData(FALSE) copies these strings to their controls and UpdateData(TRUE) copies the other
// way. All three move together, so refreshing one of them also rewrites the other two from their
// members.
void CTorvaSyncDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STATUS_LOG, m_strStatusLog);
    DDX_Text(pDX, IDC_SERIAL, m_strSerialDisplay);
    DDX_Text(pDX, IDC_VERSION, m_strVersion);
}

// Single instance: start-up took the lock that only a live sync program holds.
void CTorvaSyncDlg::LoadProcesses() {
    if (!m_app.InstanceClaim()) {
        LogFormat(TRACE_ERROR, "%s: *** EXITING *** : m_SharedMemory.ExistValue(\"TorvaSyncInstance\")",
                  "LoadProcesses");
        // _Exit ends the process on the spot: no destructors and no exit handlers run, so nothing
        // set up so far is wound down. The exit code is 0, so a caller does not see an error.
        std::_Exit(0);
    }
    SetOrAddDword("TorvaSyncInstance", 0);
    SetOrAddDword("TorvaSyncProcessId", static_cast<DWORD>(::getpid()));
    SetOrAddDword("TorvaSyncHWND", platform::windowNumber(m_window.handle()));
    // This value is only updated where it already exists; unlike the three above, it is never
    // created here.
    if (m_SharedMemory.ExistValue("TorvaII_Instance"))
        (void)m_SharedMemory.SetDwordValue("TorvaII_Instance", 1);
}

// Prepares the icon without showing it. UpdateTrayIcon does that on a timer tick, so the timer
// brings the icon up about six seconds after this call.
void CTorvaSyncDlg::SetupTrayIcon() {
    m_TrayIcon.OnActivated([this](platform::ui::NotificationIcon::Activation activation) {
        RunGuarded("OnClickTrayIcon", [&] { OnClickTrayIcon(activation); });
    });
    // The icon shows the first popup of the menu as a menu of its own, in
    // the resource's English and all enabled: its own commands go out from it.
    m_TrayMenu = platform::ui::LoadContextMenu(Resources(), IDR_SYNC_MENU, 0);
    if (m_TrayMenu.popup)
        connect(m_TrayMenu.popup, &QMenu::triggered, this, [this](QAction* action) {
            // Tray commands go through the same OnCommand as those of the menu bar, so both share
            // one set of handlers. Actions without a command id are ignored.
            if (const auto id = platform::ui::commandId(action))
                OnCommand(*id);
        });
    else
        m_strMessage = "Could not create popup menu";
    SetTimer(kTrayTimer, kTrayTimerMs);
}

// Called again on each tick, so a change of language reaches the tip without further work. The
// menu is attached only when Show reports success.
void CTorvaSyncDlg::UpdateTrayIcon() {
    if (m_TrayIcon.Show(m_hIcon, TrayTip(Translation(IDS_TRAY_TIP))))
        m_TrayIcon.SetContextMenu(m_TrayMenu.popup);
}

// Only a double click brings the window back; other activations do nothing here.
void CTorvaSyncDlg::OnClickTrayIcon(platform::ui::NotificationIcon::Activation activation) {
    if (activation == platform::ui::NotificationIcon::Activation::DoubleClick) {
        m_bHidden = false;
        ShowOnTop();
    }
}

// Each tick picks up the configured trace level and refreshes the tray icon, so a changed level
// takes effect within about six seconds. m_bFirstTick is false until the first tick has been
// handled, and guards the work that must happen once: logging the thread priority and hiding the
// window.
void CTorvaSyncDlg::OnTimer(UINT id) {
    constexpr const char* kName = "CTorvaSyncDlg::OnTimer";
    if (!m_bFirstTick) {
        LogFormat(TRACE_DEBUG1, "%s: priority: %d 0x%x", kName, GetCurrentThreadPriority(),
                  GetCurrentThreadPriority());
        LogFormat(TRACE_DEBUG1, "%s: further timer reporting disabled", kName);
    }
    if (CConfigSyncReg* config = m_app.GetConfig())
        m_app.SetTraceLevel(config->GetTraceLevel(), "Timer checking registry trace level for change");
    // Comes before the first hide, so the icon has been requested by the time the window
    // disappears.
    UpdateTrayIcon();
    if (!m_bFirstTick) {
        hide();
        m_bFirstTick = true;
    }
    CDialogEx::OnTimer(id);
}

// Takes a copy, so a later change in the configuration reaches these members only when this is
// called again.
void CTorvaSyncDlg::CopyServerAddress() {
    const SyncConfiguration& configuration = m_app.GetConfiguration();
    m_strServerAddress = configuration.sin_addr;
    m_dwServerPort = configuration.sin_port;
}

void CTorvaSyncDlg::StartDeviceThreads() {
    // The cast fixes the pointer to the base class the thread works with; with several base
    // classes its address can differ from that of the dialog itself.
    m_pBackgroundThread = BeginThread(BackgroundThread, "[DLG ] BackgroundThread",
                                      static_cast<DeviceThreadsDialog*>(this), nullptr, false);
    (void)m_SharedMemory.AddValue("CommandData", kCommandDataSize, nullptr);
    // Built before the thread that receives its raw pointer. It carries the number of stop
    // requests already counted at start, so that old requests do not end this run: with 2 counted,
    // it takes a third to stop the program.
    m_watcherControl.reset(new ChangesWatcherControl{*this, m_app.StopRequestsBeforeStart()});
    m_pChangesWatcher =
        BeginThread(ChangesWatcher, "[DLG ] ChangesWatcher", m_watcherControl.get(), nullptr, false);
}

void CTorvaSyncDlg::WatchDeviceChanges() {
    // Qt signals for as long as the descriptor is readable, so the handler has to consume what is
    // waiting. The destructor drops the notifier before the dialog's other members go.
    m_deviceChanges = std::make_unique<QSocketNotifier>(m_ports.changeDescriptor(), QSocketNotifier::Read);
    connect(m_deviceChanges.get(), &QSocketNotifier::activated, this,
            [this] { RunGuarded("OnDeviceChange", [this] { OnDeviceChanges(); }); });
    // Ports present at start arrive as changes too.
    OnDeviceChanges();
}

// Refills the menu bar's popups with translated entries. Without a translator or a menu bar, the
// resource's own entries stay as they are.
void CTorvaSyncDlg::SetupMenu() {
    if (!m_pTranslations) {
        LogMessage("no transmgr", TRACE_ERROR);
        return;
    }
    QMenuBar* bar = GetMenu();
    if (!bar)
        return;
    const QList<QAction*> popups = bar->actions();
    // The smaller count wins, so a bar with only two popups leaves the third row of the table
    // unused, and extra popups on the bar are not touched.
    const qsizetype count = std::min<qsizetype>(std::ssize(kPopupTexts), popups.size());
    for (qsizetype position = 0; position < count; ++position) {
        QMenu* popup = popups[position]->menu();
        if (!popup)
            continue;
        popups[position]->setText(QString::fromStdString(Translation(kPopupTexts[position].title)));
        // Emptied first, so that calling this again replaces the entries instead of adding them
        // twice.
        EmptyMenu(popup);
        for (const MenuItemText& item : kPopupTexts[position].items) {
            if (item.command == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(QString::fromStdString(Translation(item.text)));
            // The id is what EnableMenusOf later uses to find the rule for this entry; an action
            // without one is skipped there.
            platform::ui::setCommandId(action, item.command);
        }
    }
    // Newly added actions start out enabled, so the rules have to be applied again after each
    // rebuild.
    EnableMenus();
}

// The default 0xFFFFFFFF makes a missing DEVICE value count as a wrong device. Only device 0
// together with a readable key gives true.
bool CTorvaSyncDlg::IsMileageAvailable() {
    if (m_SharedMemory.GetDwordValue("DEVICE", 0xFFFFFFFF) != 0)
        return false;
    CRegKey lodrun;
    return lodrun.Open(HKEY_LOCAL_MACHINE, kLodrunKey, KEY_READ) == platform::ERROR_SUCCESS;
}

void CTorvaSyncDlg::EnableMenus() {
    LogFormat(TRACE_DEBUG1, "%s: g_dwDevice: %u", "CTorvaSyncDlg::EnableMenus", g_dwDevice.load());
    EnableMenusOf(GetMenu());
}

// Applies one rule per command to the actions found at any depth below the given menu. Separators,
// popup titles and commands without a rule keep their state. A null menu is accepted, so callers
// need not check.
void CTorvaSyncDlg::EnableMenusOf(QWidget* menu) {
    if (!menu)
        return;
    const DWORD device = g_dwDevice;
    const bool mileage = IsMileageAvailable();
    // For device 0 without the Lodrun key, device settings are enabled and mileage is not. The
    // device settings rule uses g_dwDevice, while the mileage rule reads the device from shared
    // memory, so both have to be kept up to date.
    const std::pair<UINT, bool> rules[] = {
        {ID_DOWNLOAD, m_bInterfaceEnabled && !m_bDownloadUnderWay && !m_bMileagePending},
        {ID_SHOW, m_bHidden},
        {ID_HIDE, !m_bHidden},
        {ID_EXIT, true},
        {ID_UPDATE_REGISTRATION, m_bInterfaceEnabled},
        {ID_SELECT_LANGUAGE, true},
        {ID_DEVICE_SETTINGS, device != 6 && device != 0xFFFFFFFF},
        {ID_MILEAGE_MANAGER, mileage},
        {ID_ABOUT, true},
    };
    for (QAction* action : menu->findChildren<QAction*>())
        if (const auto id = platform::ui::commandId(action))
            for (const auto& [command, enabled] : rules)
                if (command == *id)
                    action->setEnabled(enabled);
}

// While offline the button keeps its present state; the text fields are refreshed either way.
void CTorvaSyncDlg::EnableStartButton() {
    if (m_bOnline && m_StartButton)
        m_StartButton->setEnabled(m_bInterfaceEnabled);
    UpdateData(FALSE);
}

// To be called after a change to m_bInterfaceEnabled or m_bDownloadUnderWay, since menus, button
// and status text do not follow those flags by themselves. With the interface enabled, a download
// under way still keeps the button off.
void CTorvaSyncDlg::UpdateInterfaceState() {
    EnableMenus();
    if (m_bInterfaceEnabled) {
        if (m_StartButton)
            m_StartButton->setEnabled(!m_bDownloadUnderWay);
        SetStatusText(IDS_READY_TO_DOWNLOAD);
    } else {
        SetStatusText(IDS_NO_DEVICE);
        if (m_StartButton)
            m_StartButton->setEnabled(false);
    }
    UpdateData(FALSE);
}

// Does nothing without a version control or a translator.
void CTorvaSyncDlg::ShowVersion() {
    if (!GetDlgItem(IDC_VERSION) || !m_pTranslations)
        return;
    std::string version;
    m_app.GetAppVersion(version);
    m_strVersion = Translation(IDS_VERSION_PREFIX) + " " + version;
    UpdateData(FALSE);
}

// Gives an empty string when there is no translator, so callers can use the result without a
// check.
std::string CTorvaSyncDlg::Translation(UINT stringId) const {
    std::string text;
    if (m_pTranslations)
        (void)m_pTranslations->GetTranslation(stringId, text, eLangCurrent, false, false);
    return text;
}

void CTorvaSyncDlg::AppendStatusText(UINT stringId) {
    AppendStatusLine(Translation(stringId));
}

// UpdateData(FALSE) replaces the control's whole text, which can lose the scroll position, so the
// view is moved to the end afterwards. The control may be either of two Qt edit classes, and each
// needs its own cast.
void CTorvaSyncDlg::AppendStatusLine(const std::string& text) {
    m_strStatusLog += text + "\r\n";
    UpdateData(FALSE);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(m_StatusEdit))
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    else if (auto* rich = qobject_cast<QTextEdit*>(m_StatusEdit))
        rich->verticalScrollBar()->setValue(rich->verticalScrollBar()->maximum());
}

// The picture and the log take turns: showing one hides the other.
void CTorvaSyncDlg::ShowStatusLog(bool show) {
    if (m_Picture)
        m_Picture->setVisible(!show);
    if (m_StatusEdit)
        m_StatusEdit->setVisible(show);
}

// The value may already be in the shared memory, so it is overwritten if present and added if not.
// Mind the argument order: SetValue takes data then length, AddValue length then data.
void CTorvaSyncDlg::SetOrAddValue(const std::string& name, const void* data, DWORD length) {
    if (m_SharedMemory.ExistValue(name))
        (void)m_SharedMemory.SetValue(name, data, length);
    else
        (void)m_SharedMemory.AddValue(name, length, data);
}

void CTorvaSyncDlg::SetOrAddDword(const std::string& name, DWORD value) {
    SetOrAddValue(name, &value, sizeof value);
}

void CTorvaSyncDlg::ShowOnTop() {
    show();
    raise();
    activateWindow();
}

// The flag is set before EnableMenus because the Show and Hide entries are derived from it; the
// other way round they would lag one step behind.
void CTorvaSyncDlg::OnHide() {
    hide();
    m_bHidden = true;
    EnableMenus();
}

void CTorvaSyncDlg::OnShow() {
    ShowOnTop();
    m_bHidden = false;
    EnableMenus();
}

void CTorvaSyncDlg::OnAbout() {
    std::string version;
    m_app.GetAppVersion(version);
    CAboutGeneric about(GetWindowText().c_str(), version.c_str(), m_pTranslations, this);
    about.DoModal();
}

// The new language is saved only when ChangeLanguage reports success, so a cancelled or failed
// change leaves the configuration alone.
void CTorvaSyncDlg::OnSelectLanguage() {
    if (!m_pTranslations)
        return;
    std::string title;
    // Gives up only if the lookup fails and has also left the title empty; any text that was
    // delivered is used.
    if (!m_pTranslations->GetTranslation(IDS_AUTO_CORVANTIS_SYNC, title, eLangEnglish, false, false) &&
        title.empty()) {
        platform::ui::messageBox("Unable to get translation for IDS_AUTO_CORVANTIS_SYNC");
        return;
    }
    if (ChangeLanguage(title))
        if (CConfigSyncReg* config = m_app.GetConfig())
            (void)config->SetLanguage(m_pTranslations->GetCurrentLanguage());
}

// Searched from the top, and the first match wins. Several ids may share a handler, as the tray,
// menu and button commands do here.
const CTorvaSyncDlg::CommandRoute CTorvaSyncDlg::kCommandRoutes[] = {
    {ID_TRAY_HIDE, &CTorvaSyncDlg::OnHide},
    {ID_HIDE, &CTorvaSyncDlg::OnHide},
    {ID_SHOW, &CTorvaSyncDlg::OnShow},
    {ID_ABOUT, &CTorvaSyncDlg::OnAbout},
    {ID_TRAY_ABOUT, &CTorvaSyncDlg::OnAbout},
    {ID_DOWNLOAD, &CTorvaSyncDlg::OnSynchronise},
    {IDC_START, &CTorvaSyncDlg::OnSynchronise},
    {ID_SETTINGS_PROGRAM, &CTorvaSyncDlg::OnStartSettingsProgram},
    {ID_DEVICE_SETTINGS, &CTorvaSyncDlg::OnDeviceSettings},
    {ID_SELECT_LANGUAGE, &CTorvaSyncDlg::OnSelectLanguage},
    {ID_MILEAGE_MANAGER, &CTorvaSyncDlg::OnMileageManager},
    {ID_WAYPOINT_MANAGER, &CTorvaSyncDlg::OnWaypointManager},
    {ID_EXIT, &CTorvaSyncDlg::OnMenuExit},
    {ID_UPDATE_REGISTRATION, &CTorvaSyncDlg::OnToolsRegUpdate},
};

// TRUE means that the command has a handler, not that its work succeeded. Ids without a row go on
// to the base class.
BOOL CTorvaSyncDlg::OnCommand(UINT id) {
    for (const CommandRoute& route : kCommandRoutes)
        if (route.id == id) {
            RunGuarded("OnCommand", [&] { (this->*route.handler)(); });
            return TRUE;
        }
    return CDialogEx::OnCommand(id);
}

// Adding a message means adding a row here: OnWindowMessage drops those it does not find. Messages
// that share OnStatusText are told apart by the message passed to it.
const CTorvaSyncDlg::MessageRoute CTorvaSyncDlg::kMessageRoutes[] = {
    {WM_DISABLE_INTERFACE, &CTorvaSyncDlg::OnDisableInterface},
    {WM_ENABLE_INTERFACE, &CTorvaSyncDlg::OnEnableInterface},
    {WM_UPDATE_APP, &CTorvaSyncDlg::OnUpdateApp},
    {WM_UPDATE_APP2, &CTorvaSyncDlg::OnUpdateApp2},
    {WM_TORVAIISETT_RUNNING, &CTorvaSyncDlg::OnTorvaIISettRunning},
    {WM_TORVAIISETT_CLOSED, &CTorvaSyncDlg::OnTorvaIISettClosed},
    {WM_UPDATE_MSG, &CTorvaSyncDlg::OnUpdateMsg},
    {WM_INTERNET_THREAD_END, &CTorvaSyncDlg::OnInetThreadEnd},
    {WM_FIRMWARE_MSG, &CTorvaSyncDlg::OnStatusText},
    {WM_UPDATING_DB, &CTorvaSyncDlg::OnStatusText},
    {WM_GET_SETTINGS, &CTorvaSyncDlg::OnStatusText},
    {WM_SET_SETTINGS, &CTorvaSyncDlg::OnStatusText},
    {WM_UPDATE_FIRMWARE, &CTorvaSyncDlg::OnUpdateFirmware},
    {WM_RESET_CONN, &CTorvaSyncDlg::OnResetConnection},
    {WM_GET_DETAILS, &CTorvaSyncDlg::OnStatusText},
    {WM_REQ_USR_UPDATE_MSG, &CTorvaSyncDlg::OnStatusText},
    {WM_WRITING_FIRMWARE, &CTorvaSyncDlg::OnWritingFirmware},
    {WM_WRITING_DATABASE, &CTorvaSyncDlg::OnWritingDatabase},
    {WM_UPDATE_STATUS, &CTorvaSyncDlg::OnUpdateStatus},
    {WM_DELETE_LOCATION, &CTorvaSyncDlg::OnDeleteLocation},
    {WM_GET_MILEAGE, &CTorvaSyncDlg::OnGetMileage},
    {WM_UPDATE_MILEAGE, &CTorvaSyncDlg::OnMileage},
    {WM_GOTWAYPOINTS, &CTorvaSyncDlg::OnGotWaypoints},
    {WM_NOWAYPOINTS, &CTorvaSyncDlg::OnNoWaypoints},
    {WM_NONEW_MILEAGE, &CTorvaSyncDlg::OnNoNewMileage},
    {WM_ATT_TO_CONNECT, &CTorvaSyncDlg::OnAttToConnect},
    {WM_CONNECTED, &CTorvaSyncDlg::OnConnected},
    {WM_READWRITE_SETTINGS, &CTorvaSyncDlg::OnStatusText},
    {WM_READWRITE_USRLOCATIONS, &CTorvaSyncDlg::OnStatusText},
    {WM_WRITE_DATABASE, &CTorvaSyncDlg::OnStatusText},
    {WM_READING_MILEAGE, &CTorvaSyncDlg::OnReadingMileage},
    {WM_SHOW_PROGRESS, &CTorvaSyncDlg::OnShowProgress},
    {WM_UPDATE_PROGRESS, &CTorvaSyncDlg::OnUpdateProgress},
    {WM_HIDE_PROGRESS, &CTorvaSyncDlg::OnHideProgress},
    {WM_POP_UP, &CTorvaSyncDlg::OnPopUp},
    {WM_DOWNLOAD_STARTED, &CTorvaSyncDlg::OnDownloadStarted},
    {WM_FINISH_EXIT, &CTorvaSyncDlg::OnFinishExit},
};

// Receives what the pump delivers for this window, through the handler set in the constructor.
void CTorvaSyncDlg::OnWindowMessage(platform::Message& message) {
    if (message.message == WM_COMMAND) {
        // The command id is in the low 16 bits; the high half is cut off. A wParam of 0x000103E9
        // gives id 0x03E9, or 1001.
        OnCommand(static_cast<UINT>(message.wParam & 0xFFFF));
        return;
    }
    for (const MessageRoute& route : kMessageRoutes)
        if (route.message == message.message) {
            // The readable name is only for RunGuarded, to identify the handler being run.
            const std::string name = decodeWindowsMessage(message.message);
            RunGuarded(name.c_str(), [&] { (void)(this->*route.handler)(message); });
            return;
        }
}

BOOL CTorvaSyncDlg::ReadRegUserDetails(TorvaIISettings& settings) {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::ReadRegUserDetails(settings);
}

BOOL CTorvaSyncDlg::WriteRegUserDetails(const TorvaIISettings& settings) {
    // As above, :: avoids endless recursion into this method.
    return ::WriteRegUserDetails(settings);
}

void CTorvaSyncDlg::ShowMessageBox(const std::string& text) {
    platform::ui::messageBox(text);
}

void CTorvaSyncDlg::closeEvent(QCloseEvent* event) {
    LogMessage("User closed dialogue", TRACE_INFO);
    // Refusing the event stops Qt from closing the window by itself, so closing takes the same
    // path as the Exit command.
    event->ignore();
    OnMenuExit();
}
