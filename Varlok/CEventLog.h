#pragma once
// Writes the events of one event source to the system's event log, with the
// current user attached, and echoes a note of each event to a program log.

#include "Varlok/EventMessageModules.h"
#include "platform/WinTypes.h"
#include "platform/eventlog/EventLog.h"

#include <optional>
#include <string>

class CUtilities;

class CEventLog {
public:
    enum eType : int { eError = 0, eWarning = 1, eInformation = 2, eDebugInformation = 3 };

    // echoLog is not owned and may be null.
    CEventLog(const char* sourceName, CUtilities* echoLog);
    virtual ~CEventLog() = default;
    CEventLog(const CEventLog&) = delete;
    CEventLog& operator=(const CEventLog&) = delete;

    // Category 2, event id 0xFFFFFFFF, no raw data.
    bool LogEvent(eType kind, const char* text);
    // True when the event was written.
    bool LogEvent(eType kind, const char* text, WORD category, DWORD eventId, const void* rawData,
                  DWORD rawDataSize);

private:
    // Writes the event when its type number is within the threshold and
    // composes the echo text.
    bool AddToMessageLogE(std::string& echoText, const char* sourceName, DWORD errorCode, const char* message,
                          int typeNumber, WORD category, DWORD eventId, int threshold, DWORD rawDataSize,
                          const void* rawData);
    // The event's message text as the event viewer renders it.
    [[nodiscard]] std::string DumpRecordInfo(WORD category, DWORD eventId, const std::string& firstInsertion,
                                             const char* message) const;
    // Loads the source's message modules; false when one was loaded already,
    // the source has no key, or it names no readable event message file.
    bool GetModule();
    void Register();

    std::string m_strSourceName;
    std::optional<platform::eventlog::EventUser> m_user;
    std::optional<platform::eventlog::EventSource> m_source;
    EventMessageModules m_modules;
    CUtilities* m_pEchoLog = nullptr;
};
