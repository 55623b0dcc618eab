// A connected device end to end: keep-alives at their cadence, removal and
// re-arrival, and the sibling programs' requests through "SyncMemory".

#include "Zorelo/device/BackgroundThread.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "common/SharedMemory.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "records/MileagePoint.h"
#include "records/SyncMemoryValues.h"
#include "records/WaypointRecord.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"
#include "tests/support/TextCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <unistd.h>

using device_testing::countFrames;
using device_testing::DeviceThreadsFixture;
using device_testing::kKeepAliveFrame;

namespace {

// Received frames are compared as text, two hex digits and a space per byte, so a constant like
// this one is matched against the start of a frame.
constexpr const char* kEndCommunicationFrame = "0B 0B 0B";
constexpr std::size_t kVolumeOffset = 12; // in the settings block

// Polls every 5 ms on the real steady clock, not on the tests' accelerated one. The condition is
// tried before the deadline is looked at, so it runs at least once even with a zero timeout; it
// may run many times and must bear being repeated.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The simulator reads the last frame on its own thread, maybe after the device thread's end.
bool endsWithTheEndOfCommunication(const sim::PtyDevice& device) {
    return eventually([&] {
        const std::vector<std::string> frames = device.receivedFrames();
        return !frames.empty() && frames.back().rfind(kEndCommunicationFrame, 0) == 0;
    });
}

class DeviceSessionTest : public DeviceThreadsFixture {
protected:
    // Reads the code byte out of the shared command block. A failed read gives 0xEE in place of a
    // code, so the tests can poll this through eventually() without a separate error path.
    BYTE commandCode() {
        CommandDataBlock block{};
        DWORD length = kCommandDataSize;
        if (!memory.GetValue(kCommandDataValue, block.data(), length))
            return 0xEE;
        return block[kCommandCodeOffset];
    }

    // Reaches the shared memory by its name, which lets a test play the part of a sibling program.
    CSharedMemory memory{kSyncMemoryName, kSyncMemorySize};
};

TEST_F(DeviceSessionTest, AConnectedDeviceGetsAKeepAliveAboutEveryFiveSeconds) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    // Keep-alives sent before this point are subtracted, so the limits below hold for the 21 s
    // alone.
    const size_t before = countFrames(*device, kKeepAliveFrame);
    const std::time_t start = clock.now();
    std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                  std::chrono::seconds(21) / device_testing::AcceleratedClock::kFactor);
    const size_t sent = countFrames(*device, kKeepAliveFrame) - before;
    // 21 s: one soon after the connection, then one every 5 s.
    EXPECT_GE(sent, 3u) << clock.now() - start;
    // At one per 5 s, 21 s hold four or five keep-alives; the two limits allow one fewer or one
    // more for scheduling.
    EXPECT_LE(sent, 6u) << clock.now() - start;
}

// The older device has no keep-alive request: it is kept with a read of its
// identity in its own frames, and stays connected with its block read once.
TEST_F(DeviceSessionTest, TheOlderDeviceStaysConnectedForAMinute) {
    sim::DeviceOptions options;
    options.deviceType = 5;
    options.announceInterval = std::chrono::milliseconds(100);
    // Without keep-alives it would give the link up long before the minute is out.
    options.silenceTimeout = std::chrono::seconds(20) / device_testing::AcceleratedClock::kFactor;
    sim::PtyDevice* device = connectDevice(options);
    ASSERT_TRUE(device);
    // The identity reads are counted as a difference, since some may have been sent before this
    // point. The block request further down is counted over the whole session, so a second read at
    // any time would fail the test.
    const size_t before = countFrames(*device, "F0 F0 F0 00 09 00 7D");
    std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                  std::chrono::seconds(60) / device_testing::AcceleratedClock::kFactor);
    EXPECT_GE(countFrames(*device, "F0 F0 F0 00 09 00 7D") - before, 8u);
    EXPECT_EQ(countFrames(*device, "F0 F0 F0 00 28 00 00"), 1u) << "the block was read once";
    EXPECT_TRUE(device->session().awake);
    EXPECT_EQ(log().find("Bad deviceID"), std::string::npos);
    EXPECT_EQ(log().find("Device head is not responding"), std::string::npos);
}

