#pragma once
// The ports named in the environment variable CORVANTIS_PORTS, as
// "path=description" entries separated by ';' (e.g. "/dev/pts/7=USB Serial Port"):
// how the demo and the end-to-end tests present a simulated device on a
// pseudo-terminal as a USB serial port. They are listed as present and
// reported as arrived at start.

#include "platform/udev/ChangeSignal.h"
#include "platform/udev/PortSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::udev {

inline constexpr const char* kPortsVariable = "CORVANTIS_PORTS";

struct EnvironmentPorts {
    std::vector<PortInfo> ports;
    // One text for each entry refused, naming the entry and what is wrong with it.
    std::vector<std::string> refusals;
};

// Empty entries are skipped; a malformed entry is refused and the others are kept.
[[nodiscard]] EnvironmentPorts parseEnvironmentPorts(std::string_view text);

class EnvironmentPortSource : public PortSource {
public:
    explicit EnvironmentPortSource(std::vector<PortInfo> ports);

    [[nodiscard]] DWORD listPorts(std::vector<PortInfo>& ports) override;
    [[nodiscard]] int changeDescriptor() const override { return m_signal.descriptor(); }
    [[nodiscard]] std::vector<PortChange> takeChanges() override;

private:
    std::vector<PortInfo> m_ports;
    ChangeSignal m_signal;
    bool m_arrivalsTaken = false;
};

} // namespace platform::udev
