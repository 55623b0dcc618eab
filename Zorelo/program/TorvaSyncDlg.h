#pragma once
// The sync program's main window: a dialog kept hidden behind its icon in
// the notification area. It owns the device and session threads, keeps the
// connected device's state, publishes it in "SyncMemory", and takes every
// message the threads and the user's other programs post to it.

#include "Zorelo/device/DeviceThreadsDialog.h"
#include "Zorelo/server/ServerSessionDialog.h"
#include "common/SharedMemory.h"
#include "common/ui/CDialogEx.h"
#include "platform/messages/Message.h"
#include "platform/messages/WindowHandles.h"
#include "platform/threads/WorkerThread.h"
#include "platform/udev/PortCatalog.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/NotificationIcon.h"

#include <QIcon>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CLabelCtrl;
class CTorvaSyncApp;
class QProgressBar;
class QSocketNotifier;
struct ChangesWatcherControl;

namespace platform::ui {
class WindowMessagePump;
}

class CTorvaSyncDlg : public CDialogEx, public DeviceThreadsDialog, public ServerSessionDialog {
public:
    CTorvaSyncDlg(CTorvaSyncApp& application, platform::udev::PortCatalog& ports,
                  platform::ui::WindowMessagePump& pump);
    ~CTorvaSyncDlg() override;

    [[nodiscard]] HWND WindowHandle() const { return m_window.handle(); }
    // A device or session thread that outlived the exit still uses the dialog.
    [[nodiscard]] bool HasRunningThreads() const;

    // DeviceThreadsDialog: what BackgroundThread and ChangesWatcher ask.
    DevDetails& DeviceDetailsRecord() override { return m_linkDetails; }
    TorvaIISettings& DeviceSettingsRecord() override { return m_linkSettings; }
    platform::udev::PortCatalog& PortCatalog() override { return m_ports; }
    BOOL ReadRegUserDetails(TorvaIISettings& settings) override;
    BOOL WriteRegUserDetails(const TorvaIISettings& settings) override;
    void ShowMessageBox(const std::string& text) override;
    [[nodiscard]] DWORD BackgroundThreadId() const override;
    void SetThreadEndEvent() override;
    // Any thread: the exit command, WM_CLOSE, and a stop request through "S".
    void OnMenuExit() override;
    void SetServiceStopEvent() override {}

    // ServerSessionDialog: what InternetThread asks, from its own thread.
    [[nodiscard]] std::string ServerAddress() const override;
    [[nodiscard]] DWORD ServerPort() const override;
    [[nodiscard]] DWORD SerialNumber() const override;
    [[nodiscard]] std::string SerialNumberText() const override;
    [[nodiscard]] DevDetails Details() const override;
    BOOL GetLocationBytes(DWORD& first, DWORD& second) override;
    // A restarted Download has had its wizard: its session's end is always reported.
    [[nodiscard]] bool IsRegistrationPending() const override {
        return m_bWizardRequest && !m_bWizardRestarted;
    }
    void ClearRegistrationPending() override { m_bWizardRequest = false; }
    void StartRegistrationWizard() override;
    [[nodiscard]] CSharedMemory& SyncMemory() override { return m_SharedMemory; }
    [[nodiscard]] bool IsWindowEnabled() const override;
    void ShowErrorBox(const std::string& text, const std::string& caption) override;

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CTorvaSyncDlg"; }
    BOOL OnCommand(UINT id) override;
    void SetupMenu() override;

    // A device of the USB type given (1 or 2) was found without an arrival
    // event: the removal counter leaves "no device event yet".
    void DeviceFound(DWORD usbType);

    // Window messages, from the threads and from other programs.
    void OnWindowMessage(platform::Message& message);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnTimer(UINT id) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using MessageHandler = LRESULT (CTorvaSyncDlg::*)(platform::Message& message);
    struct MessageRoute {
        UINT message;
        MessageHandler handler;
    };
    using CommandHandler = void (CTorvaSyncDlg::*)();
    struct CommandRoute {
        UINT id;
        CommandHandler handler;
    };
    static const MessageRoute kMessageRoutes[];
    static const CommandRoute kCommandRoutes[];

    // Start, single instance, icon, menus, state display.
    void LoadProcesses();
    void SetupTrayIcon();
    void UpdateTrayIcon();
    void CopyServerAddress();
    void StartDeviceThreads();
    void WatchDeviceChanges();
    void EnableMenus();
    void EnableMenusOf(QWidget* menu);
    [[nodiscard]] bool IsMileageAvailable();
    void EnableStartButton();
    void UpdateInterfaceState();
    void ShowVersion();
    void AppendStatusText(UINT stringId);
    void AppendStatusLine(const std::string& text);
    void ShowStatusLog(bool show);
    [[nodiscard]] std::string Translation(UINT stringId) const;
    void SetOrAddValue(const std::string& name, const void* data, DWORD length);
    void SetOrAddDword(const std::string& name, DWORD value);
    void ShowOnTop();
    void OnClickTrayIcon(platform::ui::NotificationIcon::Activation activation);

    // Commands.
    void OnHide();
    void OnShow();
    void OnAbout();
    void OnSelectLanguage();
    void OnSynchronise();
    void OnToolsRegUpdate();
    void OnDeviceSettings();
    void OnMileageManager();
    void OnWaypointManager();
    void OnStartSettingsProgram();

