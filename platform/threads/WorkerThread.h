#pragma once
// A worker thread that runs one procedure and keeps its identifier and exit
// code readable by other threads for as long as its object lives.
//
// Whoever starts the thread owns its object. The object must outlive the
// thread's use by others (programs keep it for their whole run) and must not
// be destroyed by its own thread: destroying it waits for the thread to end,
// and a thread that was started suspended and never resumed ends without
// running its procedure.

#include "platform/WinTypes.h"
#include "platform/errors/Win32Errors.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class WorkerThread {
public:
    using Procedure = UINT (*)(void* parameter);

    // Starts the thread with its message queue made; suspended, it waits for
    // resume() before running the procedure. Null when no thread can be made.
    [[nodiscard]] static std::unique_ptr<WorkerThread> start(Procedure procedure, void* parameter,
                                                             bool suspended);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    [[nodiscard]] DWORD threadId() const { return m_threadId; }
    void resume();
    // STILL_ACTIVE until the procedure has returned, then what it returned.
    [[nodiscard]] DWORD exitCode() const;
    // Waits for the thread to end.
    void join();

    // The object of the calling thread; null for a thread not started here.
    [[nodiscard]] static WorkerThread* current();

private:
    enum class Gate { held, open, cancelled };

    explicit WorkerThread(bool suspended) : m_gate(suspended ? Gate::held : Gate::open) {}
    void run(Procedure procedure, void* parameter);
    [[nodiscard]] bool waitAtGate();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Gate m_gate;
    DWORD m_threadId = 0;
    DWORD m_exitCode = STILL_ACTIVE;
    std::thread m_thread;
};

} // namespace platform
