#include "platform/udev/ChangeSignal.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <system_error>

namespace platform::udev {

ChangeSignal::ChangeSignal() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!m_fd)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

void ChangeSignal::raise() {
    const std::uint64_t one = 1;
    // Only a counter at its limit refuses, and that one polls readable already.
    [[maybe_unused]] const ssize_t written = ::write(m_fd.get(), &one, sizeof one);
}

void ChangeSignal::clear() {
    std::uint64_t count = 0;
    // Nothing to read means nothing was raised.
    [[maybe_unused]] const ssize_t read = ::read(m_fd.get(), &count, sizeof count);
}

} // namespace platform::udev
