// The watcher of "SyncMemory" with the test thread in the device thread's
// place: what each change of a watched value becomes.

#include "Zorelo/frames/RequestFrames.h"
#include "common/SharedMemory.h"
#include "common/WindowMessages.h"
#include "platform/LittleEndian.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/sync/NamedEvent.h"
#include "records/SettingsBlock.h"
#include "records/SyncMemoryValues.h"
#include "tests/Zorelo/device/AcceleratedClock.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"
#include "tests/records/RealSettingsBlock.h"
#include "tests/support/PlantedLockLink.h"
#include "tests/support/TextCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr std::size_t kOwnerDetailsEditedByte = 27; // SpareSettings[3] in the block

class ChangesWatcherTest : public device_testing::DeviceThreadsFixture {
protected:
    // The test thread needs its message queue before its id is handed out as the device thread's,
    // and the watcher starts last because it may post to that thread as soon as it runs.
    ChangesWatcherTest() {
        platform::openThreadQueue();
        dialog.setBackgroundThreadId(platform::currentThreadId());
        startWatcher();
    }

    // Returns nothing when the time runs out. A time-out of zero only proves that no message came
    // if the watcher is already known to have handled the change.
    std::optional<platform::Message>
    nextMessage(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        platform::Message message;
        if (!platform::waitForMessage(message, timeout))
            return std::nullopt;
        return message;
    }

    // Writes the whole command value: the code, the length as 32 little-endian bits, then the
    // payload. The length is separate from the payload's real size so that a test can announce
    // more than it sends. The payload itself must fit the block, as std::copy does not check.
    void writeCommand(BYTE code, DWORD length, std::vector<BYTE> payload = {}) {
        CommandDataBlock block{};
        block[kCommandCodeOffset] = code;
        PutLe32(block, kCommandLengthOffset, length);
        std::copy(payload.begin(), payload.end(), block.begin() + kCommandPayloadOffset);
        ASSERT_TRUE(memory.SetValue(kCommandDataValue, block.data(), kCommandDataSize));
    }

    // The watcher reports a refused command by overwriting the code byte, so reading it back shows
    // the outcome.
    BYTE commandCode() {
        CommandDataBlock block{};
        DWORD length = kCommandDataSize;
        EXPECT_TRUE(memory.GetValue(kCommandDataValue, block.data(), length));
        return block[kCommandCodeOffset];
    }

    // Waits until the watcher has handled the change of the value, then ends it.
    void handledThenStopped(const std::string& value) {
        ASSERT_TRUE(waitForLog("ChangesWatcher: waitMult<" + value + ">")) << log();
        stopWatcher();
    }

    void markSettingsValid() { ASSERT_TRUE(memory.AddDwordValue(kSettingsValidValue, 1)); }

    // Members are built before the constructor's body runs, so this exists when startWatcher() is
    // called there.
    CSharedMemory memory{kSyncMemoryName, kSyncMemorySize};
};

TEST_F(ChangesWatcherTest, ACommandBecomesItsRequestFrameForTheDeviceThread) {
    const std::vector<BYTE> odometer = {0x78, 0x56, 0x34, 0x12};
    writeCommand(29, 4, odometer);
    const auto message = nextMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message, WM_SEND_COMMAND_TO_DEVICE);
    std::vector<BYTE> expected(2048);
    DWORD length = 2048;
    // The length goes in as the buffer's capacity, 2048, and comes out as the size of the frame.
    ASSERT_TRUE(CreateRequest(29, false, false, expected.data(), length, odometer.data(), 4));
    EXPECT_EQ(message->lParam, static_cast<LPARAM>(length));
    ASSERT_TRUE(message->payload);
    const auto sent = message->payload->bytes();
    // lParam tells how many bytes of the payload belong to the frame, so only that many are
    // compared.
    EXPECT_EQ(std::vector<BYTE>(sent.begin(), sent.begin() + length),
              std::vector<BYTE>(expected.begin(), expected.begin() + length));
}

TEST_F(ChangesWatcherTest, AFailureMarkOrADoneMarkIsLeftAsItIs) {
    for (const BYTE mark : {COMMAND_NONE_OR_FAILED, COMMAND_DONE}) {
        writeCommand(mark, 0);
        // The watcher is stopped before the checks, so the mark and the queue no longer change
        // under them. That is why each turn ends by starting it again.
        handledThenStopped(kCommandDataValue);
        EXPECT_EQ(commandCode(), mark);
        EXPECT_FALSE(nextMessage(std::chrono::milliseconds::zero()));
        startWatcher();
    }
}

