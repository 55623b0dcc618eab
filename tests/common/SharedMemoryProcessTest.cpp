/*
 * Runs helper processes and threads against one named block to check its creation, lifetime,
 * locking and change signals across processes. Helpers report on standard output, and reading a
 * line is what orders the steps: a test goes on only once the helper has said that it opened,
 * locked or is waiting. Closing a helper's input lets it finish normally, while killing it gives
 * it no chance to clean up.
 */
#include "common/SharedMemory.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedEvent.h"
#include "tests/common/SharedMemoryFixture.h"
#include "tests/support/ChildProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace platform;
using testing_support::BlockImage;
using testing_support::ChildProcess;
using testing_support::sameImage;

// How long a call must stay pending to count as blocked. A slow machine only makes a call pend
// longer, so it cannot fail these checks by being slow.
constexpr auto kStillBlocked = std::chrono::milliseconds(30);

std::unique_ptr<ChildProcess> startHelper(const std::vector<std::string>& arguments) {
    return std::make_unique<ChildProcess>(testing_support::helperProgram("shared_memory_helper"), arguments);
}

// Opens no block itself, since several tests depend on which process comes first.
class SharedMemoryProcessTest : public testing::Test {
protected:
    testing_support::RuntimeFolder runtime;
    testing_support::TestApplication application;
};

TEST_F(SharedMemoryProcessTest, TheFirstProcessCreatesTheBlockAndOthersGetItsSize) {
    auto creator = startHelper({"open", "SyncMemory", "8120"});
    ASSERT_EQ(creator->readLine(), "created=1 size=8120");
    // The size asked for counts only for the creator: this helper asks for 64 and the object below
    // for 100, and both get 8120.
    auto later = startHelper({"open", "SyncMemory", "64"});
    EXPECT_EQ(later->readLine(), "created=0 size=8120");

    CSharedMemory mine("SyncMemory", 100);
    EXPECT_FALSE(mine.IsCreated());
    EXPECT_EQ(mine.GetSize(), 8120u);
}

TEST_F(SharedMemoryProcessTest, TheBlockIsEmptyAgainAfterEveryHolderExitedOrWasKilled) {
    auto exits = startHelper({"open", "SyncMemory", "8120"});
    ASSERT_EQ(exits->readLine(), "created=1 size=8120");
    auto killed = startHelper({"open", "SyncMemory", "8120"});
    ASSERT_EQ(killed->readLine(), "created=0 size=8120");
    {
        // The inner scope closes this process's own hold on the block, so that only the two
        // helpers keep it alive. The value added here would show up later if the block survived
        // them.
        CSharedMemory mine("SyncMemory", 8120);
        ASSERT_TRUE(mine.AddDwordValue("TorvaSyncInstance", 0));
    }
    exits->closeInput();
    ASSERT_EQ(exits->wait(), 0);
    killed->kill();

    // Asks for 4000 instead of 8120, so the size also shows that this is a new block and not the
    // old one.
    CSharedMemory fresh("SyncMemory", 4000);
    EXPECT_TRUE(fresh.IsCreated());
    EXPECT_EQ(fresh.GetSize(), 4000u);
    EXPECT_FALSE(fresh.ExistValue("TorvaSyncInstance"));
    EXPECT_TRUE(sameImage(testing_support::blockBytes("SyncMemory"), BlockImage(4000).bytes()));
}

TEST_F(SharedMemoryProcessTest, IncrementsOfManyProcessesAndThreadsAreNeverLost) {
    constexpr int kProcesses = 4;
    constexpr int kThreads = 2;
    constexpr int kIncrements = 200;
    // The threads share this one object while each helper opens its own, so the test covers
    // exclusion within an object as well as between processes.
    CSharedMemory memory("SyncMemory", 8120, nullptr, nullptr);
    ASSERT_TRUE(memory.AddDwordValue("S", 0));

    std::vector<std::unique_ptr<ChildProcess>> processes;
    for (int i = 0; i < kProcesses; ++i)
        processes.push_back(startHelper({"increment", "SyncMemory", "S", std::to_string(kIncrements)}));
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < kIncrements; ++k)
                EXPECT_TRUE(memory.InterlockedIncrement("S"));
        });
    for (auto& thread : threads)
        thread.join();
    for (auto& process : processes)
        EXPECT_EQ(process->wait(), 0);
    // Four processes and two threads with 200 increments each make 1200; a lost update would leave
    // less.
    EXPECT_EQ(memory.GetDwordValue("S", 0), static_cast<DWORD>((kProcesses + kThreads) * kIncrements));
}

TEST_F(SharedMemoryProcessTest, AKilledLockHolderBlocksNobody) {
    CSharedMemory memory("SyncMemory", 8120);
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    auto holder = startHelper({"hold-lock", "SyncMemory"});
    ASSERT_EQ(holder->readLine(), "locked");

    // Runs on another thread because it has to block while the helper holds the lock.
    auto increment = std::async(std::launch::async, [&] { return memory.InterlockedIncrement("S"); });
    EXPECT_EQ(increment.wait_for(kStillBlocked), std::future_status::timeout);
    holder->kill();
    // The kill frees the lock, so the waiting increment goes through, and exactly once.
    EXPECT_TRUE(increment.get());
    EXPECT_EQ(memory.GetDwordValue("S", 0), 1u);
}

