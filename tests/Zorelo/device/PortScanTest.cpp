// One port listened on for the announcement, and the retrying keep-alive,
// over a scripted port on the test's own clock.

#include "Zorelo/device/PortScan.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/KeepAliveLoop.h"
#include "Zorelo/device/ScanParameters.h"
#include "platform/text/StringFormat.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"
#include "tests/Zorelo/device/PortIoFixture.h"
#include "tests/Zorelo/device/ScriptedPort.h"
#include "tests/support/TextCount.h"

#include <gtest/gtest.h>

#include <string_view>

using device_testing::ScriptedPort;
using testing_support::occurrences;

namespace {

// The tests run one SerialScanThread call or one KeepAliveLoop call on the test's own thread, over
// a ScriptedPort that costs 1.5 s of the injected clock for each silent read. The scan leaves its
// findings in globals, which the fixture constructors reset before each test. How it ended is
// judged by those globals, by the closes counted in g_closes and by the log, which also gives the
// seconds taken and the keep-alives sent.
constexpr DWORD kCom = 7;

// Takes the characters by iterator range, so no terminating zero joins the bytes: "ATV0A" gives
// exactly five.
std::vector<BYTE> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

int g_closes = 0;

// Only counts and invalidates the handle passed in. The ScriptedPort behind it belongs to the test
// and must not be freed here.
bool countedClose(const char*, HANDLE& port) {
    ++g_closes;
    port = INVALID_HANDLE_VALUE;
    return true;
}

class SerialScanThreadTest : public device_testing::PortIoFixture {
protected:
    SerialScanThreadTest() {
        StoreTraceLevel(TRACE_DEBUG3);
        device_testing::ResetDeviceSessionState();
        g_closes = 0;
        // Locked beforehand, so that finding it unlocked after a scan shows that the scan released
        // it.
        TimerLock("test", true);
    }

    // Listens once on the port, as a scan thread started by ScanComPorts does.
    void listen(ScriptedPort& port) {
        ScanParameters record;
        record.comNumber = kCom;
        record.port = port.port();
        // ScriptedPort::port() supplies only the read and write functions, so the close is set
        // here to be counted.
        record.port.functions.pCloseDevFun = countedClose;
        record.portConfig = DevicePortConfig("scripted");
        setPort("test", port.handle());
        g_bScanThreadRunning = 1;
        (void)SerialScanThread(&record);
        EXPECT_EQ(g_bScanThreadRunning, 0u);
    }

    // Seconds the scan of the port took, as its end reports them.
    int reportedSeconds() {
        // The last report is taken, since a test may scan twice. Without one the result is -1,
        // which cannot pass for a scan that took 0 seconds.
        const std::string text = application.logText();
        const std::string report = platform::formatString("[SSTd] COM %u after ", kCom);
        const size_t at = text.rfind(report);
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + report.size()));
    }
};

TEST_F(SerialScanThreadTest, TheApplicationIsFoundOnItsFirstAnnouncementAndThePortStaysOpen) {
    ScriptedPort port;
    port.send(bytesOf("ATV0A"));
    listen(port);
    EXPECT_TRUE(g_bDeviceFound);
    EXPECT_EQ(g_dwPort, kCom);
    EXPECT_EQ(g_dwFoundBaudRate, 57600u);
    EXPECT_EQ(g_dwScanMode, SCAN_MODE_APPLICATION);
    EXPECT_EQ(g_closes, 0);
    EXPECT_FALSE(IsPortInvalid());
    EXPECT_NE(application.logText().find("[SSTd] Application is connected at 57600 on COM7"),
              std::string::npos);
}

