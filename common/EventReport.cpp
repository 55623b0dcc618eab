/*
 * Writes an event to the event log and returns a text describing it. Both public functions pack
 * their arguments into a ReportRequest for report(), which composes the header and message, takes
 * g_CcsEvLog, registers the source if needed, writes the record when its level allows, and builds
 * the returned text. The ReportVariant decides whether the account is looked up, whether the event
 * is echoed into the log, and whether a lock that cannot be taken is an error. The registered
 * source and the account are kept for later reports.
 */
#include "common/EventReport.h"

#include "Varlok/CUtilities.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/eventlog/EventLog.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

using platform::eventlog::EventRecord;
using platform::eventlog::EventSource;
using platform::eventlog::EventType;
using platform::eventlog::EventUser;

// Serialises every event report of the process; taken before the log lock, never after it.
std::recursive_mutex g_CcsEvLog;

namespace {

constexpr int kEventLevel = TRACE_ERROR;
// The event level under which nothing is ever written to the event log.
constexpr int kNeverWriteEvent = 255;
// These limits count bytes, not characters; cutTo applies them.
constexpr std::size_t kMaxHeaderLength = 4095;
constexpr std::size_t kMaxMessageLength = 1023;
constexpr std::size_t kMaxUserNameLength = 255;
constexpr const char* kReportTimeFormat = "%d/%m/%Y %H:%M:%S";

// Both bounds belong to the range. headerWithCode takes the source and the error code,
// headerWithoutCode the source alone, so the placeholders must stay in that order.
struct LevelFormat {
    int lowest;
    int highest;
    EventType type;
    const char* headerWithCode;
    const char* headerWithoutCode;
};

constexpr LevelFormat kLevelFormats[] = {
    {TRACE_ERROR, TRACE_ERROR, EventType::error, "%s error: %u:", "%s error:"},
    {TRACE_WARNING, TRACE_WARNING, EventType::warning, "%s warning: %u:", "%s warning:"},
    {TRACE_INFO, TRACE_INFO, EventType::information, "%s information: %u:", "%s information:"},
    {TRACE_DEBUG1, TRACE_DEBUG4, EventType::information,
     "%s debug information: %u:", "%s debug information:"},
};
// Used for a level outside every range above; its own two bounds are not read.
constexpr LevelFormat kOtherLevelFormat = {0, 0, EventType::error, "%s error: %u:\n", "%s error:\n"};

// The two variants differ in the account they attach, their echo and their texts.
struct ReportVariant {
    bool withSid;
    const char* dumpTag;
};
constexpr ReportVariant kNoSid = {false, "atmls"};
constexpr ReportVariant kWithSid = {true, "atmlE"};

// Holds the caller's pointers and copies nothing, so it is good only for the length of the call.
// The order of the fields matters, because the public functions fill them by position.
struct ReportRequest {
    const char* caller;
    const char* source;
    DWORD errorCode;
    const char* message;
    int level;
    WORD category;
    DWORD eventId;
    int eventLevel;
    DWORD rawSize;
    const void* rawData;

