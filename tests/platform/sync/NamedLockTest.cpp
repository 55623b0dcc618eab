/*
 * Checks that a named lock excludes other objects, threads and processes, and that it comes free
 * when its holder lets go or is killed. A hold lasts as long as its NamedLockHold object, so
 * scopes and temporaries decide when the lock is released. The tests with a second process wait
 * for the helper to report "locked" before they try the lock themselves.
 */
#include "platform/sync/NamedLock.h"
#include "platform/errors/Win32Errors.h"
#include "tests/platform/sync/SyncHelperProcess.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using platform::NamedLock;
using platform::NamedLockHold;
using platform::WAIT_OBJECT_0;
using platform::WAIT_TIMEOUT;
using testing_support::startSyncHelper;

// Milliseconds after which a blocked attempt gives up, or after which a waiter is taken to be
// blocked.
constexpr DWORD kShortWait = 30;

class NamedLockTest : public testing::Test {
protected:
    testing_support::RuntimeFolder runtime;
    // Null if the opening fails, so the tests assert it before they dereference it.
    std::unique_ptr<NamedLock> lock = NamedLock::open("Block_Sync");
};

TEST_F(NamedLockTest, TwoObjectsOfOneProcessExcludeEachOther) {
    ASSERT_TRUE(lock);
    auto other = NamedLock::open("Block_Sync");
    ASSERT_TRUE(other);
    {
        const NamedLockHold hold(*lock, platform::INFINITE);
        ASSERT_TRUE(hold.held());
        // The outer hold is still alive here, so the second object must time out even though both
        // belong to one process and one thread.
        const NamedLockHold refused(*other, kShortWait);
        EXPECT_EQ(refused.result(), WAIT_TIMEOUT);
        EXPECT_FALSE(refused.held());
    }
    // The block above has ended its hold, so a zero timeout is enough to get the lock.
    const NamedLockHold after(*other, 0);
    EXPECT_EQ(after.result(), WAIT_OBJECT_0);
}

TEST_F(NamedLockTest, ThreadsSharingOneObjectTakeTurnsAndEachReleasesOnlyItsOwnHold) {
    ASSERT_TRUE(lock);
    auto other = NamedLock::open("Block_Sync");
    // Kept in an optional so that the hold can be ended in the middle of the test by reset().
    std::optional<NamedLockHold> first;
    first.emplace(*lock, platform::INFINITE);
    ASSERT_TRUE(first->held());

    // Runs on a thread of its own and tries the very object that is already held. Its refused hold
    // is destroyed before the result arrives, which must not release the first one.
    auto second = std::async(std::launch::async, [&] {
        const NamedLockHold refused(*lock, kShortWait);
        return refused.result();
    });
    EXPECT_EQ(second.get(), WAIT_TIMEOUT);
    // The refused thread ended no hold: the lock is still taken.
    EXPECT_EQ(NamedLockHold(*other, 0).result(), WAIT_TIMEOUT);

    std::atomic<bool> taken{false};
    std::thread waiter([&] {
        const NamedLockHold hold(*lock, platform::INFINITE);
        taken = hold.held();
    });
    // The waiter may or may not have begun to wait by now; in both cases it must end up with the
    // lock, or join() would not return.
    first.reset();
    waiter.join();
    EXPECT_TRUE(taken);
}

TEST_F(NamedLockTest, AHolderInAnotherProcessMakesTimedWaitsTimeOut) {
    ASSERT_TRUE(lock);
    auto holder = startSyncHelper({"lock", "Block_Sync"});
    ASSERT_EQ(holder->readLine(), "locked");
    // The temporary hold lasts only for this statement, so nothing is kept after the check.
    EXPECT_EQ(NamedLockHold(*lock, kShortWait).result(), WAIT_TIMEOUT);
}

TEST_F(NamedLockTest, AWaitWithoutLimitEndsWhenTheHolderLetsGo) {
    ASSERT_TRUE(lock);
    auto holder = startSyncHelper({"lock", "Block_Sync"});
    ASSERT_EQ(holder->readLine(), "locked");
    auto waiting =
        std::async(std::launch::async, [&] { return NamedLockHold(*lock, platform::INFINITE).result(); });
    // Still not finished after the short wait, which shows that the attempt is blocked by the
    // helper.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(kShortWait)), std::future_status::timeout);
    // The helper holds the lock until its standard input closes, so this makes it release the lock
    // in the ordinary way.
    holder->closeInput();
    EXPECT_EQ(waiting.get(), WAIT_OBJECT_0);
}

TEST_F(NamedLockTest, AKilledHolderBlocksNobody) {
    ASSERT_TRUE(lock);
    auto holder = startSyncHelper({"lock", "Block_Sync"});
    ASSERT_EQ(holder->readLine(), "locked");
    // Unlike closing its input, this gives the helper no chance to release the lock itself.
    holder->kill();
    EXPECT_EQ(NamedLockHold(*lock, kShortWait).result(), WAIT_OBJECT_0);
}

TEST_F(NamedLockTest, AWaiterGetsTheLockWhenTheHolderIsKilledAndItServesOn) {
    ASSERT_TRUE(lock);
    auto holder = startSyncHelper({"lock", "Block_Sync"});
    ASSERT_EQ(holder->readLine(), "locked");
    auto waiting = std::async(std::launch::async, [&] { return NamedLockHold(*lock, 10'000).result(); });
    // Makes it likely that the waiter is already blocked when the holder dies, which is the case
    // under test.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(kShortWait)), std::future_status::timeout);
    holder->kill();
    EXPECT_EQ(waiting.get(), WAIT_OBJECT_0);
    auto other = NamedLock::open("Block_Sync");
    ASSERT_TRUE(other);
    // The waiter's hold was a temporary that ended when its result was returned, so a fresh object
    // gets the lock without waiting: the kill left it usable.
    EXPECT_EQ(NamedLockHold(*other, 0).result(), WAIT_OBJECT_0);
}

} // namespace
