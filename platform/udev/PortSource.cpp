/*
 * Builds the default device list from the ports, keeping those listed even when an error is
 * returned.
 */
#include "platform/udev/PortSource.h"

namespace platform::udev {

DWORD PortSource::listDevices(std::vector<PresentDevice>& devices) {
    std::vector<PortInfo> ports;
    const DWORD error = listPorts(ports);
    for (const PortInfo& port : ports)
        devices.push_back({"Ports", port.description});
    return error;
}

} // namespace platform::udev
