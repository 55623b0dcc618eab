#include "platform/ui/WindowMessagePump.h"

#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform::ui {
namespace {

thread_local WindowMessagePump* t_pump = nullptr;

} // namespace

WindowMessagePump::WindowMessagePump() {
    t_pump = this;
    setThreadQueueWaker([this] { wake(); });
    // Whatever was posted before the pump existed.
    wake();
}

WindowMessagePump::~WindowMessagePump() {
    setThreadQueueWaker({});
    t_pump = nullptr;
}

void WindowMessagePump::setHandler(HWND window, Handler handler) {
    m_handlers[windowNumber(window)] = std::move(handler);
}

void WindowMessagePump::removeHandler(HWND window) {
    m_handlers.erase(windowNumber(window));
}

// Any thread; one delivery waits in Qt's queue at a time.
void WindowMessagePump::wake() {
    if (!m_wakePending.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { deliverWaiting(); }, Qt::QueuedConnection);
}

// A handler may run a modal loop, which delivers the messages behind its own.
void WindowMessagePump::deliverWaiting() {
    m_wakePending = false;
    Message message;
    while (PeekMessage(message, PM_REMOVE))
        deliver(message);
}

void WindowMessagePump::deliver(Message& message) {
    if (message.message == WM_QUIT) {
        QCoreApplication::exit(static_cast<int>(message.wParam));
        return;
    }
    if (!message.window)
        return;
    // A copy: the handler may remove itself.
    if (const auto found = m_handlers.find(windowNumber(message.window)); found != m_handlers.end())
        Handler(found->second)(message);
}

void WindowMessagePump::dispatch(Message& message) {
    if (t_pump)
        t_pump->deliver(message);
}

} // namespace platform::ui
