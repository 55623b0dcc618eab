/*
 * Builds the datagram text in pieces: the event type becomes a priority number, the record becomes
 * the body, and formatSyslogDatagram puts the priority, local time, sender name and process id
 * before that body. Sending is left to the caller.
 */
#include "platform/eventlog/SyslogDatagram.h"

#include "platform/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <syslog.h>

namespace platform::eventlog {
namespace {

struct SeverityOfType {
    EventType type;
    int severity;
};

constexpr SeverityOfType kSeverities[] = {
    {EventType::error, LOG_ERR},
    {EventType::warning, LOG_WARNING},
    {EventType::information, LOG_INFO},
};

// Fixed English names: the log socket expects them whatever the locale.
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day is padded with a space to two places and the time with zeros, as in "Mar  5 09:07:02";
// tm_mon counts from 0, so it indexes the names directly.
std::string timestamp(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return formatString("%s %2d %02d:%02d:%02d", kMonthNames[static_cast<std::size_t>(local.tm_mon)],
                        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace

int syslogPriority(EventType type) {
    const auto found = std::find_if(std::begin(kSeverities), std::end(kSeverities),
                                    [type](const SeverityOfType& entry) { return entry.type == type; });
    // Facility and severity occupy separate bits: LOG_USER is 8 and LOG_INFO 6, so information
    // gives 14. A type missing from the table counts as an error, 11.
    return LOG_USER | (found != std::end(kSeverities) ? found->severity : LOG_ERR);
}

std::string describeEvent(const EventRecord& record) {
    std::string body = formatString("Event ID: 0x%.8x, category %u", record.eventId, record.category);
    if (record.user != nullptr)
        appendFormat(body, ", user %s (uid %u)", record.user->name.c_str(),
                     static_cast<unsigned>(record.user->uid));
    body += ':';
    for (const std::string& text : record.strings)
        body.append(" ").append(text);
    // Bytes follow one another as two hex digits each: 0A FF becomes 0aff.
    if (!record.rawData.empty()) {
        body += " Raw data: ";
        for (BYTE byte : record.rawData)
            appendFormat(body, "%02x", byte);
    }
    return body;
}

std::string formatSyslogDatagram(int priority, std::time_t time, const std::string& ident, pid_t pid,
                                 const std::string& body) {
    return formatString("<%d>%s %s[%d]: %s", priority, timestamp(time).c_str(), ident.c_str(),
                        static_cast<int>(pid), body.c_str());
}

} // namespace platform::eventlog
