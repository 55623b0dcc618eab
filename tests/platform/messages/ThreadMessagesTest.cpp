/*
 * Checks the message queues that threads own: order, payload ownership, peeking, timed waits, and
 * what happens when a thread has no queue or ends. Messages go to a thread by its id, either to a
 * worker that records them until WM_QUIT or to the test's own thread, which then reads them back.
 * The test thread's queue is shared by the tests, so the fixture opens it first and empties it
 * last. Payloads that count their destruction show when each one is freed.
 */
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadId.h"
#include "platform/threads/WorkerThread.h"
#include "tests/platform/messages/CountingPayload.h"
#include "tests/platform/messages/MessageWaits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace platform;
using testing_support::CountingPayload;
using testing_support::kAbsence;
using testing_support::kArrival;

namespace {

// The part of a message that can be compared. The payload is left out, as it has a single owner
// and is followed through the freed counter.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// Records every message until WM_QUIT; returns how many it saw.
UINT recordUntilQuit(void* parameter) {
    // The vector belongs to the test and is filled without a lock, so the test may read it only
    // after joining this thread.
    auto& seen = *static_cast<std::vector<Posted>*>(parameter);
    Message message;
    // GetMessage turns false at WM_QUIT, so the quit message is neither recorded nor counted.
    while (GetMessage(message))
        seen.push_back({message.message, message.wParam, message.lParam});
    return static_cast<UINT>(seen.size());
}

UINT returnAtOnce(void*) {
    return 7;
}

class ThreadMessagesTest : public testing::Test {
protected:
    // Made now, so that posts to this thread find it.
    ThreadMessagesTest() { openThreadQueue(); }
    // This thread's queue outlives each test: leave it empty for the next.
    void TearDown() override {
        Message left;
        while (PeekMessage(left, PM_REMOVE)) {
        }
    }
    // Each CountingPayload holds a reference to this counter and raises it when destroyed, perhaps
    // on another thread, hence the atomic. TearDown empties the queue while the counter still
    // exists.
    std::atomic<int> freed{0};
};

TEST_F(ThreadMessagesTest, MessagesReachAnotherThreadInTheOrderPosted) {
    std::vector<Posted> seen;
    auto worker = WorkerThread::start(recordUntilQuit, &seen, false);
    ASSERT_NE(worker, nullptr);
    std::vector<Posted> sent;
    // Each message differs from its neighbours: number 65 is WM_USER + 1 with wParam 2 and lParam
    // -65. The shift reaches bit 63, and the cast comes before the minus because a negated UINT
    // would wrap.
    for (UINT i = 0; i < 200; ++i)
        sent.push_back({WM_USER + i % 64, WPARAM{1} << (i % 64), -static_cast<LPARAM>(i)});
    // The worker may not have run yet, so its queue must already exist when start returns.
    for (const Posted& message : sent)
        ASSERT_TRUE(PostThreadMessage(worker->threadId(), message.message, message.wParam, message.lParam));
    ASSERT_TRUE(PostThreadMessage(worker->threadId(), WM_QUIT, 0, 0));
    worker->join();
    EXPECT_EQ(seen, sent);
    EXPECT_EQ(worker->exitCode(), 200u);
}

TEST_F(ThreadMessagesTest, TheReceiverGetsThePayload) {
    ASSERT_TRUE(PostThreadMessage(currentThreadId(), WM_USER + 15, 0, 3,
                                  std::make_unique<BytePayload>(std::vector<BYTE>{1, 2, 3})));
    Message message;
    ASSERT_TRUE(GetMessage(message));
    ASSERT_NE(message.payload, nullptr);
    const auto bytes = message.payload->bytes();
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(message.window, nullptr);
}

TEST_F(ThreadMessagesTest, PostsToAThreadWithoutAQueueFailAndFreeThePayload) {
    auto ended = WorkerThread::start(returnAtOnce, nullptr, false);
    ASSERT_NE(ended, nullptr);
    ended->join();
    // This thread asks for its id and nothing else, which must not give it a queue.
    std::promise<DWORD> foreignId;
    std::thread neverAsked([&] { foreignId.set_value(currentThreadId()); });
    const DWORD silentThread = foreignId.get_future().get();

    // No thread, an ended one and one without a queue: each failed post must free the payload it
    // was given, which makes three.
    for (const DWORD threadId : {DWORD{0}, ended->threadId(), silentThread})
        EXPECT_FALSE(PostThreadMessage(threadId, WM_USER + 2, 0, 0, CountingPayload::make(freed)))
            << threadId;
    EXPECT_EQ(freed, 3);
    neverAsked.join();
}

TEST_F(ThreadMessagesTest, WhatIsLeftInAQueueIsFreedWhenItsThreadEnds) {
    // Started suspended, so all three messages are queued before the thread runs. It then returns
    // without reading them, and the end of its queue has to free them.
    auto worker = WorkerThread::start(returnAtOnce, nullptr, true);
    ASSERT_NE(worker, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PostThreadMessage(worker->threadId(), WM_USER + 7, 0, 0, CountingPayload::make(freed)));
    EXPECT_EQ(freed, 0);
    worker->resume();
    worker->join();
    EXPECT_EQ(freed, 3);
    // The queue is gone after the join, so this payload is freed at once and becomes the fourth.
    EXPECT_FALSE(PostThreadMessage(worker->threadId(), WM_USER + 7, 0, 0, CountingPayload::make(freed)));
    EXPECT_EQ(freed, 4);
}

TEST_F(ThreadMessagesTest, AThreadNotStartedHereGetsItsQueueOnFirstUseAndLosesItAtItsEnd) {
    std::promise<DWORD> ready;
    std::vector<Posted> seen;
    std::thread foreign([&] {
        Message message;
        // Peeking gives the thread its queue. It has to come before the id is handed out, or the
        // first post could arrive too early and fail.
        static_cast<void>(PeekMessage(message, PM_NOREMOVE));
        ready.set_value(currentThreadId());
        recordUntilQuit(&seen);
    });
    const DWORD foreignId = ready.get_future().get();
    ASSERT_TRUE(PostThreadMessage(foreignId, WM_TIMER, 1, 2, CountingPayload::make(freed)));
    ASSERT_TRUE(PostThreadMessage(foreignId, WM_QUIT, 0, 0));
    foreign.join();
    EXPECT_EQ(seen, (std::vector<Posted>{{WM_TIMER, 1, 2}}));
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(PostThreadMessage(foreignId, WM_TIMER, 0, 0));
}

TEST_F(ThreadMessagesTest, GetMessageSaysFalseForQuitOnly) {
    // WM_NULL is 0, so a GetMessage that answered with the message code would end a loop here.
    ASSERT_TRUE(PostThreadMessage(currentThreadId(), WM_NULL, 0, 0));
    ASSERT_TRUE(PostThreadMessage(currentThreadId(), WM_QUIT, 5, 0));
    Message message;
    EXPECT_TRUE(GetMessage(message));
    EXPECT_EQ(message.message, WM_NULL);
    EXPECT_FALSE(GetMessage(message));
    EXPECT_EQ(message.message, WM_QUIT);
    // The quit message is still filled in when the answer is false, so its wParam can be read as
    // an exit code.
    EXPECT_EQ(message.wParam, 5u);
}

TEST_F(ThreadMessagesTest, PeekWithoutRemovingLeavesTheMessageAndItsPayloadQueued) {
    Message message;
    EXPECT_FALSE(PeekMessage(message, PM_REMOVE));
    ASSERT_TRUE(PostThreadMessage(currentThreadId(), WM_USER + 44, 9, 10, CountingPayload::make(freed)));

    ASSERT_TRUE(PeekMessage(message, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 44);
    // The payload has one owner and stays with the queued message; the peeked copy goes without it
    // until the message is removed.
    EXPECT_EQ(message.payload, nullptr);
    ASSERT_TRUE(PeekMessage(message, PM_REMOVE));
    EXPECT_EQ(message.wParam, 9u);
    EXPECT_NE(message.payload, nullptr);
    EXPECT_FALSE(PeekMessage(message, PM_NOREMOVE));
    // The removed message still holds its payload, and the failed peek before this line did not
    // disturb it.
    EXPECT_EQ(freed, 0);
}

TEST_F(ThreadMessagesTest, TimedWaitEndsEmptyHandedWhenNothingComes) {
    Message message;
    EXPECT_FALSE(waitForMessage(message, kAbsence));
    ASSERT_TRUE(PostThreadMessage(currentThreadId(), WM_USER + 1, 0, 0));
    // A queued message with another code must not end the wait. It stays behind for TearDown.
    EXPECT_FALSE(waitForMessage(message, kAbsence, WM_USER + 25));
}

TEST_F(ThreadMessagesTest, WaitingForOneCodeLeavesTheOthersInTheirOrder) {
    for (const UINT code : {WM_USER + 24, WM_USER + 25, WM_USER + 60, WM_USER + 25})
        ASSERT_TRUE(PostThreadMessage(currentThreadId(), code, code, 0));
    Message message;
    ASSERT_TRUE(waitForMessage(message, kArrival, WM_USER + 25));
    EXPECT_EQ(message.message, WM_USER + 25);
    std::vector<UINT> rest;
    while (PeekMessage(message, PM_REMOVE))
        rest.push_back(message.message);
    // The first of the two WM_USER + 25 was taken. Had it been the second, the rest would read 24,
    // 25, 60.
    EXPECT_EQ(rest, (std::vector<UINT>{WM_USER + 24, WM_USER + 60, WM_USER + 25}));
}

TEST_F(ThreadMessagesTest, TimedWaitTakesAMessagePostedWhileWaiting) {
    // Taken here because inside the lambda it would be the poster's own id.
    const DWORD me = currentThreadId();
    std::thread poster([me] {
        // The delay lets the wait below begin on an empty queue, so that the post has to wake it.
        std::this_thread::sleep_for(kAbsence);
        static_cast<void>(PostThreadMessage(me, WM_USER + 25, 0x1234, 0));
    });
    Message message;
    EXPECT_TRUE(waitForMessage(message, kArrival, WM_USER + 25));
    EXPECT_EQ(message.wParam, 0x1234u);
    poster.join();
}

} // namespace
