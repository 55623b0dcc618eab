#pragma once
// The device's end of the line: a pseudo-terminal master whose slave the
// link opens as if it were a serial port.

#include "platform/fs/UniqueFd.h"

#include <optional>
#include <string>

namespace sim {

class PseudoTerminal {
public:
    // The slave starts in raw mode, and nobody holds it open.
    [[nodiscard]] static std::optional<PseudoTerminal> open(std::string& error);

    [[nodiscard]] int master() const { return m_master.get(); }
    [[nodiscard]] const std::string& slavePath() const { return m_slavePath; }
    // Whether some process holds the slave open.
    [[nodiscard]] bool slaveOpen() const;
    // Drops what the device sent and nobody read, as a real line loses what
    // it carried while the port was closed.
    void discardUnread() const;

private:
    PseudoTerminal(platform::UniqueFd master, std::string slavePath)
        : m_master(std::move(master)), m_slavePath(std::move(slavePath)) {}

    platform::UniqueFd m_master;
    std::string m_slavePath;
};

} // namespace sim
