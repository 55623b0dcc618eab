/*
 * Lists ports by enumerating udev devices and learns of changes from a udev monitor. Both paths
 * record the ports they find by device node, and a removal is reported from that record. Opening
 * fails only without a udev context; a monitor that cannot be set up leaves its error behind and a
 * source that lists but reports no changes.
 */
#include "platform/udev/UdevPortSource.h"

#include "platform/errors/Win32Errors.h"
#include "platform/udev/UdevPortFacts.h"

#include <cerrno>
#include <cstring>

namespace platform::udev {
namespace {

constexpr const char* kTtySubsystem = "tty";
// Events after udev has made the node and applied its rules, not the kernel's raw ones.
constexpr const char* kUdevEvents = "udev";

// Callers set errno to 0 before the libudev call, so a failure that leaves it unset becomes
// ENOMEM, not success.
DWORD errnoError() {
    return errorFromErrno(errno ? errno : ENOMEM);
}

} // namespace

std::unique_ptr<UdevPortSource> UdevPortSource::open(DWORD& error) {
    errno = 0;
    UdevContext udev{udev_new()};
    if (!udev) {
        error = errnoError();
        return nullptr;
    }
    error = ERROR_SUCCESS;
    auto source = std::make_unique<UdevPortSource>(std::move(udev));
    // Learn the ports already present, so that their removal can be reported.
    std::vector<PortInfo> present;
    // The constructor has already started the monitor, so a port plugged in around this listing
    // still brings an event. A failed listing does not fail the opening.
    [[maybe_unused]] const DWORD ignored = source->listPorts(present);
    return source;
}

UdevPortSource::UdevPortSource(UdevContext udev) : m_udev(std::move(udev)) {
    openMonitor();
}

// The monitor is stored only after every step has succeeded, so a null m_monitor stands for any
// failure and m_monitorError says which.
void UdevPortSource::openMonitor() {
    errno = 0;
    UdevMonitor monitor{udev_monitor_new_from_netlink(m_udev.get(), kUdevEvents)};
    if (!monitor) {
        m_monitorError = errnoError();
        return;
    }
    if (const int failed =
            udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kTtySubsystem, nullptr);
        failed < 0) {
        // These libudev calls return a negative errno value, so the sign is turned before the
        // conversion.
        m_monitorError = errorFromErrno(-failed);
        return;
    }
    if (const int failed = udev_monitor_enable_receiving(monitor.get()); failed < 0) {
        m_monitorError = errorFromErrno(-failed);
        return;
    }
    m_monitor = std::move(monitor);
}

// Calls visit for each device found, or returns an error before the first visit. A null subsystem
// sets no filter. The device is released after its visit, so visit must not keep the pointer.
DWORD UdevPortSource::enumerate(const char* subsystem, const std::function<void(udev_device*)>& visit) {
    errno = 0;
    UdevEnumerate enumeration{udev_enumerate_new(m_udev.get())};
    if (!enumeration)
        return errnoError();
    if (subsystem) {
        if (const int failed = udev_enumerate_add_match_subsystem(enumeration.get(), subsystem); failed < 0)
            return errorFromErrno(-failed);
    }
    if (const int failed = udev_enumerate_scan_devices(enumeration.get()); failed < 0)
        return errorFromErrno(-failed);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
        // A device that went between the scan and now is simply not listed.
        if (UdevDevice device{udev_device_new_from_syspath(m_udev.get(), udev_list_entry_get_name(entry))})
            visit(device.get());
    }
    return ERROR_SUCCESS;
}

DWORD UdevPortSource::listPorts(std::vector<PortInfo>& ports) {
    return enumerate(kTtySubsystem, [&](udev_device* tty) {
        if (auto port = usbPortOf(tty)) {
            // Recorded before the move below empties the port.
            m_known[port->path] = *port;
            ports.push_back(std::move(*port));
        }
    });
}

DWORD UdevPortSource::listDevices(std::vector<PresentDevice>& devices) {
    return enumerate(nullptr, [&](udev_device* device) {
        if (auto present = presentDeviceOf(device))
            devices.push_back(std::move(*present));
    });
}

int UdevPortSource::changeDescriptor() const {
    // Without a monitor the -1 tells the catalog not to watch this source.
    return m_monitor ? udev_monitor_get_fd(m_monitor.get()) : -1;
}

std::vector<PortChange> UdevPortSource::takeChanges() {
    std::vector<PortChange> changes;
    if (!m_monitor)
        return changes;
    // The monitor's socket does not block: no device means nothing is waiting.
    while (UdevDevice device{udev_monitor_receive_device(m_monitor.get())})
        takeChange(device.get(), changes);
    return changes;
}

// An arrival reads its facts from the device, but a removal uses the stored ones and needs only
// the node. Extracting the record also means a second removal of the same node reports nothing.
void UdevPortSource::takeChange(udev_device* device, std::vector<PortChange>& changes) {
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    if (!action || !node)
        return;
    if (std::strcmp(action, "add") == 0) {
        if (auto port = usbPortOf(device)) {
            m_known[port->path] = *port;
            changes.push_back({DBT_DEVICEARRIVAL, std::move(*port)});
        }
    } else if (std::strcmp(action, "remove") == 0) {
        // Only ports this source reported; a tty without USB device never was one.
        if (auto known = m_known.extract(node))
            changes.push_back({DBT_DEVICEREMOVECOMPLETE, std::move(known.mapped())});
    }
}

} // namespace platform::udev
