// Finding and connecting the device end to end: the device thread against
// simulated devices of every type on pseudo-terminals that the fake port
// source lists as the converter's ports.

#include "Zorelo/device/DeviceConnection.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/InternetCheck.h"
#include "common/WindowMessages.h"
#include "platform/text/StringFormat.h"
#include "records/DeviceDetails.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TextCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

using device_testing::DeviceThreadsFixture;

namespace {

constexpr DWORD kSimulatedSerial = 1234567;

// Copies a post's payload into a details record. The size is tested twice because EXPECT_TRUE
// records a failure and goes on, and an ASSERT cannot be used in a function that returns a value;
// the second test keeps memcpy from reading past a short payload or through a missing one.
DevDetails detailsOf(const device_testing::PostedMessage& posted) {
    DevDetails details;
    EXPECT_TRUE(posted.payload && posted.payload->size() == sizeof details);
    if (posted.payload && posted.payload->size() == sizeof details)
        std::memcpy(&details, posted.payload->data(), sizeof details);
    return details;
}

// Both bytes count: BB FF is type 0, while BB 00 is unknown although its first byte matches. A
// first byte such as CC or FC gives unknown even with FF behind it.
TEST(StartAnswerTest, TheFirstTwoBytesNameTheDeviceType) {
    const struct {
        BYTE first, second;
        DWORD type;
    } cases[] = {
        {0xBB, 0xFF, DEVICE_TYPE_0},       {0xBC, 0xFF, DEVICE_TYPE_3},
        {0xDD, 0xFF, DEVICE_TYPE_2},       {0xAA, 0xFF, DEVICE_TYPE_OLDER},
        {0xBE, 0xFF, DEVICE_TYPE_6},       {0xCC, 0xFF, DEVICE_TYPE_UNKNOWN},
        {0xBB, 0x00, DEVICE_TYPE_UNKNOWN}, {0xFC, 0xFF, DEVICE_TYPE_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceTypeOfStartAnswer(c.first, c.second), c.type) << std::hex << int{c.first};
}

class SettingsDeviceConnectionTest : public DeviceThreadsFixture, public testing::WithParamInterface<int> {};

TEST_P(SettingsDeviceConnectionTest, FoundOnTheFirstAnnouncementItsDetailsAndSettingsGoToTheDialog) {
    const DWORD type = static_cast<DWORD>(GetParam());
    sim::PtyDevice* device = connectDevice(GetParam());
    ASSERT_TRUE(device);

    const auto settings = dialog.waitForPost(WM_UPDATE_APP);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->lParam, static_cast<LPARAM>(type));
    EXPECT_EQ(settings->payload, device->settingsBlock());
    const auto details = dialog.waitForPost(WM_UPDATE_APP2);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->lParam, static_cast<LPARAM>(type));
    EXPECT_EQ(detailsOf(*details).dwSerialNumber, kSimulatedSerial);
    EXPECT_EQ(dialog.waitForPost(WM_ENABLE_INTERFACE)->wParam, 1u);

    // The dialog's own records are filled in place, the owner texts from the registry.
    EXPECT_EQ(dialog.DeviceDetailsRecord().dwSerialNumber, kSimulatedSerial);
    EXPECT_EQ(dialog.DeviceSettingsRecord().SerialNumber, kSimulatedSerial);
    EXPECT_EQ(dialog.ownerDetailsReads(), 1);

    // The expected line takes its number from g_dwPort, since a pseudo-terminal's number differs
    // from run to run.
    const std::string text = log();
    EXPECT_NE(text.find(platform::formatString("[SSTd] Application is connected at 57600 on COM%u",
                                               g_dwPort.load())),
              std::string::npos);
    EXPECT_EQ(text.find("failed to ReadDataFromDev"), std::string::npos);
    EXPECT_EQ(g_dwDevice, type);
}

INSTANTIATE_TEST_SUITE_P(TypesWithSettings, SettingsDeviceConnectionTest, testing::Values(0, 3, 6));