    // Device events and status.
    void OnDeviceChanges();
    void OnDeviceChange(DWORD event, const platform::udev::PortInfo& port);
    LRESULT OnUpdateApp(platform::Message& message);
    void PublishSecondGenerationSettings(std::span<const BYTE> message, DWORD deviceType);
    void PublishFirstGenerationSettings(std::span<const BYTE> block);
    LRESULT OnUpdateApp2(platform::Message& message);
    LRESULT OnEnableInterface(platform::Message& message);
    LRESULT OnDisableInterface(platform::Message& message);
    LRESULT OnPopUp(platform::Message& message);
    LRESULT OnDeleteLocation(platform::Message& message);
    LRESULT OnStatusText(platform::Message& message);
    LRESULT OnWritingDatabase(platform::Message& message);
    LRESULT OnWritingFirmware(platform::Message& message);
    LRESULT OnReadingMileage(platform::Message& message);
    LRESULT OnShowProgress(platform::Message& message);
    LRESULT OnUpdateProgress(platform::Message& message);
    LRESULT OnHideProgress(platform::Message& message);
    void ForwardToSettingsProgram(UINT message);

    // Download.
    [[nodiscard]] bool DownloadRefused();
    [[nodiscard]] bool TransferRefused(const char* caller);
    void KeepEndingSession();
    LRESULT OnInetThreadEnd(platform::Message& message);
    void EndSessionDisplay();
    void ReturnToIdle();
    LRESULT OnResetConnection(platform::Message& message);
    void ResetConnection();
    [[nodiscard]] bool HoldBehindServerBox(platform::Message& message);
    LRESULT OnUpdateMsg(platform::Message& message);
    LRESULT OnUpdateStatus(platform::Message& message);
    LRESULT OnAttToConnect(platform::Message& message);
    LRESULT OnConnected(platform::Message& message);
    LRESULT OnDownloadStarted(platform::Message& message);
    LRESULT OnUpdateFirmware(platform::Message& message);
    BOOL VerifyRegistration(DWORD serialNumber);

    // Mileage, siblings, waypoints.
    LRESULT OnGetMileage(platform::Message& message);
    LRESULT OnMileage(platform::Message& message);
    LRESULT OnNoNewMileage(platform::Message& message);
    void StartJourneyProgram();
    LRESULT OnGotWaypoints(platform::Message& message);
    LRESULT OnNoWaypoints(platform::Message& message);
    LRESULT OnTorvaIISettRunning(platform::Message& message);
    LRESULT OnTorvaIISettClosed(platform::Message& message);

    // Exit: the desktop session's end, and the part that must run on the GUI thread.
    void WatchSessionEnd();
    void OnQueryEndSession();
    void EndBackgroundThread();
    LRESULT OnFinishExit(platform::Message& message);

    CTorvaSyncApp& m_app;
    platform::udev::PortCatalog& m_ports;
    platform::ui::WindowMessagePump& m_pump;
    platform::WindowRegistration m_window;

    HWND m_hSettingsProgram = nullptr;
    std::string m_strServerAddress;
    DWORD m_dwServerPort = 0;
    std::string m_strSerialNumber;
    QProgressBar* m_Progress = nullptr;
    std::unique_ptr<CLabelCtrl> m_SerialNumberLabel;
    QWidget* m_StatusEdit = nullptr;
    QWidget* m_Picture = nullptr;
    QWidget* m_StartButton = nullptr;
    std::string m_strMessage;
    std::string m_strStatusLog;
    std::string m_strSerialDisplay;
    std::string m_strVersion;

    std::atomic<bool> m_bWizardRequest{false};
    TorvaIISettings m_TorvaIISettings;
    DevDetails m_DevDetails{};
    std::atomic<DWORD> m_dwSerialNumber{dwSerialValueInitKTS};
    QIcon m_hIcon;
    bool m_bHidden = true;
    bool m_bFirstTick = false;
    bool m_bInterfaceEnabled = false;
    platform::ui::NotificationIcon m_TrayIcon;
    platform::ui::ContextMenu m_TrayMenu;
    CSharedMemory m_SharedMemory;
    std::unique_ptr<CSharedMemory> m_Waypoints;

    // The device link's own copies, written on its thread.
    TorvaIISettings m_linkSettings;
    DevDetails m_linkDetails{};

    std::unique_ptr<platform::WorkerThread> m_pBackgroundThread;
    std::unique_ptr<ChangesWatcherControl> m_watcherControl;
    std::unique_ptr<platform::WorkerThread> m_pChangesWatcher;
    std::unique_ptr<platform::WorkerThread> m_pInternetThread;
    std::vector<std::unique_ptr<platform::WorkerThread>> m_endingSessions;
    std::unique_ptr<QSocketNotifier> m_deviceChanges;

    bool m_bSessionEnded = false;
    bool m_bWaypointsPending = false;
    bool m_bMileagePending = false;
    bool m_bSessionRunning = false;
    // From the Download command, its wizard included, until its session's end is handled.
    bool m_bDownloadUnderWay = false;
    bool m_bWizardShown = false;
    bool m_bDatabaseLine = true;
    bool m_bSuppressHiding = false;
    bool m_bDownloadStarted = false;
    // While the server's text is shown, what would put a box over it waits.
    bool m_bServerBoxShown = false;
    std::deque<platform::Message> m_heldBehindServerBox;
    std::atomic<bool> m_bWizardRestarted{false};
    bool m_bOnline = false;

    // What the session reads from its thread: copied when it starts.
    struct SessionValues {
        std::string serverAddress;
        DWORD serverPort = 0;
        DWORD serialNumber = dwSerialValueInitKTS;
        std::string serialText;
        DevDetails details{};
        LONG language = 0;
        LONG countryCode = 0;
    };
    mutable std::mutex m_sessionLock;
    SessionValues m_session;
    std::atomic<bool> m_exitStarted{false};
};
