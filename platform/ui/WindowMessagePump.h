#pragma once
// Brings the messages posted to the GUI thread's windows into Qt's event
// loop: each post wakes the loop, which hands every waiting message to the
// handler of its window. WM_QUIT, to any window of the thread, ends the loop.

#include "platform/messages/Message.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <unordered_map>

namespace platform::ui {

class WindowMessagePump : public QObject {
public:
    using Handler = std::function<void(Message& message)>;

    // Made on the GUI thread, after the application; one per thread.
    WindowMessagePump();
    ~WindowMessagePump() override;
    WindowMessagePump(const WindowMessagePump&) = delete;
    WindowMessagePump& operator=(const WindowMessagePump&) = delete;

    // Messages to a window without a handler, and thread messages, are dropped.
    void setHandler(HWND window, Handler handler);
    void removeHandler(HWND window);

    // For loops that take the calling thread's messages themselves: hands one
    // to its window through the thread's pump; dropped when there is none.
    static void dispatch(Message& message);

private:
    void wake();
    void deliverWaiting();
    void deliver(Message& message);

    std::unordered_map<DWORD, Handler> m_handlers;
    std::atomic<bool> m_wakePending{false};
};

} // namespace platform::ui
