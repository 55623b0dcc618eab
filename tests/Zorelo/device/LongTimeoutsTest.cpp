// The configured time-out T at its limits, on the test's clock: the START
// answer is read whatever T is, and a long T stays long in every pair made of it.

#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/DeviceConnection.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ScanParameters.h"
#include "tests/Zorelo/device/PortIoFixture.h"
#include "tests/Zorelo/device/ScriptedPort.h"

#include <gtest/gtest.h>

using device_testing::ScriptedPort;

namespace {

// Every limit of a DWORD of seconds, and the seconds that spell WAIT_TIMEOUT.
constexpr DWORD kTimeouts[] = {0, 1, 258, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

// The constructor registers the scripted port as the session's port once the members exist, and
// the destructor takes it out again before they are destroyed, so the session never holds a handle
// whose port is gone.
class LongTimeoutsTest : public device_testing::PortIoFixture {
protected:
    LongTimeoutsTest() { setPort("test", port.handle()); }
    ~LongTimeoutsTest() override { setPort("test", INVALID_HANDLE_VALUE); }

    // The context points at canRun, so it must not outlive the fixture.
    [[nodiscard]] PortContext portWith(DWORD timeout) const {
        return PortContext{
            {ScriptedPort::Read, ScriptedPort::Write}, DevicePortConfig("scripted"), &canRun, timeout};
    }

    ScriptedPort port;
    RunFlag canRun{TRUE};
};

TEST_F(LongTimeoutsTest, TheStartAnswerIsReadWhateverTheTimeout) {
    for (const DWORD timeout : kTimeouts) {
        // A new script for each time-out, so no byte left over from one round can answer the next.
        port = ScriptedPort();
        port.send({0xBB, 0xFF});
        DWORD type = DEVICE_TYPE_UNKNOWN;
        ConnectionValues values;
        EXPECT_TRUE(SendCommStart(portWith(timeout), type, values)) << timeout;
        EXPECT_EQ(type, DEVICE_TYPE_0) << timeout;
        EXPECT_EQ(takeLog().find("WAIT_FAILED"), std::string::npos) << timeout;
    }
}

TEST_F(LongTimeoutsTest, ASilentDeviceIsGivenUpOnlyAfterAShortTimeout) {
    DWORD type = 0;
    ConnectionValues values;
    const std::time_t start = clock.now();
    EXPECT_FALSE(SendCommStart(portWith(1), type, values));
    // Only the test's clock counts here: with T = 1, giving up after 2, 3 or 4 seconds passes,
    // after 1 or 5 fails.
    EXPECT_GT(clock.now() - start, 1);
    EXPECT_LT(clock.now() - start, 5);
}

// The result is an int that doubles as a wait code. 258 seconds left would read as WAIT_TIMEOUT,
// so 257 is reported; 0x80000000 and above would turn negative, so they stop at 0x7FFFFFFF.
TEST_F(LongTimeoutsTest, TheWaitForOneByteReportsTheSecondsLeftAsNoFailure) {
    const struct {
        DWORD timeout;
        int result;
    } cases[] = {
        {0, 0},
        {1, 1},
        {258, 257},
        {0x7FFFFFFF, 0x7FFFFFFF},
        {0x80000000, 0x7FFFFFFF},
        {0xFFFFFFFF, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        port = ScriptedPort();
        port.send({0x41});
        BYTE last = 0;
        EXPECT_EQ(WaitForCharFromDev(2, "t", port.port(), c.timeout, 0, canRun, last), c.result) << c.timeout;
        EXPECT_EQ(last, 0x41);
    }
}

// 0x55555555 times three is exactly 0xFFFFFFFF. One second more gives 0x100000002, which would
// wrap to an overall time-out of 2 seconds, so the product is capped instead.
TEST_F(LongTimeoutsTest, TheOverallTimeoutIsThreeTimesTAtMostTheLargestDword) {
    const struct {
        DWORD timeout;
        DWORD overall;
    } cases[] = {
        {0, 0}, {1, 3}, {0x55555555, 0xFFFFFFFF}, {0x55555556, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        const SendContext context = portWith(c.timeout).Request("test");
        EXPECT_EQ(context.readTimeout, c.timeout);
        EXPECT_EQ(context.overallTimeout, c.overall) << c.timeout;
    }
}

} // namespace