TEST_F(DeviceSessionTest, TheRestAfterAKeepAliveDoesNotHoldTheExitBack) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    const size_t before = countFrames(*device, kKeepAliveFrame);
    // A fresh keep-alive and the timer's unlocking place the thread in its rest, the moment at
    // which the exit request has to be noticed.
    ASSERT_TRUE(eventually([&] { return countFrames(*device, kKeepAliveFrame) > before; }));
    ASSERT_TRUE(waitForLog("BackgroundThread:TimerLock <unlock>", "[BGTd] Keep Alive Loop"));

    // Taken before the request is posted, in accelerated seconds. Keep-alives are about 5 s apart,
    // so an exit that sat out the whole rest would come close to 5 and miss the limit of 4.
    const std::time_t asked = clock.now();
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_END_THREAD, 0, 0);
    ASSERT_TRUE(dialog.waitForThreadEnd());
    EXPECT_LT(clock.now() - asked, 4) << "the exit waited for the rest";
    EXPECT_TRUE(endsWithTheEndOfCommunication(*device));
}

TEST_F(DeviceSessionTest, ARemovedDeviceIsDroppedAndConnectedAgainWhenItComesBack) {
    sim::PtyDevice* first = connectDevice(0);
    ASSERT_TRUE(first);
    unplug(first);
    ASSERT_TRUE(waitForLog("[BGTd] WM_DISABLE_INTERFACE 1")) << log();
    EXPECT_TRUE(dialog.waitForPost(WM_DISABLE_INTERFACE));

    // The second device has another type, so the 3 in lParam proves that the settings are those of
    // the new connection. The 2 in the waits asks for the second post of a code, as the first came
    // from the first device.
    sim::PtyDevice* second = startDevice(3);
    plugIn(second->slavePath());
    const auto settings = dialog.waitForPost(WM_UPDATE_APP, 2);
    ASSERT_TRUE(settings) << log();
    EXPECT_EQ(settings->lParam, 3);
    ASSERT_TRUE(dialog.waitForPost(WM_ENABLE_INTERFACE, 2));
    // Zero, not -1: the removal was counted and then marked as handled. Had the count stayed above
    // zero, the new device would still be taken for removed.
    EXPECT_EQ(g_cRemovals, 0);
    EXPECT_TRUE(g_ConnectionState.IsOnline());
}

TEST_F(DeviceSessionTest, ASettingsChangeInSyncMemoryReachesTheDevice) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    ASSERT_TRUE(dialog.waitForPost(WM_UPDATE_APP));
    startWatcher();

    // What the settings program does with the published settings.
    std::vector<BYTE> answer(kSettingsAnswerSize);
    DWORD length = kSettingsAnswerSize;
    ASSERT_TRUE(eventually([&] { return memory.GetValue(kSettingsValue, answer.data(), length) != FALSE; }));
    // Flipping the two lowest bits gives a value that differs from the present one whatever that
    // is: 0 becomes 3, 2 becomes 1. The wait below therefore cannot be satisfied by the old
    // setting.
    const BYTE volume = static_cast<BYTE>(answer[kSettingsAnswerBlockOffset + kVolumeOffset] ^ 0x03);
    answer[kSettingsAnswerBlockOffset + kVolumeOffset] = volume;
    ASSERT_TRUE(memory.SetValue(kSettingsValue, answer.data(), kSettingsAnswerSize));

    ASSERT_TRUE(eventually([&] { return device->settingsBlock()[kVolumeOffset] == volume; })) << log();
    EXPECT_TRUE(eventually([&] { return commandCode() == COMMAND_DONE; }));

    // A block of the older device's form is refused, and reported as failed.
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_SAVE_SETTINGS_TO_DEVICE, 0, 160,
                                      std::make_unique<platform::BytePayload>(std::vector<BYTE>(160, 0x55)));
    EXPECT_TRUE(eventually([&] { return commandCode() == COMMAND_NONE_OR_FAILED; }));
    EXPECT_TRUE(waitForLog("WM_SAVE_SETTINGS_TO_DEVICE refused"));
    EXPECT_EQ(device->settingsBlock()[kVolumeOffset], volume);
    EXPECT_TRUE(g_ConnectionState.IsHeadConnected());
}

