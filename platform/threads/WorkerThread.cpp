/*
 * Runs one procedure on a new thread, behind a gate that is held when the thread starts suspended.
 * start() returns once run() has opened the queue and published the identifier; resume() opens the
 * gate, and the destructor cancels a held one before joining. The gate, identifier and exit code
 * change under one mutex.
 */
#include "platform/threads/WorkerThread.h"

#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/threads/StartThread.h"

#include <system_error>

namespace platform {
namespace {

thread_local WorkerThread* t_current = nullptr;

} // namespace

std::unique_ptr<WorkerThread> WorkerThread::start(Procedure procedure, void* parameter, bool suspended) {
    std::unique_ptr<WorkerThread> thread(new WorkerThread(suspended));
    try {
        thread->m_thread =
            startThread([raw = thread.get(), procedure, parameter] { raw->run(procedure, parameter); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    // Callers read the identifier and post to the queue as soon as we return.
    {
        std::unique_lock lock(thread->m_mutex);
        // A zero identifier means not ready yet. run() sets it after opening the queue, so both
        // exist once this wait ends.
        thread->m_changed.wait(lock, [&] { return thread->m_threadId != 0; });
    }
    return thread;
}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(m_mutex);
        // A gate already open stays open, so the join below waits for the procedure to finish.
        if (m_gate == Gate::held)
            m_gate = Gate::cancelled;
    }
    m_changed.notify_all();
    join();
}

void WorkerThread::run(Procedure procedure, void* parameter) {
    t_current = this;
    openThreadQueue();
    {
        std::lock_guard lock(m_mutex);
        m_threadId = currentThreadId();
    }
    m_changed.notify_all();
    const bool runs = waitAtGate();
    // A cancelled thread skips its procedure and reports 0.
    const DWORD exitCode = runs ? procedure(parameter) : 0;
    closeThreadQueue();
    {
        std::lock_guard lock(m_mutex);
        m_exitCode = exitCode;
    }
    t_current = nullptr;
}

bool WorkerThread::waitAtGate() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_gate != Gate::held; });
    return m_gate == Gate::open;
}

void WorkerThread::resume() {
    {
        std::lock_guard lock(m_mutex);
        if (m_gate == Gate::held)
            m_gate = Gate::open;
    }
    m_changed.notify_all();
}

DWORD WorkerThread::exitCode() const {
    std::lock_guard lock(m_mutex);
    return m_exitCode;
}

void WorkerThread::join() {
    // False when no thread was made or it was joined before.
    if (m_thread.joinable())
        m_thread.join();
}

WorkerThread* WorkerThread::current() {
    return t_current;
}

} // namespace platform
