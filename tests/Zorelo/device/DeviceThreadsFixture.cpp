/*
 * Runs the program's device and watcher threads against simulated devices on pseudo-terminals,
 * with shared session state set afresh for each test. A test that uses connectDevice gets a
 * device, then the device thread, then a listed port whose arrival is reported through the dialog.
 * What the threads do is then read from the dialog's posts, the log or the frames the device
 * received. Teardown removes the devices first, then joins the threads, and only then closes a
 * port left open.
 */
#include "tests/Zorelo/device/DeviceThreadsFixture.h"

#include "Zorelo/device/BackgroundThread.h"
#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/registry/Registry.h"
#include "platform/udev/SerialPortInfo.h"
#include "tests/support/TextCount.h"

#include <algorithm>
#include <fcntl.h>
#include <thread>

namespace device_testing {
namespace {

constexpr const char* kWatching = "ChangesWatcher: watching";

} // namespace

// These values are process-wide, so without the reset a test would start from what the last one
// left. Not all of them rest at zero: g_cRemovals starts at -1, g_bTimerRun at 1, and g_dwDevice,
// g_dwFoundBaudRate and dwErrCharCount at 0xFFFFFFFF.
void ResetDeviceSessionState() {
    setPort("test", INVALID_HANDLE_VALUE);
    g_dwType = USB_TYPE_NONE;
    g_dwDevice = static_cast<DWORD>(-1);
    g_dwPort = 0;
    TimerLock("test", true);
    g_bTimerRun = 1;
    g_cRemovals = -1;
    g_dwBackgroundThreadId = 0;
    g_bPassThroughStarted = 0;
    g_bServerSessionActive = 0;
    g_dwCountryCode = 0;
    g_bDeviceFound = 0;
    g_dwScanMode = 0;
    g_bScanThreadRunning = 0;
    g_dwFoundBaudRate = static_cast<DWORD>(-1);
    for (auto& counter : g_adwBootLoaderAnnouncements)
        counter = 0;
    dwErrCharCount = static_cast<DWORD>(-1);
    g_ConnectionState.SetType(CONNECTION_TYPE_NONE);
}

// The members are built before this body runs, so the configuration and data variables already
// name the temporary folders when the registry connections are closed. The trace level is saved
// before the body raises it, for the destructor to put back.
DeviceThreadsFixture::DeviceThreadsFixture() : m_previousLevel(CurrentTraceLevel()) {
    platform::registry::closeAllConnections();
    StoreTraceLevel(TRACE_DEBUG3);
    ResetDeviceSessionState();
    application.configuration().Timeout = 2;
    application.setMainWindow(dialog.window());
}

DeviceThreadsFixture::~DeviceThreadsFixture() {
    // A device thread still busy with a device gives up at once on a line that went.
    for (const auto& device : devices)
        keepNumberOf(*device);
    // The loop above needs the devices alive, because it opens their slave names; only then may
    // they be destroyed.
    devices.clear();
    stopWatcher();
    stopDeviceThread();
    // A port a test left open is not carried into the next one.
    if (!IsPortInvalid())
        (void)CloseComPort("test", getWPort("test"));
    StoreTraceLevel(m_previousLevel);
    platform::registry::closeAllConnections();
}

// A failed ASSERT leaves only this helper, not the test that called it.
void DeviceThreadsFixture::startDeviceThread() {
    deviceThread = BeginThread(BackgroundThread, "BackgroundThread", &dialog, nullptr, false);
    ASSERT_TRUE(deviceThread);
    dialog.setBackgroundThreadId(deviceThread->threadId());
}

void DeviceThreadsFixture::stopDeviceThread() {
    if (!deviceThread)
        return;
    (void)platform::PostThreadMessage(deviceThread->threadId(), WM_END_THREAD, 0, 0);
    // The join has no time limit, so a thread that does not act on WM_END_THREAD hangs the test
    // here. The reset after it makes a second call, such as the destructor's, do nothing.
    deviceThread->join();
    deviceThread.reset();
}

void DeviceThreadsFixture::startWatcher() {
    const auto watching = [this] { return testing_support::occurrences(log(), kWatching); };
    // The log may already hold the line from an earlier watcher of the same test. With one such
    // line the count starts at 1, and the wait ends when it changes to 2.
    const size_t before = watching();
    watcherThread = BeginThread(ChangesWatcher, "ChangesWatcher", &watcherControl, nullptr, false);
    ASSERT_TRUE(watcherThread);
    // Changes made before the watcher looks are not its to see.
    const auto deadline = std::chrono::steady_clock::now() + TestDialog::kPatience;
    while (watching() == before) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void DeviceThreadsFixture::stopWatcher() {
    if (!watcherThread)
        return;
    watcherControl.stopRequested = true;
    watcherThread->join();
    watcherThread.reset();
    // Cleared only after the join: earlier, the running watcher could miss the request, and left
    // set, the next watcher would find it already made.
    watcherControl.stopRequested = false;
}

namespace {

sim::DeviceOptions optionsOfType(int deviceType) {
    sim::DeviceOptions options;
    options.deviceType = deviceType;
    return options;
}

} // namespace

sim::PtyDevice* DeviceThreadsFixture::startDevice(int deviceType) {
    return startDevice(optionsOfType(deviceType));
}

// The interval set here replaces whatever the caller chose. The returned pointer is borrowed,
// since the devices vector keeps ownership.
sim::PtyDevice* DeviceThreadsFixture::startDevice(sim::DeviceOptions options) {
    options.announceInterval = std::chrono::milliseconds(100);
    std::string error;
    auto device = sim::PtyDevice::start(options, error);
    EXPECT_TRUE(device) << error;
    devices.push_back(std::move(device));
    return devices.back().get();
}

// The port leaves the source before the removal is reported, so a listing made in answer to the
// report no longer finds it. The number is kept while the device still exists. The erase destroys
// the device, so the caller's pointer is dangling afterwards.
void DeviceThreadsFixture::unplug(sim::PtyDevice* device) {
    dialog.ports().source().remove(device->slavePath());
    keepNumberOf(*device);
    std::erase_if(devices, [&](const auto& held) { return held.get() == device; });
    dialog.deviceChange(platform::udev::DBT_DEVICEREMOVECOMPLETE);
}

// A pseudo-terminal's number is free again once both its ends are closed,
// and the next line made anywhere on the machine takes it: a device thread
// that opens the name again would then read another test's line.
void DeviceThreadsFixture::keepNumberOf(const sim::PtyDevice& device) {
    m_numbersOfLinesThatWent.emplace_back(
        ::open(device.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

DWORD DeviceThreadsFixture::listPort(const std::string& path) {
    dialog.ports().source().arrive(describedPort(path, "USB Serial Port"));
    std::vector<platform::udev::PortInfo> ports;
    (void)dialog.PortCatalog().listPorts(ports);
    (void)dialog.PortCatalog().takeChanges();
    for (const auto& port : ports)
        if (port.path == path)
            return port.number;
    // Port number 0 tells the caller that the catalog did not list the path.
    return 0;
}

// Listed first, so that the port can already be found when the arrival is handled.
void DeviceThreadsFixture::plugIn(const std::string& path) {
    listPort(path);
    dialog.deviceChange(platform::udev::DBT_DEVICEARRIVAL);
}

// The search begins at the first place the anchor occurs, and the anchor's own characters count. A
// later repeat of the anchor does not move the start, and an empty anchor is found at position 0,
// which searches the whole log.
bool DeviceThreadsFixture::waitForLog(const std::string& text, const std::string& anchor,
                                      std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto found = [&] {
        const std::string whole = log();
        const size_t from = whole.find(anchor);
        return from != std::string::npos && whole.find(text, from) != std::string::npos;
    };
    // The log is read before the deadline is tested, so even a timeout of zero looks once. The
    // deadline runs on the steady clock, not on the accelerated one.
    while (!found()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

sim::PtyDevice* DeviceThreadsFixture::connectDevice(int deviceType) {
    return connectDevice(optionsOfType(deviceType));
}

sim::PtyDevice* DeviceThreadsFixture::connectDevice(sim::DeviceOptions options) {
    sim::PtyDevice* device = startDevice(std::move(options));
    if (!device)
        return nullptr;
    // The thread has to run before the arrival is reported, or there would be nobody to receive
    // it. A missing WM_ENABLE_INTERFACE is recorded as a failure but the device is still returned,
    // so a non-null result does not prove a connection.
    startDeviceThread();
    plugIn(device->slavePath());
    EXPECT_TRUE(dialog.waitForPost(WM_ENABLE_INTERFACE)) << log();
    return device;
}

size_t countFrames(const sim::PtyDevice& device, const std::string& start) {
    const auto frames = device.receivedFrames();
    // Finding the start at position 0 makes this a prefix test: "10 10 10" counts "10 10 10 FF"
    // but not "01 10 10 10".
    return static_cast<size_t>(std::count_if(
        frames.begin(), frames.end(), [&](const std::string& frame) { return frame.rfind(start, 0) == 0; }));
}

} // namespace device_testing
