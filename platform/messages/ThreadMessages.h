#pragma once
// Thread messages: one queue per thread, found by the thread's identifier.
// A worker thread's queue is made as it starts; any other thread's on its
// first message call. The queue ends with its thread and frees what is left.

#include "platform/messages/Message.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Queues a message for the thread; FALSE, with the payload freed, when the
// thread has no queue (unknown, never asked for messages, or ended).
[[nodiscard]] BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam,
                                     std::unique_ptr<MessagePayload> payload = nullptr);
// Queues a whole message (its window included) for the thread; false as above.
[[nodiscard]] bool postToThread(DWORD threadId, Message message);

// Waits for the calling thread's next message; FALSE when it is WM_QUIT.
BOOL GetMessage(Message& out);
// The calling thread's next message without waiting; FALSE when there is
// none. With PM_NOREMOVE the message and its payload stay queued and out
// gets its numbers only.
[[nodiscard]] BOOL PeekMessage(Message& out, UINT removeFlag);
// Waits up to the time-out for the calling thread's next message, or for the
// first one with the code (the others stay queued in their order); false on time-out.
[[nodiscard]] bool waitForMessage(Message& out, std::chrono::milliseconds timeout,
                                  std::optional<UINT> code = std::nullopt);

// Makes the calling thread's queue call the waker after every post (see
// MessageQueue::setWaker); an empty one stops that. For event loops that are
// not built on GetMessage.
void setThreadQueueWaker(std::function<void()> waker);

// For thread starters: makes the calling thread's queue now.
void openThreadQueue();
// For thread starters: ends the calling thread's queue; what waits in it is
// freed and later posts fail.
void closeThreadQueue();

} // namespace platform
