#pragma once
// The system's event log in place of the Windows Application log: each event
// is one syslog datagram sent to the local log socket (/dev/log), under the
// event source's name, with facility user. A missing log socket only means
// that events go nowhere; callers carry on.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"

#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::eventlog {

// The Windows event types that the suite writes.
enum class EventType : WORD {
    error = 1,
    warning = 2,
    information = 4,
};

// Who an event is about, as the account identifier is on Windows.
struct EventUser {
    uid_t uid = 0;
    std::string name;
};

struct EventRecord {
    EventType type = EventType::error;
    WORD category = 0;
    DWORD eventId = 0;
    const EventUser* user = nullptr; // none: the event carries no user
    std::vector<std::string> strings;
    std::span<const BYTE> rawData;
};

// The log socket every new source sends to: /dev/log unless a test set another.
[[nodiscard]] std::string logSocketPath();
// An empty path restores /dev/log.
void setLogSocketPath(std::string path);

// A registered event source; deregistered when destroyed.
class EventSource {
public:
    // Nothing when the log socket cannot be reached; the last error says why.
    [[nodiscard]] static std::optional<EventSource> registerSource(std::string name);

    // False when the event could not be handed to the log.
    [[nodiscard]] bool report(const EventRecord& record);

    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    EventSource(std::string name, std::string socketPath, UniqueFd socket)
        : m_name(std::move(name)), m_socketPath(std::move(socketPath)), m_socket(std::move(socket)) {}
    [[nodiscard]] bool connectSocket();
    [[nodiscard]] bool send(const std::string& datagram);

    std::string m_name;
    std::string m_socketPath;
    UniqueFd m_socket;
};

} // namespace platform::eventlog
