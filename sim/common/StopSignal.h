#pragma once
// A one-way signal between threads that poll can wait on: once raised,
// its descriptor stays readable.

#include "platform/fs/UniqueFd.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sim {

class StopSignal {
public:
    StopSignal() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    [[nodiscard]] bool valid() const { return static_cast<bool>(m_fd); }
    [[nodiscard]] int fd() const { return m_fd.get(); }

    void raise() const {
        const std::uint64_t one = 1;
        // Adding 1 fails only when the counter would overflow, which raising cannot reach.
        [[maybe_unused]] const ssize_t written = ::write(m_fd.get(), &one, sizeof one);
    }

private:
    platform::UniqueFd m_fd;
};

} // namespace sim
