#pragma once
// The simulated synchronisation server at work: a thread that takes one
// client at a time on 127.0.0.1 and runs the script with each.
// Tests run it in-process; the sync-server-sim program is a thin shell around it.

#include "sim/common/StopSignal.h"
#include "sim/server/Dialogue.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace sim {

struct ServerOptions {
    std::uint16_t port = 0; // 0: any free port
    ServerScript script = defaultServerScript();
    DialogueSettings dialogue;
    std::size_t sessionLimit = 0; // sessions to serve before the thread ends; 0: no limit
    // Called on the server's thread after each session.
    std::function<void(const SessionRecord&)> onSessionEnd;
};

class SyncServer {
public:
    // nullptr and a reason when the port cannot be had.
    [[nodiscard]] static std::unique_ptr<SyncServer> start(ServerOptions options, std::string& error);
    ~SyncServer();
    SyncServer(const SyncServer&) = delete;
    SyncServer& operator=(const SyncServer&) = delete;

    [[nodiscard]] std::uint16_t port() const { return m_listener.port(); }
    [[nodiscard]] std::vector<SessionRecord> sessions() const;
    // False when fewer sessions than count had ended by the time-out.
    [[nodiscard]] bool waitForSessions(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    SyncServer(ServerOptions options, TcpListener listener);
    void run();

    ServerOptions m_options;
    TcpListener m_listener;
    StopSignal m_stop;

    mutable std::mutex m_mutex; // guards m_sessions
    mutable std::condition_variable m_sessionEnded;
    std::vector<SessionRecord> m_sessions;
    std::thread m_thread;
};

} // namespace sim
