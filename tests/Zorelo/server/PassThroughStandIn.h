#pragma once
// What BackgroundThread does for a pass-through, and nothing more: it holds
// the open device port, lends it on WM_START_PASSTHROUGH with WM_USB_HANDLE
// (or refuses with WM_INTERNET_THREAD_END (0, -1) to the asking thread),
// does no port work while it is lent, and takes it back on WM_END_PASSTHROUGH.

#include "platform/WinTypes.h"
#include "platform/threads/WorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace session_testing {

class PassThroughStandIn {
public:
    PassThroughStandIn(HANDLE port, bool grant);
    ~PassThroughStandIn();
    PassThroughStandIn(const PassThroughStandIn&) = delete;
    PassThroughStandIn& operator=(const PassThroughStandIn&) = delete;

    // The results WM_END_PASSTHROUGH brought, once count of them came or the time-out passed.
    [[nodiscard]] std::vector<LONG> awaitEnds(std::size_t count, std::chrono::milliseconds timeout);
    [[nodiscard]] int grants() const;

private:
    static UINT Run(void* self);
    void Serve();

    const HANDLE m_port;
    const bool m_grant;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<LONG> m_ends;
    int m_grants = 0;
    std::unique_ptr<platform::WorkerThread> m_thread;
};

} // namespace session_testing