TEST_F(ChangesWatcherTest, APayloadLongerThanTheValueHoldsIsRefusedAsFailed) {
    // Only the announced length is wrong, by one byte; no payload is sent. The command must be
    // marked as failed and must not reach the device thread.
    writeCommand(29, kCommandPayloadMax + 1);
    handledThenStopped(kCommandDataValue);
    EXPECT_EQ(commandCode(), COMMAND_NONE_OR_FAILED);
    EXPECT_FALSE(nextMessage(std::chrono::milliseconds::zero()));
}

TEST_F(ChangesWatcherTest, SettingsGoToTheDeviceThreadWithTheirLengthOnceSettingsAreValid) {
    const SettingsAnswer answer = MakeSettingsAnswer(device_testing::kRealSettingsBlock);
    ASSERT_TRUE(memory.AddValue(kSettingsValue, kSettingsAnswerSize, nullptr));
    ASSERT_TRUE(memory.SetValue(kSettingsValue, answer.data(), kSettingsAnswerSize));
    // Without the settings-valid mark the write is refused, which shows only in the log and in the
    // missing message.
    ASSERT_TRUE(waitForLog("ChangesWatcher: Failure 2"));
    EXPECT_FALSE(nextMessage(std::chrono::milliseconds::zero()));

    markSettingsValid();
    // The same bytes are written again, so the mark is the only difference between the refused
    // write and the accepted one.
    ASSERT_TRUE(memory.SetValue(kSettingsValue, answer.data(), kSettingsAnswerSize));
    const auto message = nextMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message, WM_SAVE_SETTINGS_TO_DEVICE);
    EXPECT_EQ(message->lParam, static_cast<LPARAM>(kSettingsAnswerSize));
    ASSERT_TRUE(message->payload);
    const auto sent = message->payload->bytes();
    // Comparing with both end iterators also compares the sizes: this payload must hold the answer
    // and nothing more.
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), answer.begin(), answer.end()));
}

TEST_F(ChangesWatcherTest, TheOlderDevicesBlockGoesWithItsLength) {
    markSettingsValid();
    const std::vector<BYTE> block(160, 0x42);
    // Adding the value together with its data is enough to wake the watcher; no SetValue follows.
    ASSERT_TRUE(memory.AddValue(kOlderSettingsValue, 160, block.data()));
    const auto message = nextMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message, WM_SAVE_SETTINGS_TO_DEVICE);
    EXPECT_EQ(message->lParam, 160);
}

TEST_F(ChangesWatcherTest, OwnerDetailsEditedInTheRunningSettingsProgramAreStored) {
    // The held event is what makes the settings program count as running, so it has to outlive the
    // watcher's handling of the change.
    const auto settingsProgram = platform::NamedEvent::open("TorvaIISettingsProgram");
    ASSERT_TRUE(settingsProgram);
    markSettingsValid();
    auto block = device_testing::kRealSettingsBlock;
    block[kOwnerDetailsEditedByte] = 1;
    const SettingsAnswer answer = MakeSettingsAnswer(block);
    ASSERT_TRUE(memory.AddValue(kSettingsValue, kSettingsAnswerSize, nullptr));
    ASSERT_TRUE(memory.SetValue(kSettingsValue, answer.data(), kSettingsAnswerSize));
    // The settings still go to the device thread; storing the owner details comes on top of that
    // and must happen exactly once.
    ASSERT_TRUE(nextMessage());
    handledThenStopped(kSettingsValue);
    const auto written = dialog.ownerDetailsWritten();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].SerialNumber, 0x4D07302Au);
}

TEST_F(ChangesWatcherTest, AStopRequestRunsTheExitAndSetsTheServiceStopEvent) {
    // As the stop tool finds it: the value there, counted up once.
    stopWatcher();
    ASSERT_TRUE(memory.AddDwordValue(kStopValue, 0));
    startWatcher();
    ASSERT_TRUE(memory.InterlockedIncrement(kStopValue));
    platform::Message end;
    ASSERT_TRUE(platform::waitForMessage(end, std::chrono::seconds(20), WM_END_THREAD));
    // The test thread answers as the device thread would when it ends. The window loop is expected
    // to end after that.
    dialog.SetThreadEndEvent();
    EXPECT_TRUE(dialog.waitForWindowLoopEnd());
    ASSERT_TRUE(waitForLog("ChangesWatcher: waitMult<S>"));
    stopWatcher();
    // Checked only after the watcher has stopped, so its exit steps are complete by then.
    EXPECT_TRUE(dialog.serviceStopSet());
}

