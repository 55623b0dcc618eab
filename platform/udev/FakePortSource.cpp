/*
 * Keeps a port list and a queue of changes that callers fill by hand. One lock guards the list,
 * the queue, the listing error and the signal's state, so the descriptor polls readable when
 * changes are queued.
 */
#include "platform/udev/FakePortSource.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <utility>

namespace platform::udev {

void FakePortSource::setPorts(std::vector<PortInfo> ports) {
    const std::lock_guard hold(m_lock);
    m_ports = std::move(ports);
}

void FakePortSource::arrive(PortInfo port) {
    const std::lock_guard hold(m_lock);
    // Copied here because the change below takes the port by move.
    m_ports.push_back(port);
    m_changes.push_back({DBT_DEVICEARRIVAL, std::move(port)});
    m_signal.raise();
}

void FakePortSource::remove(const std::string& path) {
    const std::lock_guard hold(m_lock);
    const auto found =
        std::find_if(m_ports.begin(), m_ports.end(), [&](const PortInfo& port) { return port.path == path; });
    if (found == m_ports.end())
        return;
    // The change copies the port before the erase invalidates the iterator.
    m_changes.push_back({DBT_DEVICEREMOVECOMPLETE, *found});
    m_ports.erase(found);
    m_signal.raise();
}

void FakePortSource::setListingError(DWORD error) {
    const std::lock_guard hold(m_lock);
    m_listingError = error;
}

DWORD FakePortSource::listPorts(std::vector<PortInfo>& ports) {
    const std::lock_guard hold(m_lock);
    if (m_listingError != ERROR_SUCCESS)
        return m_listingError;
    ports.insert(ports.end(), m_ports.begin(), m_ports.end());
    return ERROR_SUCCESS;
}

std::vector<PortChange> FakePortSource::takeChanges() {
    const std::lock_guard hold(m_lock);
    // Clearing and emptying happen under one lock, so an arrival cannot slip in between and lose
    // its signal.
    m_signal.clear();
    return std::exchange(m_changes, {});
}

} // namespace platform::udev
