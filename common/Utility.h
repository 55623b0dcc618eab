#pragma once
// The one road by which every line of a program's log is written, with
// trace levels and one process-wide log lock.

#include "platform/WinTypes.h"

#include <string>

enum TraceLevel : int {
    TRACE_ERROR = 1,
    TRACE_WARNING = 2,
    TRACE_INFO = 3,
    TRACE_DEBUG1 = 4,
    TRACE_DEBUG2 = 5,
    TRACE_DEBUG3 = 6,
    TRACE_DEBUG4 = 7,
};

// Writes the line, stamped, when level <= the current trace level. Returns 0.
int LogMessage(const std::string& text, int level);
int LogMessage(const std::string& text, int level, const void* ignoredLogger);
// LogMessage of the printf-style text.
void LogFormat(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A failure the user must hear of where no box is seen: on standard error,
// then in the log.
void LogAndTell(const std::string& text, int level);

// The log lock, re-entrant for the thread that holds it.
BOOL LockLog();
BOOL UnlockLog();

// The level named by a "strTraceLevel" text; 7, with a log line, for any other text.
[[nodiscard]] int ParseTraceLevel(const std::string& name);
[[nodiscard]] BOOL IsTraceLevelAtLeast(int n);

// The process-wide trace level: 3 until the program sets it.
[[nodiscard]] int CurrentTraceLevel();
void StoreTraceLevel(int level);

void LogTagged(const char* tag, const std::string& text);
void LogHexDump(const char* tag, const char* title, const void* data, int size);
int LogFormatFloat(const char* format, const float* value, const int* level);
int LogFormatFloat(const std::string& format, const float* value, const int* level);
int LogFormatInt(const char* format, const int* value, const int* level);
