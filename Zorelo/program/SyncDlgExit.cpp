// The one orderly way the sync program ends: the device thread is asked to
// close the device and end, the icon goes, and the message loop stops.

#include "Zorelo/program/TorvaSyncApp.h"
#include "Zorelo/program/TorvaSyncDlg.h"
#include "common/LoggedPosts.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "common/ui/HandlerGuard.h"
#include "platform/messages/SystemMessages.h"

#include <QApplication>
#include <QSessionManager>
#include <QThread>

#include <chrono>

namespace {

constexpr auto kBackgroundThreadWait = std::chrono::milliseconds(5000);

bool onGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

DWORD CTorvaSyncDlg::BackgroundThreadId() const {
    return m_pBackgroundThread ? m_pBackgroundThread->threadId() : 0;
}

void CTorvaSyncDlg::SetThreadEndEvent() {
    m_app.ExitEvent().set();
}

// Runs on the GUI thread for the menu and WM_CLOSE, on the watcher's thread
// for a stop request: the icon and the loop are then the GUI thread's to end.
void CTorvaSyncDlg::OnMenuExit() {
    if (m_exitStarted.exchange(true))
        return;
    LogMessage("Shutting down", TRACE_DEBUG3);
    const bool gui = onGuiThread();
    if (gui)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    EndBackgroundThread();
    if (gui) {
        platform::Message finish;
        (void)OnFinishExit(finish);
        QApplication::restoreOverrideCursor();
        return;
    }
    (void)PostMessageLogged("OnMenuExit", WindowHandle(), WM_FINISH_EXIT, 0, 0);
}

// The desktop's session manager ends the session, or the loop is told to end
// from elsewhere: the program stops the same orderly way.
void CTorvaSyncDlg::WatchSessionEnd() {
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { RunGuarded("OnQueryEndSession", [this] { OnQueryEndSession(); }); });
    connect(qApp, &QCoreApplication::aboutToQuit, this,
            [this] { RunGuarded("OnQueryEndSession", [this] { OnQueryEndSession(); }); });
}

void CTorvaSyncDlg::OnQueryEndSession() {
    if (m_exitStarted)
        return;
    LogMessage("OnQueryEndSession: the session ends", TRACE_INFO);
    OnMenuExit();
}

// The device is closed and the thread gone, or the wait is over.
void CTorvaSyncDlg::EndBackgroundThread() {
    m_app.ExitEvent().reset();
    (void)PostThreadMessageLogged("OnMenuExit", BackgroundThreadId(), WM_END_THREAD, 0, 0);
    if (!m_app.ExitEvent().waitFor(kBackgroundThreadWait))
        LogMessage("OnMenuExit: BackgroundThread did not end in time", TRACE_WARNING);
}

LRESULT CTorvaSyncDlg::OnFinishExit(platform::Message&) {
    m_TrayIcon.Hide();
    // The instance values go with the program, so a new one need not find them.
    (void)m_SharedMemory.DeleteValue("TorvaSyncInstance");
    (void)m_SharedMemory.DeleteValue("TorvaSyncHWND");
    (void)m_SharedMemory.DeleteValue("TorvaSyncProcessId");
    (void)PostMessageLogged("OnMenuExit", WindowHandle(), WM_QUIT, 0, 0);
    return 0;
}
