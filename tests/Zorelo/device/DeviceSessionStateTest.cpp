// The shared state of the device threads: the port handle and its logged
// accessors, the connection state, the timer lock and the removal counter.

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceStartupReader.h"
#include "Zorelo/device/PortFunctions.h"
#include "Zorelo/device/ScanParameters.h"

#include "ScriptedPort.h"
#include "tests/support/ProgramLogFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using testing::HasSubstr;

namespace {

class DeviceSessionStateTest : public device_testing::ProgramLogFixture {
protected:
    // The port handle, the removal count and the timer lock outlive a test, so they are put back
    // to the starting values that the tests rely on: an invalid port, -1 and a held lock.
    ~DeviceSessionStateTest() override {
        getWPort("test") = INVALID_HANDLE_VALUE;
        g_cRemovals = -1;
        TimerLock("test", true);
    }
};

// Makes distinct handle values that stand for no open port; they may be stored, compared and
// logged, but not read from or closed.
HANDLE handleOf(std::uintptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

TEST_F(DeviceSessionStateTest, SetPortSaysWhetherAValidHandleIsReplacedAndReplacesItAnyway) {
    ASSERT_TRUE(IsPortInvalid());
    setPort("[SCP ]", handleOf(0x1234));
    EXPECT_THAT(takeLog(), HasSubstr("[SCP ]:setPort : OK 0x1234 (prev: 0xffffffff)"));
    setPort("[SCP ]", handleOf(0x5678));
    EXPECT_THAT(takeLog(), HasSubstr("[SCP ]:setPort : *** ALREADY VALID *** 0x5678 (prev: 0x1234)"));
    EXPECT_EQ(getPort(), handleOf(0x5678));
    // getWPort returns a reference and logs the value before the assignment takes place, which is
    // why the log shows 0x5678 and not the invalid handle being stored.
    getWPort("[BGTd]") = INVALID_HANDLE_VALUE;
    EXPECT_THAT(takeLog(), HasSubstr("[BGTd]:getWPort : 0x5678"));
    EXPECT_TRUE(IsPortInvalid());
}

// TimerThread looks at the port while BackgroundThread opens and closes it.
TEST_F(DeviceSessionStateTest, APortClosedThroughItsReferenceIsClosedForEveryThread) {
    // Invalidates the handle through the reference it is given. Had it been handed a copy,
    // IsPortInvalid would still see the old port in the loop below.
    const PortCloseFunction close = [](const char*, HANDLE& port) {
        port = INVALID_HANDLE_VALUE;
        return true;
    };
    std::atomic<bool> done{false};
    std::thread timer([&] {
        while (!done)
            (void)IsPortInvalid();
    });
    // None of the values 1 to 100 equals INVALID_HANDLE_VALUE, so each round truly goes from
    // closed to open and back while the other thread keeps looking.
    for (std::uintptr_t value = 1; value <= 100; ++value) {
        setPort("[BGTd]", handleOf(value));
        EXPECT_EQ(getPort(), handleOf(value));
        EXPECT_TRUE(close("[BGTd]", getWPort("[BGTd]")));
        EXPECT_TRUE(IsPortInvalid()) << value;
    }
    done = true;
    timer.join();
}

TEST_F(DeviceSessionStateTest, TheUsbTypeIsAssignedThroughItsLoggingAccessor) {
    setUSBType("[DLG ]") = USB_TYPE_SERIALCONVERTER;
    EXPECT_EQ(getUSBType(), USB_TYPE_SERIALCONVERTER);
    setUSBType("[DLG ]") = USB_TYPE_NONE;
    EXPECT_THAT(takeLog(), HasSubstr("[DLG ]:setUSBType 2"));
}

TEST_F(DeviceSessionStateTest, TheTimerLockStartsHeldAndLogsEachChange) {
    EXPECT_TRUE(IsTimerLocked());
    TimerLock("[BGTd]", false);
    EXPECT_FALSE(IsTimerLocked());
    EXPECT_THAT(takeLog(), HasSubstr("[BGTd]:TimerLock <unlock>"));
}

TEST_F(DeviceSessionStateTest, RemovalsCountOnlyOnceADeviceEventHappened) {
    struct Step {
        void (*write)();
        LONG count;
        bool removed;
    };
    // The count stays at -1 until an event comes, and the first removal takes it to 1, not 0. An
    // arrival leaves a positive count as it is; a handled removal takes one off and stops at 0.
    // The rows therefore run -1, 1, 2, 2, 1, 0, 0, and the device counts as removed while the
    // number is above zero.
    const Step steps[] = {
        {&CountRemovalHandled, -1, false}, // nothing happened yet
        {&CountDeviceRemoval, 1, true},    {&CountDeviceRemoval, 2, true},   {&CountDeviceArrival, 2, true},
        {&CountRemovalHandled, 1, true},   {&CountRemovalHandled, 0, false}, {&CountRemovalHandled, 0, false},
    };
    EXPECT_FALSE(DeviceBeenRemoved("test"));
    for (const Step& step : steps) {
        step.write();
        EXPECT_EQ(g_cRemovals, step.count);
        EXPECT_EQ(DeviceBeenRemoved("[KALd]"), step.removed) << step.count;
    }
    // An arrival as the first event moves -1 to 0: events have begun, but nothing is removed.
    g_cRemovals = -1;
    CountDeviceArrival();
    EXPECT_EQ(g_cRemovals, 0);
    g_cRemovals = 3;
    EXPECT_TRUE(DeviceBeenRemoved("[KALd]"));
    EXPECT_THAT(takeLog(), AllOf(HasSubstr("Removal count = 3"),
                                 HasSubstr("[KALd]:DeviceBeenRemoved: device <removed> (count: 3)"),
                                 HasSubstr("[KALd]:DeviceBeenRemoved: device <not removed> (count: 0)")));
}

TEST_F(DeviceSessionStateTest, PortCloseExceptionsNameTheirSiteInTwoDigits) {
    ReportPortCloseException(PORT_CLOSE_REMOVAL);
    ReportPortCloseException(PORT_CLOSE_THREAD_END);
    EXPECT_THAT(takeLog(), AllOf(HasSubstr("[BGTd] Port handle close 03 - EXCEPTION THROWN"),
                                 HasSubstr("[BGTd] Port handle close 19 - EXCEPTION THROWN")));
}

TEST(ConnectionStateTest, StepsMoveTheStateOnlyWhereTheyMay) {
    CConnectionState state;
    EXPECT_TRUE(state.IsType(CONNECTION_TYPE_NONE));
    state.SetHeadConnected();
    state.SetOnline();
    EXPECT_FALSE(state.IsHeadConnected());
    EXPECT_FALSE(state.IsOnline()) << "no device: neither head nor online";

    // SetType answers whether the head is connected: type 1 is a connection without a head, while
    // the serial converter brings one with it.
    EXPECT_FALSE(state.SetType(1));
    EXPECT_TRUE(state.IsConnected());
    EXPECT_FALSE(state.IsHeadConnected());
    EXPECT_TRUE(state.SetType(CONNECTION_TYPE_SERIALCONVERTER));
    EXPECT_TRUE(state.IsHeadConnected());
    state.SetOnline();
    EXPECT_TRUE(state.IsOnline());

    // SetIdle drops the head and online but keeps the type, so SetHeadConnected works again
    // afterwards. With no type, as at the top of the test, it has no effect.
    state.SetIdle();
    EXPECT_FALSE(state.IsHeadConnected());
    EXPECT_FALSE(state.IsOnline());
    state.SetOnline();
    EXPECT_FALSE(state.IsOnline()) << "online needs the head";
    state.SetHeadConnected();
    EXPECT_TRUE(state.IsHeadConnected());
    state.SetOnline();
    state.SetType(CONNECTION_TYPE_NONE);
    EXPECT_FALSE(state.IsConnected());
    EXPECT_FALSE(state.IsOnline()) << "a new type starts offline";
}

TEST(ScanParametersTest, ACopyKeepsEverythingTheScanThreadNeeds) {
    // Four members get values of their own and the rest keep their defaults, so the checks cover
    // the copying as well as defaults such as 3 seconds per attempt and 57600 baud.
    ScanParameters original;
    original.comNumber = 7;
    original.portConfig = DevicePortConfig("/dev/ttyUSB0");
    original.port = {INVALID_HANDLE_VALUE, {device_testing::ScriptedPort::Read}};
    original.canRun.flag = FALSE;
    const ScanParameters copy = original;
    EXPECT_EQ(copy.comNumber, 7u);
    EXPECT_EQ(copy.secondsPerAttempt, 3u);
    EXPECT_EQ(copy.mode, 2u);
    EXPECT_EQ(copy.baudRate, 57600u);
    EXPECT_EQ(copy.portConfig.portName, "/dev/ttyUSB0");
    EXPECT_EQ(copy.portConfig.baudRate, 57600u);
    EXPECT_EQ(copy.portConfig.dataBits, 8u);
    EXPECT_EQ(copy.portConfig.flowMode, PORT_FLOW_NONE);
    EXPECT_EQ(copy.portConfig.noHandshake, 1u);
    EXPECT_EQ(copy.port.functions.pReadFnc, original.port.functions.pReadFnc);
    EXPECT_FALSE(CanRun(copy.canRun.flag));
    EXPECT_EQ(ScanParameters().waitRecord.state, 0u);
}

class StartupReaderTest : public device_testing::ProgramLogFixture {
protected:
    platform::ManualClock clock{1797318000};
    // Declared after the clock it installs, so it is destroyed first and the installed clock is
    // still alive at that moment.
    platform::ScopedClock useClock{clock};
    device_testing::ScriptedPort port;
    RunFlag canRun{TRUE};
};

TEST_F(StartupReaderTest, ReadsTwoHundredBytesOneAtATimeThroughSilence) {
    std::vector<BYTE> first(150, 'A');
    // The script offers 250 bytes and the reader stops at 200: indexes 0 to 149 are A, 150 to 199
    // are B, and 50 bytes are left unread. The silence in between adds no byte and does not end
    // the reading.
    port.send(first).silence(3).send(std::vector<BYTE>(100, 'B'));
    const auto read = ReadDeviceStartup(port.port(), "ttyTEST", canRun);
    ASSERT_EQ(read.size(), kStartupBytes);
    EXPECT_EQ(read[149], 'A');
    EXPECT_EQ(read[150], 'B');
    EXPECT_THAT(takeLog(), HasSubstr("ReadDeviceStartup: "));
}

TEST_F(StartupReaderTest, AFailedReadEndsItWithWhatCame) {
    // Unlike silence, a failed read ends the reading, and the two bytes that came before it are
    // returned rather than dropped.
    port.send({'A', 'T'}).failRead();
    EXPECT_EQ(ReadDeviceStartup(port.port(), "ttyTEST", canRun).size(), 2u);
}

} // namespace
