/*
 * Runs one synchronisation from connecting to the final report. The session object passes through
 * every step and carries the socket, the port and the result in nSynchronised. After a successful
 * connection the command dialogue decides what follows: the wizard, a pass-through, or the end
 * after a failure. g_bServerSessionActive and the download mark in shared memory are raised at the
 * start, and both ways of ending lower them again.
 */
#include "Zorelo/server/InternetThread.h"

#include "Varlok/CUtilities.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/LentPort.h"
#include "Zorelo/device/ThreadPriority.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/RequestFrames.h"
#include "Zorelo/server/CommandDialogue.h"
#include "Zorelo/server/PassThrough.h"
#include "Zorelo/server/ServerSession.h"
#include "Zorelo/server/ServerSessionState.h"
#include "Zorelo/server/TranslatedFormat.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/LoggedThreads.h"
#include "common/SharedMemory.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <array>

namespace {

constexpr const char* kInternetThreadTag = "InternetThread";
constexpr const char* kDownloading = "DonwloadingData";
// Texts of a failed connection: caption, body with the system's description, body without.
constexpr DWORD IDS_CONNECT_FAILED_CAPTION = 233;
constexpr DWORD IDS_CONNECT_FAILED_DESCRIBED = 231;
constexpr DWORD IDS_CONNECT_FAILED = 232;
constexpr std::chrono::seconds kLeastConnectWait{1};
// Their forms when a string table gives them with other conversions.
constexpr const char* kConnectFailedDescribed = "Connection to the server failed: error %d, %s";
constexpr const char* kConnectFailed = "Connection to the server failed: error %d";

void SetDownloading(ServerSession& session, DWORD value) {
    CSharedMemory& memory = session.dialog.SyncMemory();
    // An entry that does not exist yet is made before it is set.
    if (!memory.ExistValue(kDownloading))
        memory.AddDwordValue(kDownloading, 0);
    memory.SetDwordValue(kDownloading, value);
}

void StartSession(ServerSession& session, const SyncShell& shell) {
    // These flags are process-wide and outlive a session, so each session sets them anew.
    // g_bProgressEndsSync at 1 permits the forwarding loop's rewrite of a full progress, and
    // g_dwExpectedAnswer at 0 means that no answer of known length is awaited.
    g_bServerSessionActive = 1;
    g_bWritingFirmware = 0;
    g_bProgressEndsSync = 1;
    g_dwExpectedAnswer = 0;
    LogFormat(TRACE_DEBUG1, "%s: setting thread priority THREAD_PRIORITY_NORMAL", kInternetThreadTag);
    SetCurrentThreadPriority(THREAD_PRIORITY_NORMAL);
    SetDownloading(session, 1);
    LogMessage("InternetThread started", TRACE_DEBUG3);
    LogMessage("[ITd] Windows NT like detected", TRACE_DEBUG3);
    // This only switches the lock on; a UL of 0 leaves g_bUseLock as it was.
    if (shell.GetDWordValue("UL", 0) != 0)
        g_bUseLock = 1;
}

// What the user and the log are told of a connection that failed.
void ReportConnectFailure(ServerSession& session, DWORD error) {
    if (error == platform::WSAECONNRESET) {
        session.socket.Close();
        LogMessage("[ITd] Connection shut by server", TRACE_WARNING);
    }
    if (error == 0)
        return;
    std::string description;
    // The letters "ds" and "d" name the conversions the text must have, in the order of the
    // arguments that follow: the error as an int, then the description as a string. Whoever
    // changes the arguments must change the letters and the fallback text with them.
    const std::string body =
        CUtilities::GetSystemErrorDescription(kInternetThreadTag, error, description)
            ? platform::formatString(CheckedFormat(IDS_CONNECT_FAILED_DESCRIBED,
                                                   session.Text(IDS_CONNECT_FAILED_DESCRIBED), "ds",
                                                   kConnectFailedDescribed)
                                         .c_str(),
                                     static_cast<int>(error), description.c_str())
            : platform::formatString(
                  CheckedFormat(IDS_CONNECT_FAILED, session.Text(IDS_CONNECT_FAILED), "d", kConnectFailed)
                      .c_str(),
                  static_cast<int>(error));
    // The box needs a connection type and an enabled dialog; the log gets the text either way.
    if (!g_ConnectionState.IsType(CONNECTION_TYPE_NONE) && session.dialog.IsWindowEnabled())
        session.dialog.ShowErrorBox(body, session.Text(IDS_CONNECT_FAILED_CAPTION));
    LogMessage(body, TRACE_ERROR);
}

bool Connect(ServerSession& session) {
    const std::string address = session.dialog.ServerAddress();
    LogFormat(TRACE_INFO, "%s: server IP is %s", kInternetThreadTag, address.c_str());
    LogFormat(TRACE_DEBUG1, "%s: init bPassThrough = FALSE", kInternetThreadTag);
    PostToDialog(kInternetThreadTag, WM_ATT_TO_CONNECT);
    // An InternetTimeout of 0 still waits one second; one of 30 waits 30.
    const auto wait = std::max(kLeastConnectWait, std::chrono::seconds(session.settings.InternetTimeout));
    const DWORD error = session.socket.Connect(address, session.dialog.ServerPort(), wait);
    if (error != 0) {
        // Set here because EndSession posts this value to both receivers as the outcome.
        session.nSynchronised = SYNC_RESULT_NO_CONNECTION;
        ReportConnectFailure(session, error);
        return false;
    }
    PostToDialog(kInternetThreadTag, WM_CONNECTED);
    LogMessage("[ITd] begin msg loop {", TRACE_DEBUG3);
    return true;
}

// The device is kept awake while BackgroundThread takes the port back; no answer is read.
void KeepDeviceAlive(const ServerSession& session) {
    LogMessage("[ITd] Issuing Stay Alive", TRACE_DEBUG3);
    // Without a port handle there is no device to write to.
    if (session.port.handle == INVALID_HANDLE_VALUE)
        return;
    std::array<BYTE, 7> frame{};
    DWORD length = static_cast<DWORD>(frame.size());
    DWORD written = 0;
    // The outcome of the write is dropped: a failed keep-alive does not change the session's
    // result.
    if (session.port.functions.pWriteFnc &&
        CreateRequest(REQ_KEEP_ALIVE, false, false, frame.data(), length, nullptr, 0))
        (void)session.port.Write(kInternetThreadTag, "none", frame.data(), length, written);
    LogMessage("[ITd] done", TRACE_DEBUG3);
}

// Every session that connected, or tried to, ends here.
UINT EndSession(ServerSession& session) {
    LogMessage("[ITd] Trying shutdown", TRACE_DEBUG3);
    // The order matters from here on. The keep-alive needs the port and so comes before its
    // return, and the session is marked as over before the messages go out, so that their
    // receivers do not find it still active.
    session.socket.Close();
    LogMessage("[ITd] done", TRACE_DEBUG3);
    KeepDeviceAlive(session);
    (void)ReturnLentPort(kInternetThreadTag);
    g_bServerSessionActive = 0;
    LogMessage("[ITd] Posting: WM_END_PASSTHROUGH", TRACE_DEBUG3);
    PostToBackgroundThread(kInternetThreadTag, WM_END_PASSTHROUGH, 0, session.nSynchronised);
    // While a registration is pending the dialog is not told of the end; BackgroundThread is told
    // in both cases.
    if (!session.dialog.IsRegistrationPending())
        PostToDialog(kInternetThreadTag, WM_INTERNET_THREAD_END, 0, session.nSynchronised);
    SetDownloading(session, 0);
    ThreadExitReport("Internet thread finished", nullptr);
    return 1;
}

// "WIZ": the wizard takes over; the port was never handed over, so nothing is given back.
UINT EndForWizard(ServerSession& session) {
    // Only the dialog gets a message here, no WM_END_PASSTHROUGH.
    PostToDialog(kInternetThreadTag, WM_INTERNET_THREAD_END, 0, session.nSynchronised);
    session.socket.Close();
    g_bServerSessionActive = 0;
    SetDownloading(session, 0);
    return 0;
}

} // namespace

