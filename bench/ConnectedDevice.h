#pragma once
// The simulated device on a pseudo-terminal, found and connected the way
// BackgroundThread connects a device: the port scan hears its announcement
// and the connection sequence wakes it, sends START COMMUNICATION and reads
// its details and settings. The port stays open as the device thread's port.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/DeviceConnection.h"
#include "Zorelo/device/IoWaitRecord.h"
#include "Zorelo/device/RunFlag.h"
#include "platform/udev/PortCatalog.h"
#include "sim/device/PtyDevice.h"

#include <memory>
#include <string>

namespace bench_support {

class ConnectedDevice final : public DeviceThreadsDialog {
public:
    // The device started with the options and connected, or null and the reason.
    [[nodiscard]] static std::unique_ptr<ConnectedDevice> start(const sim::DeviceOptions& options,
                                                                std::string& error);
    ~ConnectedDevice() override;
    ConnectedDevice(const ConnectedDevice&) = delete;
    ConnectedDevice& operator=(const ConnectedDevice&) = delete;

    [[nodiscard]] HANDLE port() const;
    // A request on the port with the time-outs given, as the device thread makes one.
    [[nodiscard]] SendContext Request(const char* logText, DWORD readTimeout, DWORD overallTimeout) const;

    // What the connection sequence asks of the main dialog; nothing is shown or kept.
    DevDetails& DeviceDetailsRecord() override { return m_details; }
    TorvaIISettings& DeviceSettingsRecord() override { return m_settings; }
    platform::udev::PortCatalog& PortCatalog() override { return m_catalog; }
    BOOL ReadRegUserDetails(TorvaIISettings&) override { return FALSE; }
    BOOL WriteRegUserDetails(const TorvaIISettings&) override { return FALSE; }
    void ShowMessageBox(const std::string&) override {}
    [[nodiscard]] DWORD BackgroundThreadId() const override { return 0; }
    void SetThreadEndEvent() override {}
    void OnMenuExit() override {}
    void SetServiceStopEvent() override {}

private:
    explicit ConnectedDevice(std::unique_ptr<sim::PtyDevice> device);

    std::unique_ptr<sim::PtyDevice> m_device;
    platform::udev::PortCatalog m_catalog;
    PortConfig m_config;
    DeviceConnection m_connection;
    IoWaitRecord m_waitRecord;
    RunFlag m_canRun{TRUE};
    DevDetails m_details;
    TorvaIISettings m_settings;
};

} // namespace bench_support
