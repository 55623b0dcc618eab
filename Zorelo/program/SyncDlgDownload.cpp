// The Download command: the registration check, one session with the
// synchronisation server at a time, its status lines and its results.

#include "Varlok/CRegKey.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/InternetCheck.h"
#include "Zorelo/program/TorvaSyncApp.h"
#include "Zorelo/program/TorvaSyncDlg.h"
#include "Zorelo/registration/RegistrationBuffers.h"
#include "Zorelo/registration/RegistrationDocument.h"
#include "Zorelo/server/InternetThread.h"
#include "Zorelo/wizard/RegSheet2.h"
#include "common/LoggedPosts.h"
#include "common/LoggedThreads.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/text/Cp1252.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SyncIds.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using platform::formatString;
using namespace saplow::ids;

namespace {

// Carries one Download from the command to its end. OnSynchronise raises the busy flags, copies
// the connection data into m_session under m_sessionLock and starts InternetThread; the getters
// further down hand out copies of that data under the same lock. The session's result comes back
// as a message to OnInetThreadEnd, which shows it, lowers the flags and may start one more session
// through ResetConnection when the registration wizard was requested. Messages that arrive while a
// server text is on screen are queued and replayed in order.
constexpr const char* kCaption = "Corvantis Sync";
constexpr int kIdleDelayMs = 2000;
constexpr UINT kDutchLanguage = 0x13;

// Carried in the lParam of the session's end message. A value outside this list, such as 0, takes
// the default branch of OnInetThreadEnd, with no status text and no restart.
enum SessionResult : LPARAM { kDone = 1, kWizard = 2, kNoServer = 3, kError = -1 };

// The primary language of the user's locale, as Windows numbers it.
UINT userPrimaryLanguage() {
    const char* locale = std::getenv("LC_ALL");
    // An empty LC_ALL counts as unset, so LANG decides then.
    if (!locale || !*locale)
        locale = std::getenv("LANG");
    // Only the first two letters count: "nl_BE.UTF-8" gives 0x13, while "en_GB.UTF-8" or no locale
    // at all gives 0.
    return locale && std::strncmp(locale, "nl", 2) == 0 ? kDutchLanguage : 0;
}

} // namespace

bool CTorvaSyncDlg::DownloadRefused() {
    const char* reason = nullptr;
    // The first reason that holds is the one logged, so a running Download hides a missing device.
    if (m_bDownloadUnderWay)
        reason = "a Download is under way";
    else if (m_bMileagePending || m_bWaypointsPending)
        reason = "a transfer from the device runs";
    else if (!m_bInterfaceEnabled)
        reason = "no device is connected";
    if (reason)
        LogFormat(TRACE_WARNING, "%s: refused: %s", "CTorvaSyncDlg::OnSynchronise", reason);
    return reason != nullptr;
}

// A mileage read shares the device's line with a session: never both.
bool CTorvaSyncDlg::TransferRefused(const char* caller) {
    if (!m_bMileagePending && !m_bDownloadUnderWay)
        return false;
    LogFormat(TRACE_WARNING, "%s: refused while a transfer runs", caller);
    return true;
}

// Also the way in for a firmware update and for the restart after a wizard request. A refusal
// leaves all state as it was, so a restart must lower m_bDownloadUnderWay before it calls this.
void CTorvaSyncDlg::OnSynchronise() {
    LogMessage("CTorvaSyncDlg::OnSynchronise", TRACE_INFO);
    if (DownloadRefused())
        return;
    // Marked before the wizard: its loop takes the user's and other programs' commands.
    m_bDownloadUnderWay = true;
    if (m_StartButton)
        m_StartButton->setEnabled(false);
    EnableMenus();
    // Belongs to one session: OnDownloadStarted sets it, and the completion box is shown only if
    // it is set.
    m_bDownloadStarted = false;
    // The result is dropped: an unfinished registration does not stop the session.
    if (m_bWizardRequest)
        (void)VerifyRegistration(m_dwSerialNumber);
    (void)CheckInternetConnection();
    m_bOnline = true;
    m_bDatabaseLine = true;
    m_bSessionRunning = true;
    {
        // Copied after the wizard, which may have rewritten m_strSerialNumber. The lock is needed
        // because an earlier session's thread may still be reading while the new values go in.
        std::lock_guard lock(m_sessionLock);
        m_session = {m_strServerAddress,
                     m_dwServerPort,
                     m_dwSerialNumber,
                     m_strSerialNumber,
                     m_DevDetails,
                     m_TorvaIISettings.Language,
                     m_TorvaIISettings.CountryCode};
    }
    // Must come before the assignment below, which would otherwise replace the handle of a thread
    // that may still run.
    KeepEndingSession();
    const std::string name =
        formatString("%s: [DLG ] InternetThread, firmware: %d.%d", "CTorvaSyncDlg::OnSynchronise",
                     m_DevDetails.dwFirmwareMajor, m_DevDetails.dwFirmwareMinor);
    m_pInternetThread =
        BeginThread(InternetThread, name.c_str(), static_cast<ServerSessionDialog*>(this), nullptr, false);
    // Until OnInetThreadEnd sets this again, ResetConnection starts nothing, so a reset message
    // during the session has no effect.
    m_bSessionEnded = false;
    EnableStartButton();
    // Comes after EnableStartButton so that it has the last word: with m_bSessionRunning set, the
    // button is off.
    if (m_StartButton)
        m_StartButton->setEnabled(!m_bSessionRunning);
    m_strStatusLog.clear();
    ShowStatusLog(true);
    AppendStatusText(IDS_DOWNLOADING);
    SetStatusText(IDS_DOWNLOADING);
    EnableMenus();
}

