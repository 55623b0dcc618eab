// The port lent to the server session and taken back: what the device
// thread leaves alone meanwhile, and a removal that comes while it is lent.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/LentPort.h"
#include "Zorelo/frames/RequestFrames.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/udev/SerialPortInfo.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using device_testing::countFrames;
using device_testing::kKeepAliveFrame;

namespace {

// Plays the server session against a running device thread. The test's own thread borrows the port
// by message, uses the handle directly, and gives it back either by message or through
// ReturnLentPort.
class PassThroughTest : public device_testing::DeviceThreadsFixture {
protected:
    // Asks for the port as the server session's thread does; the handle lent.
    HANDLE startPassThrough() {
        // The answer is addressed to this thread's id, so its queue has to exist before the
        // request goes out; otherwise the handle could be posted to a thread that cannot receive
        // it.
        platform::openThreadQueue();
        (void)platform::PostThreadMessage(deviceThread->threadId(), WM_START_PASSTHROUGH,
                                          platform::currentThreadId(), 0);
        platform::Message lent;
        // Waits for WM_USB_HANDLE alone, for at most 20 seconds. No answer gives
        // INVALID_HANDLE_VALUE, which the callers assert against.
        if (!platform::waitForMessage(lent, std::chrono::seconds(20), WM_USB_HANDLE))
            return INVALID_HANDLE_VALUE;
        // The handle travels in wParam and the connection values in lParam; the latter are kept
        // for the test that checks them.
        m_lentValues = lent.lParam;
        return reinterpret_cast<HANDLE>(lent.wParam);
    }

    // 0 makes the device thread read the settings again, 1 only idles the connection.
    void endPassThrough(LPARAM synchronised) {
        (void)platform::PostThreadMessage(deviceThread->threadId(), WM_END_PASSTHROUGH, 0, synchronised);
    }

    // A keep-alive as the server session would relay it; true when the device acknowledged.
    static bool keepAliveThrough(HANDLE port) {
        BYTE frame[16];
        DWORD length = sizeof frame;
        if (!CreateRequest(16, false, false, frame, length, nullptr, 0))
            return false;
        // A short write counts as a failure, since the device could not acknowledge half a frame.
        DWORD written = 0;
        if (!TorvaIIWriteFile("server", port, "lent", frame, length, written) || written != length)
            return false;
        BYTE answer[2] = {};
        DWORD bytesRead = 0;
        AnswerReadState state;
        const RunFlag canRun{TRUE};
        // One byte is asked for, with a time-out of 2; only 0xBB counts as the acknowledgement.
        return ReadDataFromDev({.logText = "server",
                                .port = {port, SerialPortFunctions()},
                                .portName = "lent",
                                .timeout = 2,
                                .category = 2,
                                .canRun = &canRun},
                               state, answer, 1, bytesRead) == READ_OK &&
               answer[0] == 0xBB;
    }

    LPARAM m_lentValues = 0;
};

// Whichever of the two threads ends last closes the lent port, once.
TEST_F(PassThroughTest, APortLentWhenTheDeviceThreadEndsIsClosedByTheSession) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    const HANDLE lent = startPassThrough();
    ASSERT_NE(lent, INVALID_HANDLE_VALUE);
    // The device thread ends with its port still out, so it must leave the handle open.
    stopDeviceThread();
    EXPECT_TRUE(keepAliveThrough(lent)) << "the port stays with the session";
    // False: no device thread is left to take the port back, so closing it falls to this call.
    EXPECT_FALSE(ReturnLentPort("session"));
    EXPECT_TRUE(IsPortInvalid());
    EXPECT_TRUE(waitForLog("closing the lent port")) << log();
    EXPECT_TRUE(waitForLog("CloseHandle", "closing the lent port")) << log();
}

TEST_F(PassThroughTest, APortGivenBackBeforeTheDeviceThreadEndsIsClosedByIt) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    ASSERT_NE(startPassThrough(), INVALID_HANDLE_VALUE);
    // True: the device thread still runs and owns the port again, so nothing is closed here; it
    // does that as it exits.
    EXPECT_TRUE(ReturnLentPort("session"));
    stopDeviceThread();
    EXPECT_TRUE(IsPortInvalid());
    EXPECT_TRUE(waitForLog("[BGTd] exiting: CloseHandle")) << log();
}

