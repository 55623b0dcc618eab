/*
 * Gives tests a real port catalog whose only source is a fake they can fill with ports or make
 * fail. Ports are built with describedPort and handed to source(); the code under test then gets
 * catalog().
 */
#pragma once
// A port catalog over one fake source that the test fills.

#include "platform/udev/FakePortSource.h"
#include "platform/udev/PortCatalog.h"

#include <memory>
#include <string>

namespace device_testing {

inline platform::udev::PortInfo describedPort(const std::string& path, const std::string& description) {
    platform::udev::PortInfo port;
    port.path = path;
    port.description = description;
    return port;
}

class FakePorts {
public:
    FakePorts() {
        auto fake = std::make_unique<platform::udev::FakePortSource>();
        // Taken before ownership moves into the catalog; it stays valid as long as m_catalog
        // lives.
        m_source = fake.get();
        std::vector<std::unique_ptr<platform::udev::PortSource>> sources;
        sources.push_back(std::move(fake));
        m_catalog = std::make_unique<platform::udev::PortCatalog>(std::move(sources));
    }

    platform::udev::FakePortSource& source() { return *m_source; }
    platform::udev::PortCatalog& catalog() { return *m_catalog; }

private:
    platform::udev::FakePortSource* m_source = nullptr;
    std::unique_ptr<platform::udev::PortCatalog> m_catalog;
};

} // namespace device_testing