TEST_F(DeviceThreadsFixture, TheOlderDeviceHandsItsBlockOver) {
    sim::PtyDevice* device = connectDevice(DEVICE_TYPE_OLDER);
    ASSERT_TRUE(device);
    const auto block = dialog.waitForPost(WM_UPDATE_APP);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->lParam, 5);
    EXPECT_EQ(block->payload, device->settingsBlock());
    // With a zero timeout the wait looks just at what has been posted so far, so it checks that no
    // details came with the block without slowing the test.
    EXPECT_EQ(dialog.waitForPost(WM_UPDATE_APP2, 1, std::chrono::milliseconds::zero()), std::nullopt);
}

TEST_F(DeviceThreadsFixture, AnOlderDeviceWhoseCheckBytesFailIsNotConnected) {
    sim::DeviceOptions options;
    options.deviceType = DEVICE_TYPE_OLDER;
    options.faults.badChecksum = sim::Countdown(sim::Countdown::kAlways);
    listPort(startDevice(options)->slavePath());
    startDeviceThread();
    // The scan's disconnected end has to be waited for first: before it, missing posts would prove
    // nothing, as the device might still be in the middle of connecting.
    ASSERT_TRUE(waitForLog("ScanComPorts: exiting <disconnected> }", "[SCP ] Connecting device")) << log();
    EXPECT_EQ(dialog.waitForPost(WM_UPDATE_APP, 1, std::chrono::milliseconds::zero()), std::nullopt);
    EXPECT_EQ(dialog.waitForPost(WM_ENABLE_INTERFACE, 1, std::chrono::milliseconds::zero()), std::nullopt);
}

TEST_F(DeviceThreadsFixture, TypeTwoAnswersButIsNeverConnected) {
    listPort(startDevice(DEVICE_TYPE_2)->slavePath());
    startDeviceThread();
    // The device does answer: SendCommStart succeeds and g_dwDevice takes type 2. The scan still
    // ends disconnected, so g_dwDevice by itself does not say that a device is connected.
    ASSERT_TRUE(waitForLog("ScanComPorts: exiting <disconnected> }", "SendCommStart succeeded")) << log();
    EXPECT_EQ(dialog.waitForPost(WM_ENABLE_INTERFACE, 1, std::chrono::milliseconds::zero()), std::nullopt);
    EXPECT_EQ(g_dwDevice, DEVICE_TYPE_2);
}

TEST_F(DeviceThreadsFixture, ADeviceWithoutFirmwareGetsAPopUpInsteadOfSettings) {
    sim::DeviceOptions options;
    options.details.noFirmware = true;
    ASSERT_TRUE(connectDevice(options));
    const auto popUp = dialog.waitForPost(WM_POP_UP);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(detailsOf(*popUp).dwNoFirmware, 1u);
    EXPECT_EQ(detailsOf(*popUp).dwSerialNumber, kSimulatedSerial);
    EXPECT_EQ(dialog.waitForPost(WM_UPDATE_APP, 1, std::chrono::milliseconds::zero()), std::nullopt);
}

TEST_F(DeviceThreadsFixture, TheBootLoaderIsTakenOnItsThirdAnnouncement) {
    sim::DeviceOptions options;
    options.mode = sim::DeviceMode::BootLoader;
    sim::PtyDevice* device = startDevice(options);
    startDeviceThread();
    plugIn(device->slavePath());
    ASSERT_TRUE(waitForLog("[SCP ] *** device detected in boot mode")) << log();
    const std::string text = log();
    const size_t taken = text.find("[SSTd] Bootloader is connected at 57600 on COM");
    ASSERT_NE(taken, std::string::npos);
    // Counting stops at the line that reports the connection, so announcements logged later cannot
    // raise the number. Two would mean that the boot loader was taken too early, four that it was
    // taken too late.
    EXPECT_EQ(
        testing_support::occurrences(std::string_view(text).substr(0, taken), "Bootloader signal received"),
        3u);
    EXPECT_EQ(g_dwScanMode, SCAN_MODE_BOOT_LOADER);
}