// A holder stopped inside an operation (a Ctrl+Z, a debugger) costs an
// opening and an operation a bounded wait each, and then they say why.
TEST_F(SharedMemoryProcessTest, AStoppedLockHolderCostsOthersABoundedWaitAndIsTold) {
    CSharedMemory memory("SyncMemory", 8120);
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    auto holder = startHelper({"hold-lock", "SyncMemory"});
    ASSERT_EQ(holder->readLine(), "locked");
    // A stopped process is still alive and keeps its lock, unlike a killed one, so others can get
    // past it only by giving up.
    holder->signal(SIGSTOP);

    auto opening = std::async(std::launch::async, [] {
        CSharedMemory other("SyncMemory", 8120);
        return other.IsOpen() ? ERROR_SUCCESS : other.GetLastError();
    });
    auto increment = std::async(std::launch::async, [&] {
        return memory.InterlockedIncrement("S") ? ERROR_SUCCESS : memory.GetLastError();
    });
    // Well past the bound, so that only a wait without one fails here.
    constexpr auto kPastTheBound = std::chrono::seconds(60);
    const bool openingEnded = opening.wait_for(kPastTheBound) == std::future_status::ready;
    const bool incrementEnded = increment.wait_for(kPastTheBound) == std::future_status::ready;
    // The holder is let go before any result is fetched. If a wait had no bound, get() would
    // otherwise hang here instead of the test failing.
    holder->signal(SIGCONT);
    holder->closeInput();
    EXPECT_TRUE(openingEnded);
    EXPECT_TRUE(incrementEnded);
    EXPECT_EQ(opening.get(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(increment.get(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(holder->wait(), 0);
    EXPECT_TRUE(memory.InterlockedIncrement("S"));
    // The increment that timed out changed nothing, so the one after it brings the value to 1.
    EXPECT_EQ(memory.GetDwordValue("S", 0), 1u);
}

TEST_F(SharedMemoryProcessTest, GetValueWaitsForAnotherThreadsOperationOnTheSameObject) {
    // At this level even the most detailed lines are written, so the missing "LOCK" at the end
    // means something.
    const testing_support::TraceLevelScope level(TRACE_DEBUG4);
    CSharedMemory memory("SyncMemory", 8120);
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    auto holder = startHelper({"hold-lock", "SyncMemory"});
    ASSERT_EQ(holder->readLine(), "locked");

    // This thread's operation holds the object while it waits for the holder.
    auto setting = std::async(std::launch::async, [&] { return memory.SetDwordValue("S", 7); });
    // The setter must be seen to block before the reader starts, so that it is the one already
    // holding the object.
    ASSERT_EQ(setting.wait_for(kStillBlocked), std::future_status::timeout);
    auto getting = std::async(std::launch::async, [&] {
        DWORD value = 0;
        DWORD length = sizeof value;
        // A failed read gives 0xFFFFFFFF, which cannot be mistaken for the old value 0 or the new
        // value 7.
        return memory.GetValue("S", &value, length) ? value : 0xFFFFFFFF;
    });
    EXPECT_EQ(getting.wait_for(kStillBlocked), std::future_status::timeout);

    holder->closeInput();
    EXPECT_TRUE(setting.get());
    // Reading 7 and not 0 shows that the read came after the whole set operation.
    EXPECT_EQ(getting.get(), 7u);
    EXPECT_THAT(application.logText(), testing::Not(testing::HasSubstr("LOCK")));
}

class SharedMemoryWaiterProcessTest : public SharedMemoryProcessTest {
protected:
    // The order matters: a wait reports the position of the value that changed, and "S" is at 3,
    // counted from 0.
    const std::vector<std::string> watched{"TorvaSettings", "TorvaIISettings", "CommandData", "S"};
    CSharedMemory memory{"SyncMemory", 8120};
    std::vector<NamedEvent> keepers;

    void SetUp() override {
        // Held open here, the events outlive the helper's first look.
        for (const std::string& name : watched)
            keepers.push_back(*NamedEvent::open(name + "_Event"));
        ASSERT_TRUE(memory.AddDwordValue("S", 0));
    }

    std::unique_ptr<ChildProcess> startWaiter(DWORD timeoutMs) {
        std::vector<std::string> arguments{"wait", "SyncMemory", std::to_string(timeoutMs)};
        arguments.insert(arguments.end(), watched.begin(), watched.end());
        return startHelper(arguments);
    }
};

TEST_F(SharedMemoryWaiterProcessTest, AWaiterWakesWhenAnotherProcessIncrementsTheStopCounter) {
    // The ten seconds are only an upper limit; the increment is expected to end the wait long
    // before.
    auto waiter = startWaiter(10000);
    ASSERT_EQ(waiter->readLine(), "waiting");
    // Sent only after "waiting" was read. The helper has then taken its first look, so this change
    // counts even if it comes before the real wait begins.
    ASSERT_TRUE(memory.InterlockedIncrement("S"));
    EXPECT_EQ(waiter->readLine(), "result=3");
}

TEST_F(SharedMemoryWaiterProcessTest, AWaiterTimesOutWhenNothingChanges) {
    auto waiter = startWaiter(30);
    ASSERT_EQ(waiter->readLine(), "waiting");
    // 258 is WAIT_TIMEOUT, which lies outside the positions 0 to 3 that a change would give.
    EXPECT_EQ(waiter->readLine(), "result=258");
}

} // namespace