// A session that reported its end may still be closing down: the GUI thread
// never waits for it, it is kept until it has ended.
void CTorvaSyncDlg::KeepEndingSession() {
    // Ended threads are dropped only here, when a next session starts. With sessions A, B and C, A
    // is moved to the list when B starts, and is erased when C starts if it has ended by then.
    std::erase_if(m_endingSessions,
                  [](const auto& thread) { return thread->exitCode() != platform::STILL_ACTIVE; });
    if (m_pInternetThread)
        m_endingSessions.push_back(std::move(m_pInternetThread));
}

// The server's box waits for the user inside its own loop: the session's end,
// and a further server text, come after it, one box at a time.
bool CTorvaSyncDlg::HoldBehindServerBox(platform::Message& message) {
    if (!m_bServerBoxShown)
        return false;
    // The message is moved out, so a caller that gets true must return without reading it.
    // OnUpdateMsg replays the queue.
    m_heldBehindServerBox.push_back(std::move(message));
    return true;
}

LRESULT CTorvaSyncDlg::OnInetThreadEnd(platform::Message& message) {
    if (HoldBehindServerBox(message))
        return 0;
    // Keeps the dialog from hiding while a result is told; kDone and kError lower it only after
    // their box has closed.
    m_bSuppressHiding = true;
    LogFormat(TRACE_DEBUG1, "OnInetThreadEnd: WM_INTERNET_THREAD_END nSynchronised = %d",
              static_cast<int>(message.lParam));
    m_bSessionEnded = true;
    switch (message.lParam) {
    case kDone: {
        // True for the first session after a wizard request: both wizard flags are then kept, and
        // ResetConnection starts a second session. That one ends with m_bWizardRestarted set, so
        // this is false, the finished text appears and both flags are cleared for the next
        // request.
        const bool wizardWaiting = m_bWizardRequest && !m_bWizardRestarted;
        if (!wizardWaiting) {
            AppendStatusText(IDS_DOWNLOAD_FINISHED);
            SetStatusText(IDS_DOWNLOAD_FINISHED);
            m_bWizardRestarted = false;
            m_bWizardRequest = false;
        }
        // A session that never reported the start of a download ends without a box.
        if (m_bInterfaceEnabled && m_bDownloadStarted) {
            std::string text = Translation(IDS_DOWNLOAD_COMPLETE);
            if (text.empty())
                text = "Download complete (translation missing)";
            LogMessage(text, TRACE_INFO);
            platform::ui::messageBox(text, MB_OK, kCaption);
        }
        m_bSuppressHiding = false;
        platform::Message none;
        (void)OnDisableInterface(none);
        // The finished text stays readable for two seconds. m_bDownloadUnderWay is still set
        // meanwhile, so a new Download is refused. With the dialog as context object, Qt drops the
        // call if the dialog is destroyed first.
        QTimer::singleShot(kIdleDelayMs, this, [this] {
            ShowStatusLog(false);
            m_strStatusLog.clear();
            m_bSessionRunning = false;
            // Lowered before ResetConnection, whose OnSynchronise would otherwise be refused as a
            // Download under way.
            m_bDownloadUnderWay = false;
            ResetConnection();
            if (m_StartButton)
                m_StartButton->setEnabled(false);
            UpdateData(FALSE);
            EnableMenus();
            (void)PostThreadMessageLogged("OnInetThreadEnd", BackgroundThreadId(), WM_SET_DEVICE_IDLE, 0, 2);
        });
        return 0;
    }
    case kWizard:
        m_bSuppressHiding = false;
        SetStatusText(IDS_DOWNLOAD_FAILED);
        // Before ResetConnection, as it lowers m_bDownloadUnderWay and so lets the restart
        // through. A second kWizard finds m_bWizardRestarted set and ends without another session.
        EndSessionDisplay();
        ResetConnection();
        return 0;
    case kNoServer: {
        m_bSuppressHiding = false;
        platform::Message none;
        (void)OnDisableInterface(none);
        SetStatusText(IDS_DOWNLOAD_FAILED);
        EndSessionDisplay();
        ReturnToIdle();
        return 0;
    }
    case kError: {
        SetStatusText(IDS_DOWNLOAD_FAILED);
        // The box is left out while a removal is counted or the dialog is minimised; the status
        // text tells the failure either way. The busy flags fall only after the box, so its loop
        // cannot start another session.
        if (g_cRemovals == 0 && !isMinimized())
            platform::ui::messageBox(Translation(IDS_DOWNLOAD_FAILED_TRY_AGAIN), MB_ICONSTOP, kCaption);
        m_bSuppressHiding = false;
        platform::Message none;
        (void)OnDisableInterface(none);
        EndSessionDisplay();
        ReturnToIdle();
        return 0;
    }
    default:
        m_bDownloadUnderWay = false;
        return 0;
    }
}

