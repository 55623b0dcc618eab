#pragma once
// A stand-in for the system's log daemon: a datagram socket bound in a
// private folder, installed as the event log's socket for its lifetime.

#include "platform/fs/UniqueFd.h"
#include "tests/support/TempFolder.h"

#include <optional>
#include <string>

namespace testing_support {

class LogSocketReceiver {
public:
    LogSocketReceiver();
    ~LogSocketReceiver();
    LogSocketReceiver(const LogSocketReceiver&) = delete;
    LogSocketReceiver& operator=(const LogSocketReceiver&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }
    // The next datagram, or nothing when none came within a second.
    [[nodiscard]] std::optional<std::string> receive();
    // True when no datagram is waiting (one that is, is taken).
    [[nodiscard]] bool isEmpty();
    // Closes and binds a new socket at the same path, as a restarted daemon does.
    void restart();
    // Closes the socket and removes it, as a daemon that ended does.
    void stop();

private:
    void bindSocket();

    TempFolder m_folder;
    std::string m_path;
    platform::UniqueFd m_socket;
};

} // namespace testing_support
