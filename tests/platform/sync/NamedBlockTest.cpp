/*
 * Checks the life of a named shared memory block, within one process and across helper processes.
 * The first opener sets the size and gets zeroed bytes; later openers share those bytes at that
 * size, whatever they ask for. Once the last holder is gone, by closing, exiting or being killed,
 * the next open starts afresh. Helpers report created, size and the sum of the bytes on one line,
 * and reading that line fixes the order of steps between processes.
 */
#include "platform/sync/NamedBlock.h"
#include "platform/errors/Win32Errors.h"
#include "tests/platform/sync/SyncHelperProcess.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::startSyncHelper;

// True for an empty span as well, so the tests check the size separately.
bool allZero(std::span<const BYTE> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == 0; });
}

class NamedBlockTest : public testing::Test {
protected:
    testing_support::RuntimeFolder runtime;
};

TEST_F(NamedBlockTest, FirstOpenerCreatesZeroedBlockAndLaterOpenersShareItWithItsSize) {
    auto first = platform::NamedBlock::open("Shared", 8120);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->created());
    ASSERT_EQ(first->bytes().size(), 8120u);
    EXPECT_TRUE(allZero(first->bytes()));
    // Index 8119 is the last byte, far beyond the 100 bytes the second opener asks for, so finding
    // it there proves the full size is shared.
    first->bytes()[8119] = 0x5A;

    auto second = platform::NamedBlock::open("Shared", 100);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->created());
    ASSERT_EQ(second->bytes().size(), 8120u);
    EXPECT_EQ(second->bytes()[8119], 0x5A);
    second->bytes()[0] = 0xA5;
    EXPECT_EQ(first->bytes()[0], 0xA5);
}

TEST_F(NamedBlockTest, NamesAreCaseSensitive) {
    auto upper = platform::NamedBlock::open("Shared", 16);
    auto lower = platform::NamedBlock::open("shared", 16);
    ASSERT_TRUE(upper && lower);
    // The first block is still held, so created can only be true if the two names lead to
    // different blocks.
    EXPECT_TRUE(lower->created());
}

// The inner scope ends the only hold. A smaller size and zeroed bytes afterwards show that neither
// length nor content is carried over.
TEST_F(NamedBlockTest, IsMadeAnewOnceTheLastHolderClosedIt) {
    {
        auto block = platform::NamedBlock::open("Shared", 64);
        ASSERT_TRUE(block);
        std::fill(block->bytes().begin(), block->bytes().end(), 0xEE);
    }
    auto again = platform::NamedBlock::open("Shared", 32);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->created());
    ASSERT_EQ(again->bytes().size(), 32u);
    EXPECT_TRUE(allZero(again->bytes()));
}

TEST_F(NamedBlockTest, ANewBlockOfNoBytesIsRefused) {
    EXPECT_FALSE(platform::NamedBlock::open("Empty", 0));
    EXPECT_EQ(platform::lastError(), platform::ERROR_INVALID_PARAMETER);
}

TEST_F(NamedBlockTest, OtherProcessesSeeTheCreatorsBytesAndSize) {
    auto creator = startSyncHelper({"block", "Shared", "256", "1"});
    // The sum is 256 bytes of value 1. Waiting for this line makes sure the block exists before
    // the second helper starts.
    ASSERT_EQ(creator->readLine(), "created=1 size=256 sum=256");
    auto later = startSyncHelper({"block", "Shared", "4096"});
    EXPECT_EQ(later->readLine(), "created=0 size=256 sum=256");

    auto mine = platform::NamedBlock::open("Shared", 16);
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->created());
    EXPECT_EQ(mine->bytes().size(), 256u);
}

TEST_F(NamedBlockTest, IsZeroAgainAfterEveryHolderExitedOrWasKilled) {
    auto exits = startSyncHelper({"block", "Shared", "256", "7"});
    ASSERT_EQ(exits->readLine(), "created=1 size=256 sum=1792");
    auto killed = startSyncHelper({"block", "Shared", "256"});
    // Read before the first helper is let go, so the block is never without a holder in between;
    // 256 bytes of 7 give 1792.
    ASSERT_EQ(killed->readLine(), "created=0 size=256 sum=1792");
    exits->closeInput();
    ASSERT_EQ(exits->wait(), 0);
    // A killed process runs no cleanup of its own, yet its hold must not keep the old block alive.
    killed->kill();

    auto block = platform::NamedBlock::open("Shared", 128);
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->created());
    EXPECT_EQ(block->bytes().size(), 128u);
    EXPECT_TRUE(allZero(block->bytes()));
}

TEST_F(NamedBlockTest, OfManyFirstOpenersExactlyOneCreates) {
    constexpr int kOpeners = 8;
    // Keeps every helper object until the count is done, and all are started before any answer is
    // read so that their opens can overlap.
    std::vector<std::unique_ptr<testing_support::ChildProcess>> openers;
    for (int i = 0; i < kOpeners; ++i)
        openers.push_back(startSyncHelper({"block", "Raced", "64", "1"}));
    int creators = 0;
    for (auto& opener : openers) {
        const auto line = opener->readLine();
        ASSERT_TRUE(line);
        // Adds 1 when the line begins with "created=1"; rfind from position 0 can match only at
        // the start.
        creators += line->rfind("created=1", 0) == 0;
    }
    EXPECT_EQ(creators, 1);
}

} // namespace
