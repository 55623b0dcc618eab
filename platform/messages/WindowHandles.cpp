#include "platform/messages/WindowHandles.h"

#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowSocket.h"

#include <mutex>
#include <optional>
#include <random>
#include <unordered_map>

namespace platform {
namespace {

// Taken names are left by programs that crashed; a few fresh numbers get past them.
constexpr int kSocketAttempts = 16;

// The windows of this program and the threads that own them.
class WindowDirectory {
public:
    // False when the number is in use here already.
    [[nodiscard]] bool add(DWORD number, DWORD ownerThreadId) {
        std::lock_guard lock(m_mutex);
        forgetParentsWindows();
        return m_owners.emplace(number, ownerThreadId).second;
    }
    void remove(DWORD number) {
        std::lock_guard lock(m_mutex);
        m_owners.erase(number);
    }
    [[nodiscard]] std::optional<DWORD> owner(DWORD number) {
        std::lock_guard lock(m_mutex);
        forgetParentsWindows();
        const auto found = m_owners.find(number);
        return found == m_owners.end() ? std::nullopt : std::optional(found->second);
    }

private:
    // A forked child owns none of its parent's windows: it posts to them as another program.
    void forgetParentsWindows() {
        if (m_process != ::getpid()) {
            m_owners.clear();
            m_process = ::getpid();
        }
    }

    std::mutex m_mutex;
    std::unordered_map<DWORD, DWORD> m_owners;
    pid_t m_process = ::getpid();
};

WindowDirectory& windowDirectory() {
    static WindowDirectory windows;
    return windows;
}

// Below 2^31, so that a handle reads the same as a signed or an unsigned number.
DWORD randomWindowNumber() {
    std::random_device source;
    return std::uniform_int_distribution<DWORD>(1, 0x7FFFFFFF)(source);
}

DWORD reserveWindowNumber(DWORD ownerThreadId) {
    for (;;)
        if (const DWORD number = randomWindowNumber(); windowDirectory().add(number, ownerThreadId))
            return number;
}

} // namespace

WindowRegistration::WindowRegistration() {
    const DWORD owner = currentThreadId();
    openThreadQueue();
    for (int attempt = 0; attempt < kSocketAttempts; ++attempt) {
        m_number = reserveWindowNumber(owner);
        bool nameTaken = false;
        m_socket = WindowSocket::open(m_number, owner, nameTaken);
        if (m_socket || !nameTaken)
            return;
        windowDirectory().remove(m_number);
    }
    m_number = reserveWindowNumber(owner);
}

WindowRegistration::~WindowRegistration() {
    windowDirectory().remove(m_number);
    m_socket.reset();
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                 std::unique_ptr<MessagePayload> payload) {
    const DWORD number = windowNumber(window);
    if (const auto owner = windowDirectory().owner(number))
        return postToThread(*owner, Message{window, message, wParam, lParam, std::move(payload)}) ? TRUE
                                                                                                  : FALSE;
    if (payload)
        return FALSE;
    return sendToWindowSocket(number, WindowDatagram{message, wParam, lParam}) ? TRUE : FALSE;
}

} // namespace platform
