#pragma once
// The messages waiting for one thread, in the order they were posted.

#include "platform/messages/Message.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace platform {

class MessageQueue {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    MessageQueue() = default;
    ~MessageQueue() { close(); }
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // False, and the message freed, once the queue is closed.
    [[nodiscard]] bool post(Message message);
    // The first message with the code (any message when no code is given);
    // waits for one until the deadline, or for ever without a deadline.
    [[nodiscard]] std::optional<Message> take(std::optional<UINT> code, std::optional<Deadline> deadline);
    // The numbers of the first message, which stays queued with its payload.
    [[nodiscard]] std::optional<Message> peek() const;
    // Frees every waiting message; later posts fail.
    void close();
    // Called after each post, from the posting thread, while the queue is
    // locked: it must be quick and must not touch the queue. Empty: none.
    void setWaker(std::function<void()> waker);

private:
    [[nodiscard]] std::deque<Message>::iterator find(std::optional<UINT> code);

    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<Message> m_messages;
    bool m_closed = false;
    std::function<void()> m_waker;
};

} // namespace platform