    [[nodiscard]] bool hasRawData() const { return rawSize != 0 && rawData != nullptr; }
    // True when just one of the two is given: a size with a null pointer, or a pointer with size
    // 0. Neither of them is simply no raw data.
    [[nodiscard]] bool hasBadRawData() const { return (rawSize != 0) != (rawData != nullptr); }
};

// Kept for the whole run: the source is deregistered when the program ends.
struct ReportingState {
    // The first report's source name is the one registered; later reports go out under it whatever
    // name they pass.
    std::optional<EventSource> source;
    std::optional<EventUser> account;
    // Kept apart from the account, so the lookup runs once whatever it finds.
    bool accountLookedUp = false;
};

ReportingState& reportingState() {
    // Built on the first call. The language guards only that construction; later reads and changes
    // rely on the event-log lock.
    static ReportingState state;
    return state;
}

// The event-log lock of one report; a lock that cannot be taken is not held.
class EventLogLock {
public:
    EventLogLock() {
        try {
            g_CcsEvLog.lock();
            m_held = true;
        } catch (const std::system_error&) {
            // Remembering the failure keeps the destructor from unlocking a mutex this thread does
            // not own, which is undefined behaviour.
            m_held = false;
        }
    }
    ~EventLogLock() {
        if (m_held)
            g_CcsEvLog.unlock();
    }
    EventLogLock(const EventLogLock&) = delete;
    EventLogLock& operator=(const EventLogLock&) = delete;
    [[nodiscard]] bool held() const { return m_held; }

private:
    bool m_held = false;
};

const char* textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Cut to a buffer's length, never inside a UTF-8 character.
std::string cutTo(std::string text, std::size_t maxLength) {
    if (text.size() <= maxLength)
        return text;
    std::size_t end = maxLength;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to that character's
    // first byte. With a limit of 1023 and a two-byte character at 1022 and 1023, the cut falls at
    // 1022 and drops both bytes. Reading text[end] is in range because the text is longer than the
    // limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

const LevelFormat& levelFormat(int level) {
    const auto found =
        std::find_if(std::begin(kLevelFormats), std::end(kLevelFormats),
                     [level](const LevelFormat& f) { return level >= f.lowest && level <= f.highest; });
    return found != std::end(kLevelFormats) ? *found : kOtherLevelFormat;
}

std::string composeHeader(const LevelFormat& format, const ReportRequest& request) {
    // An error code of 0 means there is none, and the header then leaves the number out.
    const std::string header =
        request.errorCode != 0
            ? platform::formatString(format.headerWithCode, request.source, request.errorCode)
            : platform::formatString(format.headerWithoutCode, request.source);
    return cutTo(header, kMaxHeaderLength);
}

// Nothing when there is neither an error code nor a message.
std::optional<std::string> composeMessageText(const ReportRequest& request) {
    // Without an error code only the message counts: null gives nothing at all, while an empty
    // message gives an empty text.
    if (request.errorCode == 0) {
        if (request.message == nullptr)
            return std::nullopt;
        return cutTo(request.message, kMaxMessageLength);
    }
    std::string description;
    CUtilities::GetSystemErrorDescription(request.caller, request.errorCode, description);
    // With an error code, a null message leaves the system's description alone, an empty one gets
    // a text of its own, and any other is put before the description, as in "open failed: No such
    // file or directory".
    if (request.message == nullptr)
        return cutTo(description, kMaxMessageLength);
    if (*request.message == '\0')
        return cutTo(platform::formatString("unexpected NULL message with error: %s", description.c_str()),
                     kMaxMessageLength);
    return cutTo(platform::formatString("%s: %s", request.message, description.c_str()), kMaxMessageLength);
}

// Linux has no account identifier: the user's id and logon name stand in for it.
std::optional<EventUser> lookUpAccount() {
    const uid_t uid = ::getuid();
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r puts the strings of the entry into this buffer, so the name has to be copied out
    // before the function returns.
    std::string buffer(16384, '\0');
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null, so
    // both are tested. The number then serves as the name as well.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return EventUser{uid, std::to_string(uid)};
    return EventUser{uid, cutTo(found->pw_name, kMaxUserNameLength)};
}

void registerOnce(ReportingState& state, const ReportRequest& request, const ReportVariant& variant) {
    // If registering yields no source, the field stays empty and the next report tries again.
    if (!state.source)
        state.source = EventSource::registerSource(request.source);
    if (variant.withSid && !state.accountLookedUp) {
        state.account = lookUpAccount();
        state.accountLookedUp = true;
    }
}

void writeEvent(ReportingState& state, const ReportRequest& request, EventType type,
                const std::string& header, const std::optional<std::string>& messageText) {
    // A level above the event level is not written. The value 255 needs its own test, since by the
    // comparison alone it would let ordinary levels through.
    if (!state.source || request.eventLevel == kNeverWriteEvent || request.level > request.eventLevel)
        return;
    EventRecord record;
    record.type = type;
    record.category = request.category;
    record.eventId = request.eventId;
    // Points into the state kept for the whole run, so it stays valid while the record is
    // reported.
    record.user = state.account ? &*state.account : nullptr;
    // Two strings are always passed, header then message, with an empty one for a missing message,
    // so the places in the message file's text keep their meaning.
    record.strings = {header, messageText.value_or(std::string())};
    if (request.hasRawData())
        record.rawData = {static_cast<const BYTE*>(request.rawData), request.rawSize};
    // A failed write leaves the event log untouched and is not reported.
    (void)state.source->report(record);
}

std::string hexDump(const std::string& title, const ReportRequest& request) {
    std::string dump;
    CUtilities::HexDump(title.c_str(), request.rawData, static_cast<int>(request.rawSize), dump, 4, 16, true);
    return dump;
}

bool hasLogger() {
    // Early in a run there may be no application, or one without utilities; the echo is then left
    // out.
    SuiteApplication* application = GetSuiteApplication();
    return application != nullptr && application->GetUtilities() != nullptr;
}

void echoIntoLog(const ReportRequest& request) {
    if (!hasLogger())
        return;
    // The code is printed as a signed number, so 0xFFFFFFFF appears as -1.
    const std::string line =
        platform::formatString("%s (%d) %s", request.caller, static_cast<int>(request.errorCode),
                               request.message != nullptr ? request.message : "<no msg>");
    LogMessage(request.hasRawData() ? hexDump(line, request) : line, request.level);
}

std::string reportTime() {
    const std::time_t now = platform::clock().now();
    std::tm local{};
    // localtime_r fills the caller's own structure, so other threads converting times do not
    // disturb it.
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof(text), kReportTimeFormat, &local);
    return text;
}

std::string composeReportText(const ReportRequest& request, const ReportVariant& variant) {
    // Lines end in "\r\n". The event ID, added only for the variant with an account, has eight hex
    // digits: 42 appears as 0x0000002a.
    std::string text = platform::formatString("Time: %s\r\n", reportTime().c_str());
    if (variant.withSid)
        platform::appendFormat(text, "Event ID: 0x%.8x\r\n", request.eventId);
    text += GetEventMessageText(request.source, request.eventId, textOrEmpty(request.message));
    // Complete raw data is added to the returned text. A size without a pointer, or the reverse,
    // goes to the log as a warning instead and leaves the text as it is.
    if (request.hasRawData())
        text += hexDump(platform::formatString("%s:%s Raw data", request.caller, variant.dumpTag), request);
    else if (request.hasBadRawData())
        LogMessage(
            hexDump(platform::formatString("%s:%s Raw data (bad)", request.caller, variant.dumpTag), request),
            TRACE_WARNING);
    return text;
}

std::string report(ReportRequest request, const ReportVariant& variant) {
    // The request is taken by value so that null names can be replaced here. The message stays
    // null, because composeMessageText treats null and empty differently.
    request.caller = textOrEmpty(request.caller);
    request.source = textOrEmpty(request.source);
    const LevelFormat& format = levelFormat(request.level);
    const std::string header = composeHeader(format, request);
    // Composed before the lock is taken, so looking up the error description does not hold up
    // other reports.
    const std::optional<std::string> messageText = composeMessageText(request);

    // Held until the function returns, so it also covers the echo and the composing of the text,
    // and any log lock taken there comes after it.
    EventLogLock lock;
    // Only the variant with an account insists on the lock; the other carries on without it.
    if (variant.withSid && !lock.held())
        throw CUtilitiesException("Failed to lock g_CcsEvLog");
    ReportingState& state = reportingState();
    registerOnce(state, request, variant);
    writeEvent(state, request, format.type, header, messageText);
    if (!variant.withSid)
        echoIntoLog(request);
    return composeReportText(request, variant);
}

} // namespace

int CurrentEventLevel() {
    return kEventLevel;
}

std::string ReportEventNoSid(const char* caller, const char* source, DWORD errorCode, const char* message,
                             int level, WORD category, DWORD eventId, int eventLevel, DWORD rawSize,
                             const void* rawData) {
    // Filled by position: level and eventLevel are both int, so swapping them would still compile.
    return report(
        {caller, source, errorCode, message, level, category, eventId, eventLevel, rawSize, rawData}, kNoSid);
}

std::string ReportEventWithSid(const char* caller, const char* source, DWORD errorCode, const char* message,
                               int level, WORD category, DWORD eventId, int eventLevel, DWORD rawSize,
                               const void* rawData) {
    // Can throw CUtilitiesException when the event-log lock cannot be taken, so callers must be
    // ready for it.
    return report(
        {caller, source, errorCode, message, level, category, eventId, eventLevel, rawSize, rawData},
        kWithSid);
}
