#pragma once
// An unnamed event that lets one waiter through per signal and then closes
// again, for threads of one program.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class AutoResetEvent {
public:
    void set() {
        {
            std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        m_changed.notify_one();
    }
    void reset() {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }
    // True when the event was signalled within the time; the wait consumes the signal.
    [[nodiscard]] bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, timeout, [this] { return m_signalled; }))
            return false;
        m_signalled = false;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
};

} // namespace platform
