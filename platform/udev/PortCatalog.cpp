/*
 * Merges the ports of several sources and numbers them through one shared table, so listings and
 * changes agree on a port's number. An epoll descriptor gathers the sources' descriptors, and
 * taking the changes drains each source in turn. One lock covers both the sources and the numbers.
 */
#include "platform/udev/PortCatalog.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <cerrno>
#include <sys/epoll.h>
#include <system_error>

namespace platform::udev {
namespace {

// The watch is level-triggered: the epoll descriptor stays readable until the source's own
// descriptor has been drained.
void watch(int epoll, int descriptor) {
    epoll_event interest{};
    interest.events = EPOLLIN;
    interest.data.fd = descriptor;
    if (epoll_ctl(epoll, EPOLL_CTL_ADD, descriptor, &interest) != 0)
        throw std::system_error(errno, std::generic_category(), "epoll_ctl");
}

bool listedAlready(const std::vector<PortInfo>& ports, const std::string& path) {
    return std::any_of(ports.begin(), ports.end(), [&](const PortInfo& port) { return port.path == path; });
}

} // namespace

PortCatalog::PortCatalog(std::vector<std::unique_ptr<PortSource>> sources)
    : m_sources(std::move(sources)), m_changes(epoll_create1(EPOLL_CLOEXEC)) {
    if (!m_changes)
        throw std::system_error(errno, std::generic_category(), "epoll_create1");
    for (const auto& source : m_sources) {
        // A source that reports no changes gives -1, which epoll_ctl would refuse with an error.
        if (const int descriptor = source->changeDescriptor(); descriptor >= 0)
            watch(m_changes.get(), descriptor);
    }
}

// Numbers go by identity, with the path standing in for an empty one, and each call also points
// the number at the port's current path.
bool PortCatalog::giveNumber(PortInfo& port) {
    if (port.identity.empty())
        port.identity = port.path;
    port.number = m_numbers.numberFor(port.identity, port.path);
    return port.number != 0;
}

DWORD PortCatalog::listPorts(std::vector<PortInfo>& ports) {
    const std::lock_guard hold(m_lock);
    DWORD firstError = ERROR_SUCCESS;
    for (const auto& source : m_sources) {
        std::vector<PortInfo> listed;
        // Only the first error is kept, and the loop goes on, so a failing source does not hide
        // the others.
        if (const DWORD error = source->listPorts(listed);
            error != ERROR_SUCCESS && firstError == ERROR_SUCCESS)
            firstError = error;
        for (PortInfo& port : listed) {
            // The path is checked first, so a duplicate neither uses up a number nor redirects
            // one. Ports already in the caller's vector count as listed too.
            if (!listedAlready(ports, port.path) && giveNumber(port))
                ports.push_back(std::move(port));
        }
    }
    return firstError;
}

DWORD PortCatalog::listDevices(std::vector<PresentDevice>& devices) {
    const std::lock_guard hold(m_lock);
    DWORD firstError = ERROR_SUCCESS;
    for (const auto& source : m_sources) {
        if (const DWORD error = source->listDevices(devices);
            error != ERROR_SUCCESS && firstError == ERROR_SUCCESS)
            firstError = error;
    }
    return firstError;
}

std::optional<std::string> PortCatalog::pathOfNumber(DWORD number) const {
    const std::lock_guard hold(m_lock);
    return m_numbers.pathOf(number);
}

std::vector<PortChange> PortCatalog::takeChanges() {
    const std::lock_guard hold(m_lock);
    std::vector<PortChange> changes;
    for (const auto& source : m_sources) {
        for (PortChange& change : source->takeChanges()) {
            // A change whose port gets no number is dropped, as it is in listings.
            if (giveNumber(change.port))
                changes.push_back(std::move(change));
        }
    }
    return changes;
}

} // namespace platform::udev
