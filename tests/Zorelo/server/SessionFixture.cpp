/*
 * Builds the surroundings that a server session needs and gives the test the server's end of its
 * connection. The constructor prepares the private settings folder, the string table, the message
 * queue, the main window and the dialog; startSession then runs InternetThread against a loopback
 * peer. exchange and receive talk to the session over that peer's socket, while reportedResult
 * reads what it posts to the main window. finishSession and the socket calls need a started
 * session.
 */
#include "tests/Zorelo/server/SessionFixture.h"

#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/server/InternetThread.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/registry/Registry.h"

#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>

namespace session_testing {

SessionFixture::SessionFixture() : m_previousLevel(CurrentTraceLevel()) {
    StoreTraceLevel(TRACE_DEBUG4);
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    // Closed after the variable is set, so that registry connections opened from here on use this
    // test's folder.
    platform::registry::closeAllConnections();
    // A line holds a number, a tab and a text. The table must exist before the translations
    // manager below is given its folder.
    testing_support::writeFile(folder.file("KTRESeng.str"),
                               std::string("231\tConnection failed: error %d, %s\n") +
                                   "232\tConnection failed: error %d\n233\t" + kConnectFailedCaption +
                                   "\n33669\t" + kNotAnsweringText + "\n");
    translations =
        std::make_unique<CTranslationsManager>(false, folder.path().c_str(), false, nullptr, eLangEnglish);
    program.setTranslationsManager(translations.get());
    // Limits that a busy machine does not reach: the shipped "InternetTimeout"
    // and as long for a message's text; "BlockTimeout" and "ThreadExitTime"
    // keep the program's defaults. A test of a time-out shortens its own.
    program.configuration().InternetTimeout = 20;
    program.configuration().Timeout = 20;
    // Opened on the thread that runs the test, which is also the one whose id stands for
    // BackgroundThread below.
    platform::openThreadQueue();
    mainWindow = std::make_unique<platform::WindowRegistration>();
    program.setMainWindow(mainWindow->handle());
    dialog = std::make_unique<TestSessionDialog>();
    // What the set-up itself logged is left out of the first takeLog.
    m_logRead = program.logText().size();
    g_dwCountryCode = 44;
    g_dwDevice = 0;
    // The test stands in for BackgroundThread unless it starts one.
    g_dwBackgroundThreadId = platform::currentThreadId();
    g_cRemovals = -1;
    g_ConnectionState.SetType(CONNECTION_TYPE_NONE);
    setUSBType("test") = USB_TYPE_NONE;
}

SessionFixture::~SessionFixture() {
    // The peer goes before the join, so that a session still running does not wait on a silent
    // server. The dialog must outlast the join, because the thread holds a bare pointer to it.
    server.reset();
    if (session)
        session->join();
    dialog.reset();
    mainWindow.reset();
    platform::closeThreadQueue();
    program.setMainWindow(nullptr);
    platform::registry::closeAllConnections();
    unsetenv("XDG_CONFIG_HOME");
    StoreTraceLevel(m_previousLevel);
}

std::optional<platform::Message> SessionFixture::windowMessage(UINT code, std::chrono::milliseconds timeout) {
    platform::Message message;
    if (!platform::waitForMessage(message, timeout, code))
        return std::nullopt;
    return message;
}

void SessionFixture::startSession() {
    server = std::make_unique<testing_support::LoopbackPeer>();
    // Set before the thread starts, since port is a plain member without a lock.
    dialog->port = server->port();
    session = BeginThread(&InternetThread, "[DLG ] InternetThread", dialog.get(), nullptr, false);
    ASSERT_TRUE(session);
    server->accept();
}

void SessionFixture::startSessionToNobody() {
    // The temporary peer is gone at the end of this statement, which leaves a port number that was
    // just free to use and has no listener.
    dialog->port = testing_support::LoopbackPeer().port();
    session = BeginThread(&InternetThread, "[DLG ] InternetThread", dialog.get(), nullptr, false);
    ASSERT_TRUE(session);
}

DWORD SessionFixture::finishSession() {
    session->join();
    return session->exitCode();
}

Bytes SessionFixture::exchange(std::string_view bytes, std::size_t count, std::chrono::milliseconds timeout) {
    server->send(bytes);
    return receive(count, timeout);
}

Bytes SessionFixture::receive(std::size_t count, std::chrono::milliseconds timeout) const {
    Bytes received;
    // One deadline covers the whole call: if bytes come after 1 s of a 3 s time-out, the next poll
    // waits at most 2 s more.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (received.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{server->peer(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            break;
        BYTE chunk[1024];
        // Asks for no more than is missing, so later bytes stay in the socket for the next call.
        // For a count of 1500 the first read takes at most 1024 and, if it got them all, the
        // second at most 476.
        const ssize_t n = ::recv(server->peer(), chunk, std::min(sizeof chunk, count - received.size()), 0);
        // Zero means that the session closed the connection, a negative value an error; either way
        // the caller gets what came before.
        if (n <= 0)
            break;
        received.insert(received.end(), chunk, chunk + n);
    }
    return received;
}

std::optional<LONG> SessionFixture::reportedResult(std::chrono::milliseconds timeout) {
    const auto message = windowMessage(WM_INTERNET_THREAD_END, timeout);
    if (!message)
        return std::nullopt;
    return static_cast<LONG>(message->lParam);
}

std::string SessionFixture::takeLog() {
    const std::string whole = program.logText();
    // The min keeps substr from throwing if the log is now shorter than the mark.
    std::string fresh = whole.substr(std::min(m_logRead, whole.size()));
    m_logRead = whole.size();
    return fresh;
}

} // namespace session_testing