TEST_F(PassThroughTest, TheLentPortIsLeftAloneAndTheSettingsAreReadAgainWhenItComesBack) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    // The first settings read must be over before the port is lent, so that the second
    // WM_UPDATE_APP awaited below can only come from the reading after the hand-back.
    ASSERT_TRUE(dialog.waitForPost(WM_UPDATE_APP));
    const HANDLE lent = startPassThrough();
    ASSERT_NE(lent, INVALID_HANDLE_VALUE);
    const auto values = device->session().connection;
    ASSERT_TRUE(values);
    // Two values packed into one number: b = 1 and a = 2 would arrive as 258.
    EXPECT_EQ(m_lentValues, values->b * 256 + values->a);
    EXPECT_EQ(dialog.waitForPost(WM_DOWNLOAD_STARTED)->wParam, 1u);

    // Counted before the wait and compared after it, but before the session's own keep-alive goes
    // out, which would add to the count.
    const size_t keepAlives = countFrames(*device, kKeepAliveFrame);
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_SAVE_SETTINGS_TO_DEVICE, 0, 1028,
                                      std::make_unique<platform::BytePayload>(std::vector<BYTE>(1028, 3)));
    // Twelve seconds on the accelerated clock, so the real pause is shorter by its factor.
    std::this_thread::sleep_for(std::chrono::seconds(12) / device_testing::AcceleratedClock::kFactor);
    // No keep-alive of the device thread's and no settings write come between the server's frames.
    EXPECT_EQ(countFrames(*device, kKeepAliveFrame), keepAlives);
    EXPECT_TRUE(keepAliveThrough(lent));
    // The settings write posted above was dropped, not put off: neither frame pattern has reached
    // the device.
    EXPECT_EQ(countFrames(*device, "85 85 85") + countFrames(*device, "05 05 05"), 0u);

    endPassThrough(0);
    // The same message reports both ends of the loan: wParam 1 when it starts, 0 when it is over.
    EXPECT_EQ(dialog.waitForPost(WM_DOWNLOAD_STARTED, 2)->wParam, 0u);
    const auto settings = dialog.waitForPost(WM_UPDATE_APP, 2);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->payload, device->settingsBlock());
    EXPECT_TRUE(dialog.waitForPost(WM_UPDATE_APP2, 2));
    EXPECT_TRUE(g_ConnectionState.IsHeadConnected());
}

TEST_F(PassThroughTest, AFinishedSynchronisationOnlyIdlesTheConnection) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    ASSERT_NE(startPassThrough(), INVALID_HANDLE_VALUE);
    endPassThrough(1);
    // The end is handled on the other thread; the connection state may be read only after this
    // line is in the log.
    ASSERT_TRUE(waitForLog("[BGTd] End Passthrough: Disable interface 2")) << log();
    EXPECT_FALSE(g_ConnectionState.IsHeadConnected());
    // A second WM_UPDATE_APP would mean the settings had been read again. Zero wait: only what has
    // already come is looked at.
    EXPECT_EQ(dialog.waitForPost(WM_UPDATE_APP, 2, std::chrono::milliseconds::zero()), std::nullopt);
}

TEST_F(PassThroughTest, ARemovalWhileThePortIsLentClosesItOnlyOnceItIsHandedBack) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    const HANDLE lent = startPassThrough();
    ASSERT_NE(lent, INVALID_HANDLE_VALUE);

    // The device is reported gone and back while the server session still works on the port.
    dialog.deviceChange(platform::udev::DBT_DEVICEREMOVECOMPLETE);
    // The removal is merely noted. Closing now would pull the handle away from the session that is
    // using it.
    ASSERT_TRUE(waitForLog("port closed when handed back")) << log();
    dialog.deviceChange(platform::udev::DBT_DEVICEARRIVAL);
    // While the close is still owed, an arrival must not start a scan; the device is looked for
    // again after the hand-back.
    ASSERT_TRUE(waitForLog("ignoring DBT_DEVICEARRIVAL", "port closed when handed back")) << log();
    EXPECT_TRUE(keepAliveThrough(lent));

    endPassThrough(0);
    ASSERT_TRUE(waitForLog("End Passthrough: device removed: CloseHandle")) << log();
    // Closed, the device is scanned for afresh and connected again.
    EXPECT_TRUE(dialog.waitForPost(WM_ENABLE_INTERFACE, 2)) << log();
}

} // namespace
