#pragma once
// Window handles. A window that others may post to registers a 32-bit
// number, its handle. Posts from this program go straight to the queue of
// the thread that registered the window; posts from the user's other
// programs come in through the window's socket (WindowSocket.h).

#include "platform/messages/Message.h"

#include <cstdint>
#include <memory>

namespace platform {

class WindowSocket;

[[nodiscard]] inline HWND windowHandle(DWORD number) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number));
}
[[nodiscard]] inline DWORD windowNumber(HWND window) {
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(window));
}

// A window of the calling thread, registered while the object lives, under
// a handle that no other window of the user's programs has.
class WindowRegistration {
public:
    WindowRegistration();
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

    [[nodiscard]] HWND handle() const { return windowHandle(m_number); }
    // False when no socket could be had: only this program can then post to the window.
    [[nodiscard]] bool reachableFromOtherPrograms() const { return m_socket != nullptr; }

private:
    DWORD m_number = 0;
    std::unique_ptr<WindowSocket> m_socket;
};

// Queues the message for the window's thread, or sends it to the window of
// another program through its socket; a payload cannot leave the program,
// so such a post fails there. FALSE, with the payload freed, when the post
// reached nobody.
[[nodiscard]] BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               std::unique_ptr<MessagePayload> payload = nullptr);

} // namespace platform