UINT InternetThread(void* parameter) {
    SyncShell* shell = GetSyncShell();
    // Both checks come before StartSession, so an early return leaves no flag raised that nobody
    // would lower.
    if (shell == nullptr || parameter == nullptr) {
        LogMessage("InternetThread started without the sync program's dialog", TRACE_ERROR);
        return 0;
    }
    CTranslationsManager* translations = shell->GetTranslationsManager();
    if (translations == nullptr) {
        LogMessage("no translation mgr in internetThread", TRACE_ERROR);
        return 0;
    }
    // The cast undoes a conversion to void*, so the thread must be started with a pointer of
    // exactly the type ServerSessionDialog*; a pointer to a derived class has to be converted
    // first.
    ServerSession session(*static_cast<ServerSessionDialog*>(parameter), *translations, *shell);
    StartSession(session, *shell);
    if (!Connect(session))
        return EndSession(session);
    const DialogueEnd end = RunCommandDialogue(session);
    LogMessage("[ITd] exit msg loop }", TRACE_DEBUG1);
    switch (end) {
    case DialogueEnd::Wizard:
        return EndForWizard(session);
    case DialogueEnd::PassThrough:
        RunPassThrough(session);
        break;
    // Nothing more to do: EndSession still returns the port and posts the result the session
    // holds.
    case DialogueEnd::Failed:
        break;
    }
    return EndSession(session);
}