TEST_F(DeviceSessionTest, ACommandInCommandDataReachesTheDeviceAndItsResultIsWrittenBack) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    startWatcher();

    CommandDataBlock command{};
    // Command 29 is 1D in hex, the byte that stands three times at the start of the frame searched
    // for below.
    command[kCommandCodeOffset] = 29;
    command[kCommandLengthOffset] = 4;
    // This is 0x12345678 with its low byte first; the payload has to reach the device in the same
    // byte order.
    const BYTE odometer[] = {0x78, 0x56, 0x34, 0x12};
    std::copy(std::begin(odometer), std::end(odometer), command.begin() + kCommandPayloadOffset);
    ASSERT_TRUE(memory.SetValue(kCommandDataValue, command.data(), kCommandDataSize));

    ASSERT_TRUE(eventually([&] { return commandCode() == COMMAND_DONE; })) << log();
    const auto frames = device->receivedFrames();
    const auto sent = std::find_if(frames.begin(), frames.end(),
                                   [](const std::string& frame) { return frame.rfind("1D 1D 1D", 0) == 0; });
    ASSERT_NE(sent, frames.end());
    EXPECT_NE(sent->find("78 56 34 12"), std::string::npos) << *sent;
}

TEST_F(DeviceSessionTest, TheDialogsRequestsAreServedInTurn) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    const DWORD thread = deviceThread->threadId();
    (void)platform::PostThreadMessage(thread, WM_GET_WAYPOINTS, 0, 0);
    (void)platform::PostThreadMessage(thread, WM_DELETE_LOCATION, 0, 0x1207);
    ASSERT_TRUE(dialog.waitForPost(WM_HIDE_PROGRESS)) << log();
    ASSERT_TRUE(waitForLog("Location Deleted")) << log();
    const auto waypoints = dialog.waitForPost(WM_GOTWAYPOINTS, 1, std::chrono::milliseconds::zero());
    ASSERT_TRUE(waypoints);
    ASSERT_TRUE(waypoints->payload);
    // lParam carries the payload's length in bytes, which has to be a whole number of waypoint
    // records.
    EXPECT_EQ(static_cast<size_t>(waypoints->lParam), waypoints->payload->size());
    EXPECT_EQ(waypoints->payload->size() % kWaypointRecordSize, 0u);
    const auto codes = dialog.postedCodes();
    const auto got = std::find(codes.begin(), codes.end(), WM_GOTWAYPOINTS);
    EXPECT_EQ(std::find(got, codes.end(), WM_HIDE_PROGRESS) - got, 1);
    const auto frames = device->receivedFrames();
    // Only the id's low byte is the dialog's.
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const std::string& frame) {
        // The id 0x1207 is cut to 07 and sent as four bytes, low byte first. With its upper byte
        // kept, the frame would hold 07 12 instead.
        return frame.rfind("03 03 03", 0) == 0 && frame.find("07 00 00 00") != std::string::npos;
    }));
    EXPECT_TRUE(g_ConnectionState.IsHeadConnected());
}

TEST_F(DeviceSessionTest, TheMileageIsReadAtTheConfiguredRateWhichIsRestoredAfterwards) {
    application.setDWordValue("BR", 115200);
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_GET_MILEAGE, 0, 0);
    ASSERT_TRUE(dialog.waitForPost(WM_HIDE_PROGRESS)) << log();

    const auto mileage = dialog.waitForPost(WM_UPDATE_MILEAGE, 1, std::chrono::milliseconds::zero());
    ASSERT_TRUE(mileage);
    ASSERT_TRUE(mileage->payload);
    const std::vector<MileagePoint> points = MileagePointsOf(*mileage->payload);
    ASSERT_FALSE(points.empty());
    EXPECT_NE(points.front().time, 0);
    const auto codes = dialog.postedCodes();
    const auto reading = std::find(codes.begin(), codes.end(), WM_READING_MILEAGE);
    ASSERT_NE(reading, codes.end());
    EXPECT_EQ(*(reading + 1), WM_SHOW_PROGRESS);
    EXPECT_EQ(dialog.waitForPost(WM_NONEW_MILEAGE, 1, std::chrono::milliseconds::zero()), std::nullopt);

    // 115200 (code 12) for the transfer, 57600 (code 11) after it.
    const auto frames = device->receivedFrames();
    std::vector<std::string> rates;
    // Each byte takes three characters of the text, so position 15 is the start of the sixth byte:
    // three request bytes and two more come before the rate code. The codes are collected in
    // sending order, so restoring the rate too early would show.
    for (const std::string& frame : frames)
        if (frame.rfind("1B 1B 1B", 0) == 0)
            rates.push_back(frame.substr(15, 2));
    EXPECT_EQ(rates, (std::vector<std::string>{"0C", "0B"}));
}

