#pragma once
// A port source that a test fills: the ports it lists, the arrivals and
// removals it reports, and a listing failure. Safe to use from several threads.

#include "platform/udev/ChangeSignal.h"
#include "platform/udev/PortSource.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::udev {

class FakePortSource : public PortSource {
public:
    // Ports present from the start, reported as no arrival.
    void setPorts(std::vector<PortInfo> ports);
    // Lists the port from now on and reports its arrival.
    void arrive(PortInfo port);
    // Lists the port no more and reports its removal; nothing for a path not listed.
    void remove(const std::string& path);
    // Listings fail with this error (ERROR_SUCCESS: they work again) and list nothing.
    void setListingError(DWORD error);

    [[nodiscard]] DWORD listPorts(std::vector<PortInfo>& ports) override;
    [[nodiscard]] int changeDescriptor() const override { return m_signal.descriptor(); }
    [[nodiscard]] std::vector<PortChange> takeChanges() override;

private:
    std::mutex m_lock;
    std::vector<PortInfo> m_ports;
    std::vector<PortChange> m_changes;
    DWORD m_listingError = 0;
    ChangeSignal m_signal;
};

} // namespace platform::udev
