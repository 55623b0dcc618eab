/*
 * Sends events to the local log socket as datagrams. Registering a source takes the current socket
 * path and connects one datagram socket; each report formats the record, sends it without
 * blocking, and on a stale connection connects the same socket again and sends once more. The
 * socket path is shared state behind a lock, so a changed path reaches sources registered
 * afterwards, while existing ones keep theirs.
 */
#include "platform/eventlog/EventLog.h"

#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/eventlog/SyslogDatagram.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::eventlog {
namespace {

constexpr const char* kSystemLogSocket = "/dev/log";

std::mutex g_socketPathLock;
std::string g_socketPath = kSystemLogSocket;

// The log daemon was restarted: its socket is a new one at the same path.
bool isStaleConnection(int err) {
    return err == ECONNREFUSED || err == ENOTCONN || err == ECONNRESET;
}

} // namespace

std::string logSocketPath() {
    std::lock_guard hold(g_socketPathLock);
    return g_socketPath;
}

void setLogSocketPath(std::string path) {
    std::lock_guard hold(g_socketPathLock);
    g_socketPath = path.empty() ? kSystemLogSocket : std::move(path);
}

std::optional<EventSource> EventSource::registerSource(std::string name) {
    UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!socket) {
        setLastErrorFromErrno();
        return std::nullopt;
    }
    EventSource source(std::move(name), logSocketPath(), std::move(socket));
    if (!source.connectSocket())
        return std::nullopt;
    return source;
}

bool EventSource::connectSocket() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero byte: where sun_path holds 108 bytes, 107
    // characters fit and 108 are refused.
    if (m_socketPath.size() >= sizeof(address.sun_path)) {
        setLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::memcpy(address.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
    if (::connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        setLastErrorFromErrno();
        return false;
    }
    return true;
}

bool EventSource::send(const std::string& datagram) {
    // Never wait for a busy log daemon: the reporter holds its lock meanwhile.
    return ::send(m_socket.get(), datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
           static_cast<ssize_t>(datagram.size());
}

bool EventSource::report(const EventRecord& record) {
    const std::string datagram = formatSyslogDatagram(syslogPriority(record.type), clock().now(), m_name,
                                                      ::getpid(), describeEvent(record));
    if (send(datagram))
        return true;
    // errno still holds the failed send's reason here. Other failures, such as EAGAIN from a full
    // queue, drop the event at once; a restarted daemon gets one new connect and one retry.
    if (!isStaleConnection(errno) || !connectSocket())
        return false;
    return send(datagram);
}

} // namespace platform::eventlog