// The device refuses the faster rate: at mismatched rates the read would only
// wait out its time-outs, so it is not made, and the dialog hears of the failure.
TEST_F(DeviceSessionTest, AFailedRateChangeStopsTheMileageReadAndIsReported) {
    application.setDWordValue("BR", 115200);
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    sim::FaultPlan refusals;
    refusals.refuseResend = sim::Countdown(2);
    // A keep-alive that comes first is answered, and the device stays connected.
    refusals.onlyRequest = sim::REQ_SET_BAUDRATE;
    // The faults are set after the connection is made, so they can touch nothing but the requests
    // that follow.
    device->setFaults(refusals);
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_GET_MILEAGE, 0, 0);
    ASSERT_TRUE(dialog.waitForPost(WM_HIDE_PROGRESS)) << log();

    const auto mileage = dialog.waitForPost(WM_UPDATE_MILEAGE, 1, std::chrono::milliseconds::zero());
    ASSERT_TRUE(mileage);
    // The update is posted even without a list, and WM_NONEW_MILEAGE is posted as well. Both are
    // there by the time WM_HIDE_PROGRESS has been seen, so zero timeouts are enough.
    EXPECT_FALSE(mileage->payload) << "no list: nothing new to store";
    EXPECT_TRUE(dialog.waitForPost(WM_NONEW_MILEAGE, 1, std::chrono::milliseconds::zero()));
    EXPECT_EQ(countFrames(*device, "24 24 24"), 0u) << "no mileage request at mismatched rates";
    EXPECT_NE(log().find("rate change failed - no mileage read"), std::string::npos);
}

TEST_F(DeviceSessionTest, AStopRequestEndsTheDeviceThreadAndTheProgramsLoop) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    // The value is created as 0 before the watcher starts, so the increment to 1 is a change made
    // while it is watching.
    ASSERT_TRUE(memory.AddDwordValue(kStopValue, 0));
    startWatcher();
    ASSERT_TRUE(memory.InterlockedIncrement(kStopValue));

    ASSERT_TRUE(dialog.waitForWindowLoopEnd()) << log();
    // With no time allowed, this shows that the device thread had already ended when the window
    // loop's end was seen.
    EXPECT_TRUE(dialog.waitForThreadEnd(std::chrono::milliseconds::zero()));
    // The watcher sets the service-stop event just after the exit handler returns.
    EXPECT_TRUE(eventually([&] { return dialog.serviceStopSet(); }));
    EXPECT_TRUE(endsWithTheEndOfCommunication(*device));
    EXPECT_EQ(dialog.postedCodes().back(), WM_DISABLE_INTERFACE);
}

// No program posts the next two messages; the thread serves them all the same.
struct DisconnectCase {
    int deviceType;
    const char* frame; // what lets the device go
};

// GoogleTest picks this overload up when it prints the parameter of a failing test; without it the
// struct would appear as raw bytes.
void PrintTo(const DisconnectCase& disconnect, std::ostream* out) {
    *out << "device type " << disconnect.deviceType;
}

class DisconnectRequestTest : public DeviceSessionTest, public testing::WithParamInterface<DisconnectCase> {};

