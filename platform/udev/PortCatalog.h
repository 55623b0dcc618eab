#pragma once
// The serial ports of all sources in one list, each with its COM number, and
// their arrivals and removals behind one pollable descriptor. Safe to use
// from several threads.

#include "platform/fs/UniqueFd.h"
#include "platform/udev/PortNumbers.h"
#include "platform/udev/PortSource.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::udev {

class PortCatalog {
public:
    // Sources by precedence: a path an earlier source lists is not listed
    // again from a later one. Throws std::system_error when the system has no
    // descriptor to give.
    explicit PortCatalog(std::vector<std::unique_ptr<PortSource>> sources);

    // The ports of every source with their numbers. The error of the first
    // source that could not list, with the ports of the others.
    [[nodiscard]] DWORD listPorts(std::vector<PortInfo>& ports);
    // Every present device of every source, for the device list; errors as above.
    [[nodiscard]] DWORD listDevices(std::vector<PresentDevice>& devices);
    // The device path of a COM number; nothing for a number never given.
    [[nodiscard]] std::optional<std::string> pathOfNumber(DWORD number) const;

    // Readable while some source has changes waiting.
    [[nodiscard]] int changeDescriptor() const { return m_changes.get(); }
    // The changes of every source since the last call, their ports numbered; never blocks.
    [[nodiscard]] std::vector<PortChange> takeChanges();

private:
    // False when no number is left for the port.
    [[nodiscard]] bool giveNumber(PortInfo& port);

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<PortSource>> m_sources;
    PortNumbers m_numbers;
    UniqueFd m_changes;
};

} // namespace platform::udev
