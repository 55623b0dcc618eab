/*
 * Starts the simulated device, connects to it through the port scan and hands out requests on the
 * open port. start builds the object around the running device, whose terminal path fills a
 * one-port catalogue; ScanComPorts then gets the object both as its dialog and as the holder of
 * the connection state. A caller receives a connected object, or null with a reason, and
 * destruction closes the port.
 */
#include "bench/ConnectedDevice.h"

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/PortContext.h"
#include "Zorelo/device/PortScan.h"
#include "Zorelo/shell/SyncShell.h"
#include "platform/udev/FakePortSource.h"

namespace bench_support {

namespace {

// The converter's one port: the device's line, described as the scan looks for it.
platform::udev::PortCatalog catalogOf(const std::string& path) {
    auto source = std::make_unique<platform::udev::FakePortSource>();
    platform::udev::PortInfo port;
    port.path = path;
    port.description = "USB Serial Port";
    source->setPorts({port});
    std::vector<std::unique_ptr<platform::udev::PortSource>> sources;
    sources.push_back(std::move(source));
    return platform::udev::PortCatalog(std::move(sources));
}

} // namespace

// m_device must stay declared before m_catalog: members are initialised in that order, and the
// catalogue asks the device for its path.
ConnectedDevice::ConnectedDevice(std::unique_ptr<sim::PtyDevice> device)
    : m_device(std::move(device)), m_catalog(catalogOf(m_device->slavePath())) {}

std::unique_ptr<ConnectedDevice> ConnectedDevice::start(const sim::DeviceOptions& options,
                                                        std::string& error) {
    auto device = sim::PtyDevice::start(options, error);
    if (!device)
        return nullptr;
    std::unique_ptr<ConnectedDevice> connected(new ConnectedDevice(std::move(device)));
    const ScanTarget target{connected->m_config, connected->m_connection, connected->m_waitRecord,
                            connected->m_canRun, ConfiguredTimeoutSeconds()};
    if (!ScanComPorts(target, *connected)) {
        error = "the device did not connect";
        return nullptr;
    }
    return connected;
}

ConnectedDevice::~ConnectedDevice() {
    // The port closes here, before the members go, so the device is still there at that moment.
    if (!IsPortInvalid())
        (void)CloseComPort("bench", getWPort("bench"));
}

HANDLE ConnectedDevice::port() const {
    return getPort();
}

SendContext ConnectedDevice::Request(const char* logText, DWORD readTimeout, DWORD overallTimeout) const {
    const PortContext context{SerialPortFunctions(), m_config, &m_canRun, ConfiguredTimeoutSeconds()};
    return context.Request(logText, readTimeout, overallTimeout);
}

} // namespace bench_support