// Shared by the three results that end without a finished download; kDone does the same work
// later, in its timer.
void CTorvaSyncDlg::EndSessionDisplay() {
    m_strStatusLog.clear();
    m_bSessionRunning = false;
    m_bDownloadUnderWay = false;
    ShowStatusLog(false);
    if (m_StartButton)
        m_StartButton->setEnabled(false);
    UpdateData(FALSE);
    EnableMenus();
}

// Posts 0 as the last value, where the finished download posts 2. The kWizard result does not come
// here.
void CTorvaSyncDlg::ReturnToIdle() {
    (void)PostThreadMessageLogged("OnInetThreadEnd", BackgroundThreadId(), WM_SET_DEVICE_IDLE, 0, 0);
}

LRESULT CTorvaSyncDlg::OnResetConnection(platform::Message& message) {
    LogFormat(TRACE_WARNING, "%s: wParam: 0x%x lParam: 0x%x", "OnResetConnection",
              static_cast<unsigned>(message.wParam), static_cast<unsigned>(message.lParam));
    ResetConnection();
    return 0;
}

void CTorvaSyncDlg::ResetConnection() {
    // Allows one restart for each wizard request, and only once the session has ended. Without the
    // last test, a session that keeps ending with kWizard would be restarted endlessly.
    if (m_bWizardRequest && m_bSessionEnded && !m_bWizardRestarted) {
        // Set first: the restarted session reads it when it ends.
        m_bWizardRestarted = true;
        OnSynchronise();
    }
}

LRESULT CTorvaSyncDlg::OnUpdateFirmware(platform::Message&) {
    OnSynchronise();
    return 0;
}

// Shows no wizard itself: it leaves a request that the next OnSynchronise acts on, usually the
// restart made by ResetConnection.
void CTorvaSyncDlg::StartRegistrationWizard() {
    (void)PostThreadMessageLogged("StartRegistrationWizard ", BackgroundThreadId(), WM_END_PASSTHROUGH, 0,
                                  -1);
    m_bWizardRequest = true;
    LogMessage("TorvaSyncDlg: StartRegistrationWizard\n", TRACE_DEBUG3);
}

// TRUE means the wizard was finished or not needed; FALSE means it was already open or was left
// unfinished.
BOOL CTorvaSyncDlg::VerifyRegistration(DWORD serialNumber) {
    LogFormat(TRACE_DEBUG1, "%s: setting m_dwSerialNumber = dwSerialNumber %u 0x%x", "VerifyRegistration",
              serialNumber, serialNumber);
    // Stored before the early returns, so the number is kept even where no wizard is shown. The
    // text form is renewed only when the wizard opens.
    m_dwSerialNumber = serialNumber;
    if (g_dwCountryCode == 1 || userPrimaryLanguage() == kDutchLanguage)
        return TRUE;
    // One wizard at a time: the pages share the application's record.
    if (m_bWizardShown) {
        LogMessage("VerifyRegistration: refused: the wizard is shown", TRACE_WARNING);
        return FALSE;
    }
    m_strSerialNumber = FormatSerialNumber(m_dwSerialNumber);
    CRegSheet2 sheet("Registration Document", this, 0);
    // Must precede DoModal, so that the pages find the serial number in the shared document.
    PutDocumentSerial(m_app.GetRegistrationBuffers().document, m_dwSerialNumber);
    // DoModal runs its own message loop, in which the user can choose the registration update
    // again; the flag turns that second call away.
    m_bWizardShown = true;
    const bool finished = sheet.DoModal() == ID_WIZFINISH;
    m_bWizardShown = false;
    if (finished)
        return TRUE;
    platform::ui::messageBox(Translation(IDS_REGISTRATION_NOT_COMPLETED));
    return FALSE;
}