TEST_F(SerialScanThreadTest, TheBootLoaderIsTakenOnItsThirdAnnouncementCountedAcrossScans) {
    ScriptedPort first;
    first.send(bytesOf("AT\r\nx"));
    listen(first);
    EXPECT_FALSE(g_bDeviceFound);
    EXPECT_EQ(g_adwBootLoaderAnnouncements[kCom], 1u);
    EXPECT_EQ(g_closes, 1);

    ScriptedPort second;
    // Two announcements in one script: with the one counted in the first scan they make three,
    // which is why the log check below expects 3.
    second.send(bytesOf("AT\r\nxAT\r\nx"));
    listen(second);
    EXPECT_TRUE(g_bDeviceFound);
    EXPECT_EQ(g_dwPort, kCom);
    EXPECT_EQ(g_dwScanMode, SCAN_MODE_BOOT_LOADER);
    // A port taken starts its next count afresh.
    EXPECT_EQ(g_adwBootLoaderAnnouncements[kCom], 0u);
    const std::string text = application.logText();
    EXPECT_EQ(occurrences(text, "Bootloader signal received"), 3u);
    EXPECT_NE(text.find("[SSTd] Bootloader is connected at 57600 on COM7"), std::string::npos);
}

TEST_F(SerialScanThreadTest, ASilentPortIsGivenUpAfterTheAttemptThatEndsPastSeventeenSeconds) {
    ScriptedPort port;
    listen(port);
    EXPECT_FALSE(g_bDeviceFound);
    EXPECT_EQ(g_dwPort, 0u);
    EXPECT_EQ(g_closes, 1);
    EXPECT_TRUE(IsPortInvalid());
    EXPECT_FALSE(IsTimerLocked()) << "the timer may tick again";
    // Each read waits up to 10 s: the second one ends past the limit.
    EXPECT_GT(reportedSeconds(), 17);
    // The first wait ends near 10 s, under the limit, so a second starts and ends near 20 s,
    // between 17 and 29.
    EXPECT_LT(reportedSeconds(), 17 + 12);
    EXPECT_EQ(occurrences(application.logText(), "failed to ReadDataFromDev"), 2u);
}

TEST_F(SerialScanThreadTest, AnAnnouncementOfNeitherKindIsNoDevice) {
    ScriptedPort port;
    port.send(bytesOf("AXYZW"));
    listen(port);
    EXPECT_FALSE(g_bDeviceFound);
    EXPECT_EQ(g_closes, 1);
}

TEST_F(SerialScanThreadTest, ACountedRemovalEndsTheListeningAtOnce) {
    // The script below holds a valid announcement, so a device not found shows that the removal
    // outweighs it.
    g_cRemovals = 1;
    ScriptedPort port;
    port.send(bytesOf("ATV0A"));
    listen(port);
    EXPECT_FALSE(g_bDeviceFound);
    EXPECT_EQ(g_closes, 1);
    EXPECT_EQ(reportedSeconds(), 0);
}

class KeepAliveLoopTest : public device_testing::PortIoFixture {
protected:
    KeepAliveLoopTest() {
        StoreTraceLevel(TRACE_DEBUG3);
        device_testing::ResetDeviceSessionState();
    }

    bool loop(ScriptedPort& port, DWORD retries) {
        const SendContext context{"test", port.port(), "scripted", 2, &canRun, 9, 9};
        return KeepAliveLoop(DeviceConnection{}, context, retries, std::chrono::milliseconds(2000));
    }

    // Each case first discards the log written so far, so sends of an earlier case are not counted
    // again.
    [[nodiscard]] size_t keepAlivesSent() { return occurrences(takeLog(), "KeepAlive: priority"); }

    RunFlag canRun{TRUE};
};

TEST_F(KeepAliveLoopTest, SendsOneMoreThanTheRetriesAndStopsAtTheFirstAcknowledgement) {
    const struct {
        const char* name;
        std::vector<BYTE> answer;
        DWORD retries;
        LONG removals;
        bool acknowledged;
        // A silent device gets the first send and every retry, 3 + 1 = 4, unless a counted removal
        // stops the loop after the first.
        size_t sent;
    } cases[] = {
        {"acknowledged at once", {0xBB, 0xFF}, 3, -1, true, 1},
        {"silent, no retries", {}, 0, -1, false, 1},
        {"silent, three retries", {}, 3, -1, false, 4},
        {"silent, a removal counted", {}, 3, 1, false, 1},
    };
    for (const auto& c : cases) {
        g_cRemovals = c.removals;
        ScriptedPort port;
        if (!c.answer.empty())
            port.send(c.answer);
        (void)takeLog();
        EXPECT_EQ(loop(port, c.retries), c.acknowledged) << c.name;
        EXPECT_EQ(keepAlivesSent(), c.sent) << c.name;
    }
}

} // namespace
