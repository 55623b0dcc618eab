/*
 * Keeps messages in a deque under one mutex: post appends and wakes the waiters, take searches
 * from the front and moves the match out, payload included. Closing is final, since m_closed is
 * never set back.
 */
#include "platform/messages/MessageQueue.h"

#include <algorithm>

namespace platform {

bool MessageQueue::post(Message message) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_messages.push_back(std::move(message));
        if (m_waker)
            m_waker();
    }
    // All waiters are woken because they may want different codes; a single wake could reach one
    // whose code this is not, and the right one would sleep on.
    m_posted.notify_all();
    return true;
}

std::deque<Message>::iterator MessageQueue::find(std::optional<UINT> code) {
    if (!code)
        return m_messages.begin();
    return std::find_if(m_messages.begin(), m_messages.end(),
                        [&](const Message& waiting) { return waiting.message == *code; });
}

std::optional<Message> MessageQueue::take(std::optional<UINT> code, std::optional<Deadline> deadline) {
    std::unique_lock lock(m_mutex);
    const auto arrived = [&] { return find(code) != m_messages.end(); };
    // The predicate is tested even when the deadline has passed, so a deadline of now takes a
    // waiting message without sleeping.
    if (!deadline)
        m_posted.wait(lock, arrived);
    else if (!m_posted.wait_until(lock, *deadline, arrived))
        return std::nullopt;
    // With 273 and 275 queued, code 275 takes the second and leaves 273 in front.
    const auto found = find(code);
    Message message = std::move(*found);
    m_messages.erase(found);
    return message;
}

void MessageQueue::setWaker(std::function<void()> waker) {
    std::lock_guard lock(m_mutex);
    m_waker = std::move(waker);
}

std::optional<Message> MessageQueue::peek() const {
    std::lock_guard lock(m_mutex);
    if (m_messages.empty())
        return std::nullopt;
    const Message& first = m_messages.front();
    return Message{first.window, first.message, first.wParam, first.lParam, nullptr};
}

void MessageQueue::close() {
    std::deque<Message> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_messages);
    }
    // Payloads are freed outside the lock: their owners may post again.
}

} // namespace platform