void CTorvaSyncDlg::OnToolsRegUpdate() {
    // The limit itself already counts as not set, and the wizard stays closed.
    if (m_dwSerialNumber >= dwSerialValueInitKTS) {
        LogFormat(TRACE_WARNING,
                  "%s: serial number not set properly:  %u 0x%x; probably RegUpdate shouldn't be "
                  "enabled?",
                  "OnToolsRegUpdate", m_dwSerialNumber.load(), m_dwSerialNumber.load());
        return;
    }
    (void)VerifyRegistration(m_dwSerialNumber);
}

LRESULT CTorvaSyncDlg::OnUpdateMsg(platform::Message& message) {
    if (HoldBehindServerBox(message))
        return 0;
    std::string text;
    if (message.payload) {
        const std::span<const BYTE> bytes = message.payload->bytes();
        // The text ends at the first zero byte, or at the payload's end if there is none. It is
        // converted from code page 1252, so the byte 0xE9 becomes the two bytes 0xC3 0xA9. Without
        // a payload the box is shown empty.
        const auto end = std::find(bytes.begin(), bytes.end(), BYTE{0});
        text = platform::cp1252ToUtf8(std::string(bytes.begin(), end));
    }
    m_bServerBoxShown = true;
    platform::ui::messageBox(text, MB_TASKMODAL | MB_ICONINFORMATION, "Message from Corvantis");
    // Lowered before the replay, or each held message would be queued again and the loop would
    // never end.
    m_bServerBoxShown = false;
    while (!m_heldBehindServerBox.empty()) {
        // Taken off the queue before it is dispatched, because a held server text re-enters this
        // method and drains the rest itself. With a text and then a session end held, the text's
        // box closes first, the inner loop handles the end, and the outer loop finds the queue
        // empty.
        platform::Message held = std::move(m_heldBehindServerBox.front());
        m_heldBehindServerBox.pop_front();
        OnWindowMessage(held);
    }
    return 0;
}

LRESULT CTorvaSyncDlg::OnUpdateStatus(platform::Message& message) {
    m_bOnline = message.lParam != 0;
    UpdateInterfaceState();
    return 0;
}

LRESULT CTorvaSyncDlg::OnAttToConnect(platform::Message&) {
    AppendStatusText(IDS_CONNECTING_TO_SERVER);
    return 0;
}

LRESULT CTorvaSyncDlg::OnConnected(platform::Message&) {
    AppendStatusText(IDS_CONNECTED_TO_SERVER);
    return 0;
}

LRESULT CTorvaSyncDlg::OnDownloadStarted(platform::Message&) {
    m_bDownloadStarted = true;
    return 0;
}

// Reads the session's copy, not the dialog's own member, which may change meanwhile. Each getter
// locks on its own, so values from two calls belong together only if no new session started
// between them.
std::string CTorvaSyncDlg::ServerAddress() const {
    std::lock_guard lock(m_sessionLock);
    return m_session.serverAddress;
}

DWORD CTorvaSyncDlg::ServerPort() const {
    std::lock_guard lock(m_sessionLock);
    return m_session.serverPort;
}

DWORD CTorvaSyncDlg::SerialNumber() const {
    std::lock_guard lock(m_sessionLock);
    return m_session.serialNumber;
}

std::string CTorvaSyncDlg::SerialNumberText() const {
    std::lock_guard lock(m_sessionLock);
    return m_session.serialText;
}

DevDetails CTorvaSyncDlg::Details() const {
    std::lock_guard lock(m_sessionLock);
    return m_session.details;
}

// The return value is 1 in every case, also when nothing was written. With DEVICE absent or
// another number, both arguments keep what the caller put there, so they need a value beforehand.
BOOL CTorvaSyncDlg::GetLocationBytes(DWORD& first, DWORD& second) {
    switch (m_SharedMemory.GetDwordValue("DEVICE", 0xFFFFFFFF)) {
    case 5: {
        BYTE block[160] = {};
        DWORD length = sizeof block;
        if (m_SharedMemory.GetValue("TorvaSettings", block, length)) {
            // Both results come from one byte: 1 gives first 1 and second 1, while 4 gives first 0
            // and second 4. A failed read changes neither.
            second = block[146];
            first = block[146] == 1 ? 1 : 0;
        }
        break;
    }
    case 0:
    case 3: {
        std::lock_guard lock(m_sessionLock);
        first = static_cast<DWORD>(m_session.language);
        second = static_cast<DWORD>(m_session.countryCode);
        break;
    }
    default:
        break;
    }
    return 1;
}

// Read from the session's thread: a modal child here leaves its parent
// enabled, so the dialog always is.
bool CTorvaSyncDlg::IsWindowEnabled() const {
    return true;
}

void CTorvaSyncDlg::ShowErrorBox(const std::string& text, const std::string& caption) {
    platform::ui::messageBox(text, MB_ICONSTOP, caption);
}
