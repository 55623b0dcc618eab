#include "Varlok/CEventLog.h"

#include "Varlok/CUtilities.h"

#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <cerrno>
#include <ctime>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace eventlog = platform::eventlog;

namespace {

constexpr DWORD kErrorLogFileFull = 1502;
constexpr WORD kDefaultCategory = 2;
constexpr DWORD kNoEventId = 0xFFFFFFFF;
constexpr int kReportThreshold = 4;
constexpr int kNeverReport = 255;
constexpr int kMaxEchoedKind = 4;

// One lock for every object of the library, as the reports share one log.
std::mutex g_eventLogLock;

struct EventKind {
    int typeNumber;
    eventlog::EventType type;
    const char* withCode;
    const char* withoutCode;
};

// Indexed by type number - 1.
constexpr EventKind kKinds[] = {
    {1, eventlog::EventType::error, "%s error: %u:", "%s error:"},
    {2, eventlog::EventType::warning, "%s warning: %u:", "%s warning:"},
    {3, eventlog::EventType::information, "%s information: %u:", "%s information:"},
    {4, eventlog::EventType::information, "%s debug information: %u:", "%s debug information:"},
};

int typeNumberOf(CEventLog::eType kind) {
    return kind >= CEventLog::eError && kind <= CEventLog::eDebugInformation ? static_cast<int>(kind) + 1 : 1;
}

const EventKind& kindOfTypeNumber(int typeNumber) {
    return typeNumber >= 1 && typeNumber <= 4 ? kKinds[typeNumber - 1] : kKinds[0];
}

std::string firstInsertion(const EventKind& kind, const char* sourceName, DWORD errorCode) {
    return errorCode != 0 ? platform::formatString(kind.withCode, sourceName, errorCode)
                          : platform::formatString(kind.withoutCode, sourceName);
}

std::string secondInsertion(const char* message, DWORD errorCode) {
    if (errorCode == 0)
        return message ? message : "";
    const std::string code = platform::formatString("Error code: %d", static_cast<int>(errorCode));
    if (message == nullptr)
        return code;
    return *message ? platform::formatString("%s: %s", message, code.c_str()) : std::string();
}

// A log daemon that cannot keep up is what a full event log was.
DWORD reportError(int err) {
    return err == EAGAIN || err == ENOBUFS ? kErrorLogFileFull : platform::errorFromErrno(err);
}

std::string localTimeText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local));
}

// The account of the user the program runs as; nothing when it has none.
std::optional<eventlog::EventUser> currentUser() {
    const uid_t uid = ::getuid();
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        return std::nullopt;
    return eventlog::EventUser{uid, found->pw_name};
}

} // namespace

CEventLog::CEventLog(const char* sourceName, CUtilities* echoLog)
    : m_strSourceName(sourceName ? sourceName : ""), m_pEchoLog(echoLog) {
    (void)GetModule();
    Register();
}

bool CEventLog::GetModule() {
    if (m_modules.category || m_modules.event)
        return false;
    std::optional<EventMessageModules> loaded = LoadEventMessageModules(m_strSourceName);
    if (!loaded)
        return false;
    m_modules = std::move(*loaded);
    return m_modules.event.has_value();
}

std::string CEventLog::DumpRecordInfo(WORD /*category*/, DWORD eventId, const std::string& /*firstInsertion*/,
                                      const char* message) const {
    return RenderEventRecord(m_modules, eventId, message);
}

void CEventLog::Register() {
    if (m_source)
        return;
    m_source = eventlog::EventSource::registerSource(m_strSourceName);
    m_user = currentUser();
}

bool CEventLog::LogEvent(eType kind, const char* text) {
    return LogEvent(kind, text, kDefaultCategory, kNoEventId, nullptr, 0);
}

bool CEventLog::LogEvent(eType kind, const char* text, WORD category, DWORD eventId, const void* rawData,
                         DWORD rawDataSize) {
    std::string echoText;
    const bool written = AddToMessageLogE(echoText, m_strSourceName.c_str(), 0, text, typeNumberOf(kind),
                                          category, eventId, kReportThreshold, rawDataSize, rawData);
    if (kind <= kMaxEchoedKind && m_pEchoLog != nullptr)
        m_pEchoLog->WriteToLog(platform::formatString("event id %u %s", eventId, text ? text : "none"), true);
    return written;
}

bool CEventLog::AddToMessageLogE(std::string& echoText, const char* sourceName, DWORD errorCode,
                                 const char* message, int typeNumber, WORD category, DWORD eventId,
                                 int threshold, DWORD rawDataSize, const void* rawData) {
    if (!m_user || !m_source)
        return false;
    const EventKind& kind = kindOfTypeNumber(typeNumber);
    eventlog::EventRecord record;
    record.type = kind.type;
    record.category = category;
    record.eventId = eventId;
    record.user = &*m_user;
    const std::string first = firstInsertion(kind, sourceName, errorCode);
    record.strings = {first, secondInsertion(message, errorCode)};
    if (rawData != nullptr)
        record.rawData = std::span(static_cast<const BYTE*>(rawData), rawDataSize);

    std::lock_guard hold(g_eventLogLock);
    bool written = true;
    if (threshold != kNeverReport && typeNumber <= threshold && !m_source->report(record)) {
        written = false;
        const DWORD code = reportError(errno);
        echoText += code == kErrorLogFileFull
                        ? std::string("\r\n*** ReportEvent: Event log is full\r\n")
                        : platform::formatString("\r\n*** Unexpected fail on ReportEvent, code: %d",
                                                 static_cast<int>(code));
    }
    platform::appendFormat(echoText, "Time: %s\r\nEvent ID: 0x%.8x\r\n",
                           localTimeText(platform::clock().now()).c_str(), eventId);
    echoText += DumpRecordInfo(category, eventId, first, message);
    if (rawData != nullptr) {
        std::string dump;
        CUtilities::HexDump("Raw data", rawData, static_cast<int>(rawDataSize), dump, 4, 16, true);
        echoText += dump;
    }
    return written;
}