TEST_P(DisconnectRequestTest, LetsTheDeviceGoAsItsTypeWantsAndTellsTheDialog) {
    sim::PtyDevice* device = connectDevice(GetParam().deviceType);
    ASSERT_TRUE(device);
    // Counted before the request is posted, so a frame sent earlier in the session cannot pass for
    // the answer to it.
    const size_t before = countFrames(*device, GetParam().frame);
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_DISCONNECT_DEVICE, 0, 0);
    ASSERT_TRUE(
        waitForLog("[BGTd] Device has been disconnected WM_DISABLE_INTERFACE", "[BGTd] WM_DISCONNECT_DEVICE"))
        << log();
    EXPECT_TRUE(eventually([&] { return countFrames(*device, GetParam().frame) > before; }));
    EXPECT_TRUE(dialog.waitForPost(WM_DISABLE_INTERFACE));
    EXPECT_FALSE(g_ConnectionState.IsHeadConnected());
    EXPECT_EQ(g_dwPort, 0u);
}

// The last argument names the instances Type0 and Type3. Type 0 is let go with a frame of its own,
// type 3 with the frame that also ends a session.
INSTANTIATE_TEST_SUITE_P(EachWay, DisconnectRequestTest,
                         testing::Values(DisconnectCase{0, "1E 1E 1E"},
                                         DisconnectCase{3, kEndCommunicationFrame}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.deviceType); });

TEST_F(DeviceSessionTest, AReopenedPortIsOpenAgainAndTheTimerRunsAfresh) {
    ASSERT_TRUE(connectDevice(0));
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_REOPEN_PORT, 0, 0);
    ASSERT_TRUE(waitForLog("Reopening port succeeded.", "[BGTd] WM_REOPEN_PORT.")) << log();
    // The second text ties the wait to what was logged after the reopening, since the first
    // connection started a timer thread too.
    EXPECT_TRUE(waitForLog("BeginThread: [BGTd] TimerThread (2)", "Reopening port succeeded."));
    EXPECT_TRUE(waitForLog("msg: WM_TIMER (275,0x113) WP: 0x10", "Reopening port succeeded."));
    EXPECT_TRUE(waitForLog("[BGTd] Timer", "[BGTd] TimerThread (2)"));
    EXPECT_TRUE(dialog.waitForPost(WM_DISABLE_INTERFACE));
    EXPECT_TRUE(dialog.waitForThreadEnd(std::chrono::milliseconds::zero())) << "the thread-end event is set";
    // The port is open but no device is known on it yet: the head is not connected and the port
    // number is 0, so a device has to be found anew.
    EXPECT_FALSE(IsPortInvalid());
    EXPECT_FALSE(g_ConnectionState.IsHeadConnected());
    EXPECT_EQ(g_dwPort, 0u);
}

// The device's line went away without a removal notice: six tries, then the port stays shut.
// The port is reached through a link of the test's own, which goes with the
// device: the terminal's own number may be another test's terminal by then.
TEST_F(DeviceSessionTest, APortThatIsGoneIsTriedSixTimesAndStaysShut) {
    sim::PtyDevice* device = startDevice(0);
    ASSERT_TRUE(device);
    const std::string port = data.file("ttyDevice");
    ASSERT_EQ(symlink(device->slavePath().c_str(), port.c_str()), 0);
    startDeviceThread();
    plugIn(port);
    ASSERT_TRUE(dialog.waitForPost(WM_ENABLE_INTERFACE)) << log();
    // The link and the simulator both go before the request is posted, so the very first try finds
    // no port. The device pointer must not be used after the erase below.
    ASSERT_EQ(unlink(port.c_str()), 0);
    std::erase_if(devices, [&](const auto& held) { return held.get() == device; });
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_REOPEN_PORT, 0, 0);
    ASSERT_TRUE(waitForLog("Invalid port", "Reopening port.")) << log();
    const std::string written = log();
    const size_t start = written.find("Reopening port.");
    // The slice runs from the start of the reopening to its verdict. It leaves out the open that
    // made the first connection, which would otherwise be counted with the six tries.
    const std::string reopening = written.substr(start, written.find("Invalid port", start) - start);
    EXPECT_EQ(testing_support::occurrences(reopening, "BackgroundThread:OpenComPort"), 6u) << reopening;
    EXPECT_EQ(written.find("Reopening port succeeded."), std::string::npos);
    EXPECT_EQ(written.find("[BGTd] TimerThread (2)"), std::string::npos);
    EXPECT_TRUE(IsPortInvalid());
}

} // namespace
