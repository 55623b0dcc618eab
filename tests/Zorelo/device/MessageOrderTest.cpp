// The order in which the device thread looks at its messages: device
// changes first, only the end of a pass-through while the port is lent,
// nothing but the thread's end without device or interface, and who holds
// the timer lock afterwards.

#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/MessageRouting.h"
#include "common/SharedMemory.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/text/StringFormat.h"
#include "platform/udev/SerialPortInfo.h"
#include "records/SyncMemoryValues.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"

#include <gtest/gtest.h>

namespace {

using R = MessageRoute;

// The rows fix the precedence. A device change gets through in each state tried; a lent port is
// looked at before a missing interface. That is why the pass-through's end is still served after a
// removal while lent, but dropped when nothing is there and nothing is lent.
TEST(MessageRoutingTest, EachStateLetsThroughWhatItShould) {
    const RouteState idle{false, false, 2};
    const RouteState lent{true, false, 2};
    const RouteState lentAfterRemoval{true, true, 0};
    const RouteState nothing{false, true, 0};
    const RouteState interfaceOnly{false, true, 2};
    const struct {
        const char* name;
        UINT message;
        RouteState state;
        MessageRoute route;
    } cases[] = {
        {"a device change, idle", WM_USBDEVICECHANGE, idle, R::DeviceChange},
        {"a device change while lent", WM_USBDEVICECHANGE, lent, R::DeviceChange},
        {"a device change with nothing there", WM_USBDEVICECHANGE, nothing, R::DeviceChange},
        {"the pass-through's end while lent", WM_END_PASSTHROUGH, lent, R::EndPassThrough},
        {"the pass-through's end after a removal while lent", WM_END_PASSTHROUGH, lentAfterRemoval,
         R::EndPassThrough},
        {"a timer tick while lent", WM_TIMER, lent, R::DroppedInPassThrough},
        {"a settings write while lent", WM_SAVE_SETTINGS_TO_DEVICE, lent, R::DroppedInPassThrough},
        {"a command while lent", WM_SEND_COMMAND_TO_DEVICE, lent, R::DroppedInPassThrough},
        {"the thread's end while lent", WM_END_THREAD, lent, R::Handler},
        {"the thread's end with nothing there", WM_END_THREAD, nothing, R::Handler},
        {"a timer tick with nothing there", WM_TIMER, nothing, R::DroppedWithoutInterface},
        {"an idle request with nothing there", WM_SET_DEVICE_IDLE, nothing, R::DroppedWithoutInterface},
        {"a pass-through's end with nothing there", WM_END_PASSTHROUGH, nothing, R::DroppedWithoutInterface},
        {"a timer tick with an interface only", WM_TIMER, interfaceOnly, R::Handler},
        {"a pass-through's end outside one", WM_END_PASSTHROUGH, idle, R::Handler},
        {"a settings write, idle", WM_SAVE_SETTINGS_TO_DEVICE, idle, R::Handler},
        {"a dump request, idle", WM_USBDUMP, idle, R::Handler},
    };
    // The case's name goes into the failure text, since all rows run in one test and the line
    // alone would not tell them apart.
    for (const auto& c : cases)
        EXPECT_EQ(RouteMessage(c.message, c.state), c.route) << c.name;
}

// With an interface the head counts as idle, unless an arrival's scan just found nothing.
enum class Interface { none, serialConverter, highSpeed, scannedInVain };

// One message sent to the device thread in one state, with what it must leave behind. The defaults
// describe a message that leaves no line worth checking and does not touch the command's result,
// so a row spells out the last two fields only where it differs.
struct OrderCase {
    const char* name;
    Interface interface;
    UINT message;
    LPARAM lParam;
    std::vector<UINT> posts;         // to the dialog, before those of the thread's end
    bool timerReleased;              // the timer may tick again
    int counted;                     // messages the thread counted, its end included
    const char* logged = nullptr;    // a line the handling leaves in the log
    BYTE commandData = COMMAND_DONE; // byte 0 of "CommandData" afterwards; done before
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of the struct's raw bytes.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs one row from start to end: session state set, thread started, the row's message and the
// thread's end posted, thread joined, and only then posts, log and shared memory compared. The
// state has to be set before the thread starts, because the thread works on the same globals.
class MessageOrderTest : public device_testing::DeviceThreadsFixture,
                         public testing::WithParamInterface<OrderCase> {
protected:
    // Sets the device session as the case has it, with no device connected.
    static void enterState(Interface interface) {
        if (interface == Interface::none) {
            // As after a removal: the timer's check stays quiet.
            g_dwPort = 9;
            return;
        }
        // The interface type decides whether a message gets past the router; the connection state
        // set below decides what its handler then finds.
        setUSBType("test") =
            interface == Interface::highSpeed ? USB_TYPE_HIGHSPEED : USB_TYPE_SERIALCONVERTER;
        g_ConnectionState.SetType(CONNECTION_TYPE_SERIALCONVERTER);
        // Left out for scannedInVain, so a pass-through request is refused for another reason than
        // on an idle connection, though with the same outcome.
        if (interface != Interface::scannedInVain)
            g_ConnectionState.SetIdle();
    }

    // The dialog's posts in order, once every post of the ended thread has come.
    std::vector<UINT> postsAfterTheEnd() {
        (void)platform::PostMessage(dialog.window(), WM_NULL, 0, 0);
        // WM_NULL serves as an end mark. It is posted after the thread has been joined, so it
        // queues behind everything the thread sent; once it is seen, the list is complete and the
        // mark itself is taken off the end.
        EXPECT_TRUE(dialog.waitForPost(WM_NULL));
        std::vector<UINT> codes = dialog.postedCodes();
        codes.pop_back();
        return codes;
    }
};

TEST_P(MessageOrderTest, TheMessageIsServedOrDroppedAndTheTimerReleasedAsTheStateSays) {
    const OrderCase& c = GetParam();
    enterState(c.interface);
    // Opened before the thread starts and kept until the end, so that the result can be read back
    // from the same block. It is preset to "done", so any other code found afterwards was written
    // by the thread.
    CSharedMemory memory(kSyncMemoryName, kSyncMemorySize);
    const CommandDataBlock done = CommandDataReply(true);
    ASSERT_TRUE(memory.SetValue(kCommandDataValue, done.data(), kCommandDataSize));
    startDeviceThread();

    const DWORD thread = deviceThread->threadId();
    std::unique_ptr<platform::MessagePayload> payload;
    // These two messages bring their data along as a block of 1028 bytes; the others are posted
    // with an empty payload pointer.
    if (c.message == WM_SAVE_SETTINGS_TO_DEVICE || c.message == WM_SEND_COMMAND_TO_DEVICE)
        payload = std::make_unique<platform::BytePayload>(std::vector<BYTE>(1028, 3));
    ASSERT_TRUE(platform::PostThreadMessage(thread, c.message, 0, c.lParam, std::move(payload)));
    // Queued right behind the row's message, so that one is dealt with first and the thread then
    // ends by itself. After the join nothing more is logged or posted, and the checks need no
    // waiting.
    ASSERT_TRUE(platform::PostThreadMessage(thread, WM_END_THREAD, 0, 0));
    deviceThread->join();
    deviceThread.reset();

    // A row lists only its own posts. One with WM_DISABLE_INTERFACE therefore expects that code
    // twice: once from the handling and once from the thread's end.
    std::vector<UINT> expected = c.posts;
    expected.push_back(WM_DISABLE_INTERFACE); // the thread's end
    EXPECT_EQ(postsAfterTheEnd(), expected);
    // TimerThread takes a released lock at its next tick: the release shows in the log.
    EXPECT_EQ(log().find("BackgroundThread:TimerLock <unlock>") != std::string::npos, c.timerReleased);
    // The count is logged in hexadecimal. A dropped message is not counted, so those rows expect
    // 0x1 for the thread's end alone, and handled ones 0x2.
    EXPECT_NE(log().find(platform::formatString("[BGTd] Background thread finished (0x%x)", c.counted)),
              std::string::npos);
    if (c.logged) {
        EXPECT_NE(log().find(c.logged), std::string::npos) << c.logged;
    }
    // Read only after the thread has ended, so a late write cannot be missed.
    CommandDataBlock after{};
    DWORD length = kCommandDataSize;
    ASSERT_TRUE(memory.GetValue(kCommandDataValue, after.data(), length));
    EXPECT_EQ(after[kCommandCodeOffset], c.commandData);
}

constexpr const char* kDropped = "BackgroundThread: no interface connected - looping";

// Without an interface every message here is dropped: nothing is posted, the lock stays held and
// only the thread's end is counted. Among the handled ones, only the idle request and the two
// refused pass-throughs release the timer lock. Only the failed command changes the shared result.
// The timer tick on a serial converter shows up as a device change with WP 0x8000, an arrival, yet
// the count stays at 2.
const OrderCase kOrderCases[] = {
    {"NothingThereDropsASettingsWrite",
     Interface::none,
     WM_SAVE_SETTINGS_TO_DEVICE,
     0,
     {},
     false,
     1,
     kDropped},
    {"NothingThereDropsAnIdleRequest", Interface::none, WM_SET_DEVICE_IDLE, 2, {}, false, 1, kDropped},
    {"NothingThereDropsAPassThroughRequest",
     Interface::none,
     WM_START_PASSTHROUGH,
     0,
     {},
     false,
     1,
     kDropped},
    {"NothingThereDropsATimerTick", Interface::none, WM_TIMER, 0, {}, false, 1, kDropped},
    {"NothingThereDropsACommand", Interface::none, WM_SEND_COMMAND_TO_DEVICE, 7, {}, false, 1, kDropped},
    {"AnIdleRequestReleasesTheTimerLock",
     Interface::serialConverter,
     WM_SET_DEVICE_IDLE,
     2,
     {},
     true,
     2,
     "[BGTd] Set Device Idle"},
    {"APassThroughWithoutHeadIsRefused",
     Interface::serialConverter,
     WM_START_PASSTHROUGH,
     0,
     {WM_DISABLE_INTERFACE}, // the refusal goes to the asking thread
     true,
     2},
    {"APassThroughWithoutPortIsRefused",
     Interface::scannedInVain,
     WM_START_PASSTHROUGH,
     0,
     {WM_DISABLE_INTERFACE}, // the refusal goes to the asking thread
     true,
     2},
    {"ATimerTickWithoutDeviceAsksForAScan",
     Interface::serialConverter,
     WM_TIMER,
     0,
     {WM_DISABLE_INTERFACE},
     false,
     2,
     "msg: WM_USBDEVICECHANGE (1084,0x43c) WP: 0x8000 LP: 0x2"},
    {"ATimerTickOnAHighSpeedInterfaceOnlyLogs",
     Interface::highSpeed,
     WM_TIMER,
     0,
     {WM_DISABLE_INTERFACE},
     false,
     2,
     "unexpected code execution path, getUSBType(): 0x1"},
    {"ACommandWithoutHeadFails",
     Interface::serialConverter,
     WM_SEND_COMMAND_TO_DEVICE,
     7,
     {WM_DISABLE_INTERFACE},
     false,
     2,
     "Cannot set new odometer value",
     COMMAND_NONE_OR_FAILED},
    {"ASettingsWriteWithoutHeadFails",
     Interface::serialConverter,
     WM_SAVE_SETTINGS_TO_DEVICE,
     0,
     {WM_DISABLE_INTERFACE},
     false,
     2,
     "Device not connected WM_DISABLE_INTERFACE"},
    {"AMileageRequestWithoutHeadDropsThePort", Interface::serialConverter, WM_GET_MILEAGE, 0, {}, false, 2},
    {"APassThroughEndOutsideOneOnlyLogs",
     Interface::serialConverter,
     WM_END_PASSTHROUGH,
     -1,
     {},
     false,
     2,
     "[BGTd] msg: default processing for message WM_END_PASSTHROUGH"},
};

// The row's name becomes part of the test's name, so it may hold only letters and digits and must
// be unique in the table.
INSTANTIATE_TEST_SUITE_P(States, MessageOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

using NothingPluggedInTest = device_testing::DeviceThreadsFixture;

// The thread's end is routed to its handler even with neither device nor interface; were it
// dropped like other messages there, the thread could never be stopped.
TEST_F(NothingPluggedInTest, TheThreadStillEnds) {
    startDeviceThread();
    ASSERT_TRUE(platform::PostThreadMessage(deviceThread->threadId(), WM_END_THREAD, 0, 0));
    EXPECT_TRUE(dialog.waitForThreadEnd());
}

// The pair holds g_cRemovals before and after one handled removal.
class RemovalCountTest : public device_testing::DeviceThreadsFixture,
                         public testing::WithParamInterface<std::pair<LONG, LONG>> {};

// The removal is posted ahead of the stop, so it has been handled when the counter is read.
// Handling it must also leave the timer locked.
TEST_P(RemovalCountTest, AHandledRemovalCountsDownOnlyPendingRemovals) {
    g_cRemovals = GetParam().first;
    g_dwPort = 9;
    startDeviceThread();
    ASSERT_TRUE(platform::PostThreadMessage(deviceThread->threadId(), WM_USBDEVICECHANGE,
                                            platform::udev::DBT_DEVICEREMOVECOMPLETE,
                                            USB_TYPE_SERIALCONVERTER));
    stopDeviceThread();
    EXPECT_EQ(g_cRemovals, GetParam().second);
    EXPECT_TRUE(IsTimerLocked());
}

// 3 goes down to 2, but 0 and -1 stay as they are: a removal nobody had counted must not push the
// counter below where it stands.
INSTANTIATE_TEST_SUITE_P(Counts, RemovalCountTest,
                         testing::Values(std::pair{-1, -1}, std::pair{0, 0}, std::pair{3, 2}));

} // namespace
