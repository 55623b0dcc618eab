/*
 * Runs a worker thread that answers pass-through requests from a message loop, so that a test can
 * drive a pass-through from the device side. The constructor starts the thread and publishes its
 * id in g_dwBackgroundThreadId, Serve grants or refuses requests, and the destructor ends the loop
 * and joins it. Results and counts pass from that thread to the test under m_mutex, with m_changed
 * waking awaitEnds.
 */
#include "tests/Zorelo/server/PassThroughStandIn.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/LentPort.h"
#include "common/LoggedPosts.h"
#include "common/LoggedThreads.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadMessages.h"

#include <stdexcept>

namespace session_testing {

PassThroughStandIn::PassThroughStandIn(HANDLE port, bool grant) : m_port(port), m_grant(grant) {
    m_thread = BeginThread(&Run, "[BGTd] stand-in", this, nullptr, false);
    if (!m_thread)
        throw std::runtime_error("no stand-in thread");
    g_dwBackgroundThreadId = m_thread->threadId();
}

PassThroughStandIn::~PassThroughStandIn() {
    (void)platform::PostThreadMessage(m_thread->threadId(), WM_END_THREAD, 0, 0);
    // Serve uses the members through this, so they may go only after the thread has ended.
    m_thread->join();
    g_dwBackgroundThreadId = 0;
}

UINT PassThroughStandIn::Run(void* self) {
    static_cast<PassThroughStandIn*>(self)->Serve();
    return 0;
}

void PassThroughStandIn::Serve() {
    platform::Message message;
    while (platform::GetMessage(message) && message.message != WM_END_THREAD) {
        if (message.message == WM_START_PASSTHROUGH) {
            const auto requester = static_cast<DWORD>(message.wParam);
            if (m_grant) {
                // Lent before WM_USB_HANDLE is posted, so the requester finds the port ready when
                // the message reaches it.
                LendPort({m_port, SerialPortFunctions()});
                PostThreadMessageLogged("stand-in", requester, WM_USB_HANDLE,
                                        reinterpret_cast<WPARAM>(m_port), 0);
            } else
                PostThreadMessageLogged("stand-in", requester, WM_INTERNET_THREAD_END, 0, -1);
            const std::lock_guard lock(m_mutex);
            m_grants += m_grant ? 1 : 0;
        } else if (message.message == WM_END_PASSTHROUGH) {
            const std::lock_guard lock(m_mutex);
            m_ends.push_back(static_cast<LONG>(message.lParam));
            m_changed.notify_all();
        }
    }
}

std::vector<LONG> PassThroughStandIn::awaitEnds(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // Ends that arrived before the call count too; after a time-out the list returned is shorter
    // than count.
    m_changed.wait_for(lock, timeout, [&] { return m_ends.size() >= count; });
    return m_ends;
}

int PassThroughStandIn::grants() const {
    const std::lock_guard lock(m_mutex);
    return m_grants;
}

} // namespace session_testing