TEST_F(DeviceThreadsFixture, ASilentPortIsGivenUpAndClosedAndTheNextPortConnects) {
    // A bare pseudo-terminal opens like a device's port but has no simulator at its other end to
    // answer.
    testing_support::PseudoTerminal silent;
    const DWORD silentNumber = listPort(silent.slavePath());
    listPort(startDevice(DEVICE_TYPE_0)->slavePath());
    startDeviceThread();
    ASSERT_TRUE(dialog.waitForPost(WM_ENABLE_INTERFACE)) << log();

    const std::string text = log();
    const std::string closed = platform::formatString("[SSTd] Closing port COM%u", silentNumber);
    ASSERT_NE(text.find(closed), std::string::npos) << text;
    // The port is given up with the first attempt that ends after 17 s.
    const std::string ended = platform::formatString("[SSTd] COM %u after ", silentNumber);
    const size_t at = text.find(ended);
    ASSERT_NE(at, std::string::npos);
    // stoi reads the digits that follow the prefix and stops at the first other character. An
    // attempt that ends at 18 s passes, one at 17 s does not.
    EXPECT_GT(std::stoi(text.substr(at + ended.size())), 17);
    EXPECT_LT(text.find(closed), text.find("[SCP ] Connecting device on COM"));
    EXPECT_NE(g_dwPort, silentNumber);
}

// A converter keeps what the device announced while the port was closed: the
// queued announcements are dropped, so the first START is answered at once.
// On the real clock, where every byte waited for costs its 100 ms.
TEST_F(DeviceThreadsFixture, QueuedAnnouncementsAreDroppedAndTheFirstStartConnects) {
    platform::setClock(nullptr);
    sim::DeviceOptions options;
    options.announceInterval = std::chrono::milliseconds(100);
    sim::PtyDevice* device = startDevice(options);
    listPort(device->slavePath());
    // The device thread is not started yet, so it reads nothing during this sleep. At one
    // announcement per 100 ms about eight could queue up; demanding four leaves room for a slow
    // machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_GE(device->announcementsSent(), 4u);
    startDeviceThread();
    ASSERT_TRUE(dialog.waitForPost(WM_ENABLE_INTERFACE)) << log();
    const auto frames = device->receivedFrames();
    // rfind with position 0 tests for a prefix. Exactly one frame that begins with F1 F1 F1 means
    // that the answer to the first START was recognised; stale announcements in its way would have
    // led to a repeat.
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const std::string& frame) { return frame.rfind("F1 F1 F1", 0) == 0; }),
              1)
        << log();
}

TEST_F(DeviceThreadsFixture, ADevicePluggedInBeforeTheStartIsFoundByTheTimer) {
    sim::PtyDevice* device = startDevice(DEVICE_TYPE_0);
    // The port is listed but not plugged in, so the test announces no arrival. The log line below
    // shows the program sending itself an arrival of no type, and the USB type still ends up as
    // serial converter.
    listPort(device->slavePath());
    startDeviceThread();
    ASSERT_TRUE(dialog.waitForPost(WM_ENABLE_INTERFACE)) << log();
    EXPECT_TRUE(dialog.waitForPost(WM_UPDATE_APP));
    EXPECT_NE(log().find("no port, sending no-type device arrival USB event"), std::string::npos);
    EXPECT_EQ(getUSBType(), USB_TYPE_SERIALCONVERTER);
    // Keep-alives run as for a device that arrived.
    EXPECT_TRUE(waitForLog("[BGTd] Keep Alive Loop")) << log();
}

using InternetCheckTest = DeviceThreadsFixture;

TEST_F(InternetCheckTest, AfterAGrantedPassThroughTheDialogIsToldWithoutAskingTheSystem) {
    // The check is called straight from the test, with no device thread started. With the flag
    // set, the result and wParam are both 0 and lParam is 1, and the missing log line shows that
    // the system query was not reached.
    g_bPassThroughStarted = 1;
    EXPECT_EQ(CheckInternetConnection(), 0u);
    const auto status = dialog.waitForPost(WM_UPDATE_STATUS);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->wParam, 0u);
    EXPECT_EQ(status->lParam, 1);
    EXPECT_EQ(log().find("[BGTd] Internet"), std::string::npos);
}

} // namespace
