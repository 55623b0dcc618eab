// The heartbeat with the test thread in the device thread's place.

#include "Zorelo/device/TimerThread.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "common/LoggedThreads.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/udev/SerialPortInfo.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class TimerThreadTest : public device_testing::DeviceThreadsFixture {
protected:
    TimerThreadTest() {
        platform::openThreadQueue();
        g_dwBackgroundThreadId = platform::currentThreadId();
        TimerLock("test", false);
    }

    // Lets the heartbeat run for the seconds of the program's clock, then counts what it queued.
    void runFor(std::chrono::seconds seconds) {
        auto timer = BeginThread(TimerThread, "TimerThread", nullptr, nullptr, false);
        ASSERT_TRUE(timer);
        std::this_thread::sleep_for(seconds / device_testing::AcceleratedClock::kFactor);
        g_bTimerRun = 0;
        timer->join();
        platform::Message message;
        while (platform::PeekMessage(message, platform::PM_REMOVE)) {
            if (message.message == WM_TIMER)
                ++ticks;
            if (message.message == WM_USBDEVICECHANGE &&
                message.wParam == platform::udev::DBT_DEVICEARRIVAL && message.lParam == 0)
                ++arrivals;
        }
    }

    int ticks = 0;
    int arrivals = 0;
};

TEST_F(TimerThreadTest, ABusyDeviceThreadFindsOneTickQueuedAndAnArrivalAboutEveryFourSeconds) {
    runFor(std::chrono::seconds(10));
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(IsTimerLocked());
    // At the start, then about every 4 s.
    EXPECT_GE(arrivals, 2);
    EXPECT_LE(arrivals, 4);
}

TEST_F(TimerThreadTest, AfterARemovalNoArrivalIsMadeUp) {
    g_dwPort = 3;
    runFor(std::chrono::seconds(6));
    EXPECT_EQ(arrivals, 0);
}

} // namespace
