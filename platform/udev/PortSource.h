#pragma once
// Where serial ports come from: the system's USB serial ports, the ports the
// environment names, or a test's own list. Every source lists the ports
// present and reports arrivals and removals through a pollable descriptor.

#include "platform/udev/SerialPortInfo.h"

#include <vector>

namespace platform::udev {

class PortSource {
public:
    virtual ~PortSource() = default;

    // The ports present, in the source's own order; a Win32 error when they cannot be listed.
    [[nodiscard]] virtual DWORD listPorts(std::vector<PortInfo>& ports) = 0;
    // Every present device that has a description; by default the ports, as class "Ports".
    [[nodiscard]] virtual DWORD listDevices(std::vector<PresentDevice>& devices);
    // Readable while changes wait to be taken; -1 for a source that never reports any.
    [[nodiscard]] virtual int changeDescriptor() const = 0;
    // The arrivals and removals since the last call, in order; never blocks.
    [[nodiscard]] virtual std::vector<PortChange> takeChanges() = 0;
};

} // namespace platform::udev
