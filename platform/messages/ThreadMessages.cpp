/*
 * Gives a thread its own MessageQueue through a thread_local and lists it in a process-wide
 * directory, where posters look it up by thread id. Reading calls work on the caller's own queue
 * and make it if needed, while a post never makes one. The queue is held by shared_ptr, so a
 * poster that found it just before its thread ended still has a live object, whose post returns
 * false once it is closed.
 */
#include "platform/messages/ThreadMessages.h"

#include "platform/messages/MessageQueue.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadId.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

class QueueDirectory {
public:
    void add(DWORD threadId, std::shared_ptr<MessageQueue> queue) {
        std::lock_guard lock(m_mutex);
        m_queues[threadId] = std::move(queue);
    }
    void remove(DWORD threadId, const std::shared_ptr<MessageQueue>& queue) {
        std::lock_guard lock(m_mutex);
        // Compares the queue as well as the id: the kernel may give an ended thread's id to a new
        // one, whose entry must stay.
        if (auto found = m_queues.find(threadId); found != m_queues.end() && found->second == queue)
            m_queues.erase(found);
    }
    [[nodiscard]] std::shared_ptr<MessageQueue> find(DWORD threadId) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_queues.find(threadId);
        return found == m_queues.end() ? nullptr : found->second;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> m_queues;
};

QueueDirectory& queueDirectory() {
    static QueueDirectory queues;
    return queues;
}

// The calling thread's queue, listed under its identifier while it lives.
class OwnQueue {
public:
    OwnQueue() : m_threadId(currentThreadId()), m_queue(std::make_shared<MessageQueue>()) {
        queueDirectory().add(m_threadId, m_queue);
    }
    ~OwnQueue() {
        // Unlisted first, then closed, so that new posters stop finding the queue before its
        // messages are freed.
        queueDirectory().remove(m_threadId, m_queue);
        m_queue->close();
    }
    OwnQueue(const OwnQueue&) = delete;
    OwnQueue& operator=(const OwnQueue&) = delete;

    [[nodiscard]] MessageQueue& queue() { return *m_queue; }

private:
    DWORD m_threadId;
    std::shared_ptr<MessageQueue> m_queue;
};

// Optional, so that the queue can end before the thread does; a later message call would make a
// new one.
thread_local std::optional<OwnQueue> t_ownQueue;

MessageQueue& ownQueue() {
    if (!t_ownQueue)
        t_ownQueue.emplace();
    return t_ownQueue->queue();
}

BOOL deliver(std::optional<Message> taken, Message& out) {
    if (!taken)
        return FALSE;
    out = std::move(*taken);
    return TRUE;
}

} // namespace

bool postToThread(DWORD threadId, Message message) {
    const std::shared_ptr<MessageQueue> queue = queueDirectory().find(threadId);
    return queue && queue->post(std::move(message));
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam,
                       std::unique_ptr<MessagePayload> payload) {
    return postToThread(threadId, Message{nullptr, message, wParam, lParam, std::move(payload)}) ? TRUE
                                                                                                 : FALSE;
}

BOOL GetMessage(Message& out) {
    // Without a deadline take returns only with a message, so the dereference holds. WM_QUIT too
    // is written to out.
    out = std::move(*ownQueue().take(std::nullopt, std::nullopt));
    return out.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(Message& out, UINT removeFlag) {
    MessageQueue& queue = ownQueue();
    if (removeFlag == PM_REMOVE)
        return deliver(queue.take(std::nullopt, std::chrono::steady_clock::now()), out);
    return deliver(queue.peek(), out);
}

bool waitForMessage(Message& out, std::chrono::milliseconds timeout, std::optional<UINT> code) {
    return deliver(ownQueue().take(code, std::chrono::steady_clock::now() + timeout), out) == TRUE;
}

void setThreadQueueWaker(std::function<void()> waker) {
    ownQueue().setWaker(std::move(waker));
}

// Called before the thread's id is handed out, it keeps early posts from being refused for want of
// a queue.
void openThreadQueue() {
    ownQueue();
}

void closeThreadQueue() {
    t_ownQueue.reset();
}

} // namespace platform
