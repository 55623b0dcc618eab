#pragma once
// The device link on a real pseudo-terminal against the simulated device,
// connected as the connection sequence leaves it: announcement heard, wake
// byte and START COMMUNICATION sent. Sleeps are cut short so that the
// link's polling pauses do not slow the tests; seconds stay real.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/frames/StartCommunication.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/SerialPort.h"
#include "sim/device/PtyDevice.h"
#include "tests/Zorelo/device/PtyLink.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace device_testing {

class QuickSleepClock final : public platform::Clock {
public:
    [[nodiscard]] std::time_t now() const override {
        const auto real = std::chrono::steady_clock::now() - m_start;
        return m_startSeconds + std::chrono::duration_cast<std::chrono::seconds>(real * m_speed).count();
    }
    void sleepFor(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(std::min(duration, std::chrono::milliseconds(2)));
    }
    // Seconds pass this many times faster from now on.
    void speedUp(int speed) {
        m_startSeconds = now();
        m_start = std::chrono::steady_clock::now();
        m_speed = speed;
    }

private:
    std::time_t m_startSeconds = std::time(nullptr);
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    int m_speed = 1;
};

class SimulatedLinkFixture : public testing::Test {
protected:
    SimulatedLinkFixture() {
        setenv("XDG_CONFIG_HOME", environment.root().path().c_str(), 1);
        platform::registry::closeAllConnections();
        StoreTraceLevel(TRACE_INFO);
        options.announceInterval = std::chrono::milliseconds(50);
    }
    ~SimulatedLinkFixture() override {
        if (port != INVALID_HANDLE_VALUE)
            CloseComPort("test", port);
        StoreTraceLevel(m_previousLevel);
        platform::registry::closeAllConnections();
        unsetenv("XDG_CONFIG_HOME");
    }

    // Starts the device, opens its line as the scan does and connects.
    void connect() {
        std::string error;
        device = sim::PtyDevice::start(options, error);
        ASSERT_TRUE(device) << error;
        port = OpenComPort("test", DevicePortConfig(device->slavePath()));
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        const PortFunctions functions{.pReadFnc = TorvaIIReadFile,
                                      .pWriteFnc = TorvaIIWriteFile,
                                      .pPurgeFnc = PurgeComPortInput,
                                      .pRateFnc = SetComPortRate};
        context = SendContext{"test", {port, functions}, "pty", 2, &canRun, 2, 6};
        ASSERT_TRUE(awaitAnnouncement(port));
        const BYTE wake = 0xAA;
        ASSERT_TRUE(writeWhole(port, {&wake, 1}));
        BYTE frame[START_FRAME_SIZE];
        DWORD length = sizeof frame;
        ASSERT_TRUE(CreateRequest(frame, length));
        values = {frame[START_VALUE_A_OFFSET], frame[START_VALUE_B_OFFSET]};
        ASSERT_TRUE(writeWhole(port, frame));
        BYTE answer[2] = {};
        DWORD bytesRead = 0;
        AnswerReadState state;
        ASSERT_EQ(ReadDataFromDev(answerOnPty(port, canRun), state, answer, 1, bytesRead), READ_OK);
        ASSERT_EQ(answer[1], 0xFF);
        firstFrame = device->receivedFrames().size();
    }

    // For tests that wait out time-outs: seconds run eight times faster and
    // a silent port read returns after 100 ms.
    void waitBriefly() {
        clock.speedUp(8);
        ComPortFromHandle(port)->setTimeouts(
            {std::chrono::milliseconds(100), std::chrono::milliseconds(1500)});
    }

    // One fault for the requests to come.
    template <typename Fault> void fault(Fault sim::FaultPlan::*which, sim::Countdown count) {
        sim::FaultPlan plan;
        plan.*which = count;
        device->setFaults(plan);
    }

    // The frames the device received since the connection, as hex lines.
    [[nodiscard]] std::vector<std::string> framesSinceConnect() const {
        const auto all = device->receivedFrames();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(firstFrame, all.size())), all.end()};
    }

    testing_support::IsolatedEnvironment environment;
    testing_support::TestApplication application;
    QuickSleepClock clock;
    platform::ScopedClock useClock{clock};
    sim::DeviceOptions options;
    std::unique_ptr<sim::PtyDevice> device;
    HANDLE port = INVALID_HANDLE_VALUE;
    RunFlag canRun{TRUE};
    SendContext context;
    ConnectionValues values;
    std::size_t firstFrame = 0;

private:
    int m_previousLevel = CurrentTraceLevel();
};

} // namespace device_testing
