#pragma once
// Reports that go both to the system's event log (when their level allows)
// and, echoed, into the program log. Each returns a text describing the report.

#include "platform/WinTypes.h"

#include <string>

// The event level every caller passes unless told otherwise: only level-1
// reports reach the event log.
[[nodiscard]] int CurrentEventLevel();

std::string ReportEventNoSid(const char* caller, const char* source, DWORD errorCode, const char* message,
                             int level, WORD category, DWORD eventId, int eventLevel, DWORD rawSize,
                             const void* rawData);
std::string ReportEventWithSid(const char* caller, const char* source, DWORD errorCode, const char* message,
                               int level, WORD category, DWORD eventId, int eventLevel, DWORD rawSize,
                               const void* rawData);
// The event's message text from the source's registered message file; empty when there is none.
std::string GetEventMessageText(const char* source, DWORD eventId, const char* message);

// Source id 0 names the program itself; noSid picks ReportEventNoSid.
std::string ReportEventTagged(const char* caller, UINT sourceId, DWORD errorCode, const char* message,
                              int level, WORD category, DWORD eventId, int eventLevel, DWORD rawSize,
                              const void* rawData, bool noSid);
std::string ReportEventMsg(const char* caller, UINT sourceId, DWORD errorCode, const char* message, int level,
                           WORD category, DWORD eventId, int eventLevel, DWORD rawSize, const void* rawData,
                           bool noSid);
std::string ReportEventIds(const char* caller, UINT sourceId, DWORD errorCode, UINT messageId, int level,
                           WORD category, DWORD eventId, int eventLevel, DWORD rawSize, const void* rawData);
