#pragma once
// The text of one syslog datagram as the local log socket takes it
// (RFC 3164 without the host name, as the C library sends it).

#include "platform/eventlog/EventLog.h"

#include <ctime>
#include <string>

namespace platform::eventlog {

// Facility user with the severity of the event type.
[[nodiscard]] int syslogPriority(EventType type);
// The event's fields as one line of text: id, category, user, strings, data.
[[nodiscard]] std::string describeEvent(const EventRecord& record);
// "<priority>Mmm dd hh:mm:ss ident[pid]: body", the time in local time.
[[nodiscard]] std::string formatSyslogDatagram(int priority, std::time_t time, const std::string& ident,
                                               pid_t pid, const std::string& body);

} // namespace platform::eventlog