// The first request adds "S" before it counts it up, and the add wakes the
// watcher too: the program ends only for the count that follows.
TEST_F(ChangesWatcherTest, TheAddOfTheStopRequestEndsNothingUntilItIsCountedUp) {
    ASSERT_TRUE(memory.AddDwordValue(kStopValue, 0));
    ASSERT_TRUE(waitForLog("ChangesWatcher: waitMult<S>")) << log();
    // The watcher takes one change after the other: once this one is handled, so is the add.
    writeCommand(COMMAND_DONE, 0);
    ASSERT_TRUE(waitForLog(std::string("ChangesWatcher: waitMult<") + kCommandDataValue + ">")) << log();
    EXPECT_FALSE(nextMessage(std::chrono::milliseconds::zero())) << "the add ended the device thread";
    ASSERT_TRUE(memory.InterlockedIncrement(kStopValue));
    platform::Message end;
    ASSERT_TRUE(platform::waitForMessage(end, std::chrono::seconds(20), WM_END_THREAD));
    dialog.SetThreadEndEvent();
    EXPECT_TRUE(dialog.waitForWindowLoopEnd());
}

// The store cannot be opened: every wait fails at once, and the watcher
// pauses after each as long as a time-out would take.
class UnopenableStoreWatcherTest : public device_testing::DeviceThreadsFixture {};

TEST_F(UnopenableStoreWatcherTest, AFailedWaitIsLoggedAndPausedNeverSpunOn) {
    // The link must be there before the watcher starts, so that even its first wait fails. This is
    // also why the fixture derives from DeviceThreadsFixture directly: ChangesWatcherTest opens
    // the store and starts the watcher in its constructor.
    testing_support::plantLockLink(runtime.objectFolder());
    startWatcher();
    // Twenty wait slices on the test's clock.
    std::this_thread::sleep_for(kWatchSlice * 20 / device_testing::AcceleratedClock::kFactor);
    stopWatcher();
    const std::string failed = "ChangesWatcher: waitMult<*** FAILED ***>";
    const std::string written = log();
    const std::size_t failures = testing_support::occurrences(written, failed);
    // The pause above covers about twenty slices, and the upper bound of 30 leaves room for uneven
    // thread timing.
    EXPECT_GE(failures, 1u) << written;
    EXPECT_LE(failures, 30u);
}

// Counts the pauses of the watcher's wait slice, taken as the fixture's clock takes them.
class SliceCountingClock final : public platform::Clock {
public:
    [[nodiscard]] std::time_t now() const override { return m_clock.now(); }
    // The real pause is taken before the lock, so waitForSlices() is not blocked meanwhile and a
    // slice counts only once it is over. Sleeps of any other length pass through uncounted.
    void sleepFor(std::chrono::milliseconds duration) override {
        m_clock.sleepFor(duration);
        const std::lock_guard held(m_lock);
        m_slices += duration == kWatchSlice ? 1 : 0;
        m_paused.notify_all();
    }
    // Gives false if the count is not reached within kPatience. The condition is checked under the
    // lock, so slices counted before the call are not missed.
    [[nodiscard]] bool waitForSlices(std::size_t count) {
        std::unique_lock held(m_lock);
        return m_paused.wait_for(held, device_testing::TestDialog::kPatience,
                                 [&] { return m_slices >= count; });
    }

private:
    device_testing::AcceleratedClock m_clock;
    std::mutex m_lock;
    std::condition_variable m_paused;
    std::size_t m_slices = 0;
};

// A FIFO in the stop event's place: every wait fails at once, and the
// watcher says so once, naming the file and the cause.
TEST_F(UnopenableStoreWatcherTest, AWaitThatFailsAtEveryTurnIsToldOnceWithTheFileAndTheCause) {
    const std::string eventFile = runtime.objectFolder() + "/event.S_Event";
    // mkfifo fails if the file already exists, so this has to run before the watcher can create
    // it.
    ASSERT_EQ(mkfifo(eventFile.c_str(), 0600), 0);
    SliceCountingClock slices;
    // Takes the place of the fixture's clock for this test. It is declared after slices, so it is
    // undone before that clock is destroyed.
    const platform::ScopedClock useSlices(slices);
    startWatcher();
    // Ten finished pauses show that the watcher kept turning, which gives the single log line
    // expected below its meaning.
    ASSERT_TRUE(slices.waitForSlices(10));
    // The watcher sleeps on the local clock, so it must be stopped before this scope ends.
    stopWatcher();
    const std::string written = log();
    EXPECT_EQ(testing_support::occurrences(written, "ChangesWatcher: waitMult<*** FAILED ***>"), 1u)
        << written;
    EXPECT_THAT(written, testing::HasSubstr("; " + eventFile + ": ")) << written;
}

} // namespace
