/*
 * Serves clients one after another on a thread of its own. start opens the port and launches the
 * thread, which accepts a client, runs the script with it, reports the record and stores it. Other
 * threads read the stored records under the mutex or wait for their number to grow. Destroying the
 * object raises the stop signal and joins the thread.
 */
#include "sim/server/SyncServer.h"

#include <cerrno>
#include <cstring>

namespace sim {

std::unique_ptr<SyncServer> SyncServer::start(ServerOptions options, std::string& error) {
    auto listener = TcpListener::listen(options.port, error);
    if (!listener)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SyncServer> server(new SyncServer(std::move(options), std::move(*listener)));
    if (!server->m_stop.valid()) {
        error = std::string("eventfd: ") + std::strerror(errno);
        return nullptr;
    }
    // The thread starts last, when nothing can fail any more. Its plain pointer stays valid
    // because the object cannot be copied or moved and its destructor joins the thread.
    server->m_thread = std::thread([raw = server.get()] { raw->run(); });
    return server;
}

SyncServer::SyncServer(ServerOptions options, TcpListener listener)
    : m_options(std::move(options)), m_listener(std::move(listener)) {}

SyncServer::~SyncServer() {
    // Must come before the join: the thread may be waiting for a client with no time limit.
    m_stop.raise();
    // There is no thread to join when start gave up before launching it.
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<SessionRecord> SyncServer::sessions() const {
    std::lock_guard lock(m_mutex);
    return m_sessions;
}

bool SyncServer::waitForSessions(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // The condition looks at the total, so sessions that ended before the call count as well.
    return m_sessionEnded.wait_for(lock, timeout, [&] { return m_sessions.size() >= count; });
}

void SyncServer::run() {
    for (std::size_t served = 0; m_options.sessionLimit == 0 || served < m_options.sessionLimit; ++served) {
        auto connection = m_listener.accept(m_stop.fd());
        if (!connection)
            return;
        SessionRecord record = runDialogue(*connection, m_options.script, m_options.dialogue);
        // Runs before the record is stored and without the lock. Whoever waitForSessions wakes can
        // rely on the callback being done for that session, while the callback itself does not yet
        // find its record in sessions().
        if (m_options.onSessionEnd)
            m_options.onSessionEnd(record);
        {
            std::lock_guard lock(m_mutex);
            m_sessions.push_back(std::move(record));
        }
        m_sessionEnded.notify_all();
    }
}

} // namespace sim
