#pragma once
// A descriptor that polls readable while a source has changes waiting.

#include "platform/fs/UniqueFd.h"

namespace platform::udev {

class ChangeSignal {
public:
    // Throws std::system_error when the system has no descriptor to give.
    ChangeSignal();

    void raise();
    void clear();
    [[nodiscard]] int descriptor() const { return m_fd.get(); }

private:
    UniqueFd m_fd;
};

} // namespace platform::udev
