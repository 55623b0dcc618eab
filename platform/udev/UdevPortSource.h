#pragma once
// The system's USB serial ports through libudev: tty devices with a USB
// device behind them, and a udev monitor of their arrivals and removals.

#include "platform/udev/PortSource.h"
#include "platform/udev/UdevHandles.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform::udev {

class UdevPortSource : public PortSource {
public:
    // Nothing, with the Win32 error, when libudev cannot be had. When only the
    // monitor cannot be made the source still lists ports and reports no changes.
    [[nodiscard]] static std::unique_ptr<UdevPortSource> open(DWORD& error);
    explicit UdevPortSource(UdevContext udev);

    [[nodiscard]] DWORD listPorts(std::vector<PortInfo>& ports) override;
    [[nodiscard]] DWORD listDevices(std::vector<PresentDevice>& devices) override;
    [[nodiscard]] int changeDescriptor() const override;
    [[nodiscard]] std::vector<PortChange> takeChanges() override;

    // Why there is no monitor; ERROR_SUCCESS when there is one.
    [[nodiscard]] DWORD monitorError() const { return m_monitorError; }

private:
    void openMonitor();
    // Calls visit for every device of the subsystem (every device when null).
    [[nodiscard]] DWORD enumerate(const char* subsystem, const std::function<void(udev_device*)>& visit);
    void takeChange(udev_device* device, std::vector<PortChange>& changes);

    UdevContext m_udev;
    UdevMonitor m_monitor;
    DWORD m_monitorError = 0;
    // The ports seen, by path: a removed device can no longer tell what it was.
    std::map<std::string, PortInfo> m_known;
};

} // namespace platform::udev
