#pragma once
// The device threads at work in a private world: their own runtime,
// configuration and data folders, a clock ten times faster than the wall,
// a program log, the test dialog as main window, the session state as the
// program starts, and simulated devices on pseudo-terminals that the fake
// port source lists as the converter's ports.

#include "Zorelo/device/ChangesWatcher.h"
#include "platform/fs/UniqueFd.h"
#include "platform/threads/WorkerThread.h"
#include "sim/device/PtyDevice.h"
#include "tests/Zorelo/device/AcceleratedClock.h"
#include "tests/Zorelo/device/TestDialog.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace device_testing {

// Sets an environment variable for the lifetime of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
};

// Every value of the device session as the program starts.
void ResetDeviceSessionState();

// The frame the device thread sends to keep the link alive.
inline constexpr const char* kKeepAliveFrame = "10 10 10";
// How many of the frames the device received begin with the start given.
size_t countFrames(const sim::PtyDevice& device, const std::string& start);

class DeviceThreadsFixture : public testing::Test {
protected:
    DeviceThreadsFixture();
    ~DeviceThreadsFixture() override;

    void startDeviceThread();
    // Asks the thread to end as the exit does, and waits for it.
    void stopDeviceThread();
    void startWatcher();
    void stopWatcher();

    // A simulated device that announces itself every 100 ms; it lives as
    // long as the fixture, or until removed.
    sim::PtyDevice* startDevice(int deviceType);
    sim::PtyDevice* startDevice(sim::DeviceOptions options);
    // Unplugs the device: it goes, and the dialog reports the removal.
    void unplug(sim::PtyDevice* device);
    // Lists the port as the converter's; its COM number.
    DWORD listPort(const std::string& path);
    // A device plugged in: listed and announced to the device thread.
    void plugIn(const std::string& path);

    [[nodiscard]] std::string log() const { return application.logText(); }
    // Waits for the text in the log, after the anchor when one is given.
    [[nodiscard]] bool waitForLog(const std::string& text, const std::string& anchor = {},
                                  std::chrono::milliseconds timeout = TestDialog::kPatience) const;
    // Connects a device through an arrival and waits for the dialog to hear of it.
    sim::PtyDevice* connectDevice(int deviceType);
    sim::PtyDevice* connectDevice(sim::DeviceOptions options);

    testing_support::IsolatedEnvironment environment;
    testing_support::RuntimeFolder runtime;
    testing_support::TempFolder configuration;
    testing_support::TempFolder data;
    ScopedVariable configHome{"XDG_CONFIG_HOME", configuration.path()};
    ScopedVariable dataHome{"XDG_DATA_HOME", data.path()};
    AcceleratedClock clock;
    platform::ScopedClock useClock{clock};
    testing_support::TestApplication application;
    TestDialog dialog;
    std::vector<std::unique_ptr<sim::PtyDevice>> devices;
    std::unique_ptr<platform::WorkerThread> deviceThread;
    // The fixture's store starts without requests.
    ChangesWatcherControl watcherControl{dialog, 0};
    std::unique_ptr<platform::WorkerThread> watcherThread;

private:
    void keepNumberOf(const sim::PtyDevice& device);

    int m_previousLevel;
    // Held until the device thread has ended.
    std::vector<platform::UniqueFd> m_numbersOfLinesThatWent;
};

} // namespace device_testing
