#include "common/Utility.h"

#include "Varlok/CUtilities.h"
#include "common/EventReport.h"
#include "common/SuiteApplication.h"
#include "platform/text/StringFormat.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace {

// Written by the shell and by socket routines, read by everyone without a lock.
std::atomic<int> g_traceLevel{TRACE_INFO};

constexpr std::array<const char*, 7> kTraceLevelNames = {
    "TRACE_ERROR",  "TRACE_WARNING", "TRACE_INFO",   "TRACE_DEBUG1",
    "TRACE_DEBUG2", "TRACE_DEBUG3",  "TRACE_DEBUG4",
};

CUtilities* applicationLogger() {
    SuiteApplication* application = GetSuiteApplication();
    return application ? application->GetUtilities() : nullptr;
}

// The log lock for a write of the text, released also when WriteToLog
// throws. The bulk of a log that the write would start anew is copied aside
// by the logger given (none for a line that is dropped) before the lock is
// taken, as that copy lasts as long as the log is large.
class LogLockHold {
public:
    LogLockHold(CUtilities* logger, std::string_view text) {
        if (logger != nullptr)
            logger->CopyAsideIfDue(text);
        m_held = LockLog();
    }
    ~LogLockHold() {
        if (m_held)
            UnlockLog();
    }
    LogLockHold(const LogLockHold&) = delete;
    LogLockHold& operator=(const LogLockHold&) = delete;
    [[nodiscard]] bool held() const { return m_held; }

private:
    bool m_held = false;
};

} // namespace

std::recursive_mutex g_CcsLog;

BOOL LockLog() {
    try {
        g_CcsLog.lock();
        return TRUE;
    } catch (const std::system_error&) {
        return FALSE;
    }
}

BOOL UnlockLog() {
    g_CcsLog.unlock();
    return TRUE;
}

int CurrentTraceLevel() {
    return g_traceLevel.load(std::memory_order_relaxed);
}

void StoreTraceLevel(int level) {
    g_traceLevel.store(level, std::memory_order_relaxed);
}

int LogMessage(const std::string& text, int level, const void* /*ignoredLogger*/) {
    return LogMessage(text, level);
}

int LogMessage(const std::string& text, int level) {
    CUtilities* logger = applicationLogger();
    if (logger == nullptr) {
        ReportEventTagged(platform::formatString("Missing crashlog - can't log: %s", text.c_str()).c_str(), 0,
                          0, nullptr, TRACE_ERROR, 2, 0, 0, 0, nullptr, true);
        return 0;
    }
    LogLockHold hold(level <= CurrentTraceLevel() ? logger : nullptr, text);
    if (!hold.held()) {
        logger->WriteToLog(platform::formatString("*** log mutex acquisition FAILED **** %s", text.c_str()),
                           true);
        return 0;
    }
    logger = applicationLogger();
    if (logger != nullptr && level <= CurrentTraceLevel())
        logger->WriteToLog(text, true);
    return 0;
}

void LogFormat(int level, const char* format, ...) {
    // A line the trace level drops is not formatted: read loops log per byte.
    if (level > CurrentTraceLevel() && applicationLogger() != nullptr)
        return;
    va_list args;
    va_start(args, format);
    const std::string text = platform::formatStringV(format, args);
    va_end(args);
    LogMessage(text, level);
}

void LogAndTell(const std::string& text, int level) {
    // First, as the log may be the very thing that cannot be written.
    std::fprintf(stderr, "%s\n", text.c_str());
    LogMessage(text, level);
}

int ParseTraceLevel(const std::string& name) {
    for (size_t i = 0; i < kTraceLevelNames.size(); ++i)
        if (name == kTraceLevelNames[i])
            return static_cast<int>(i) + 1;
    // Taken under the log lock like every other write.
    if (CUtilities* logger = applicationLogger()) {
        const std::string text =
            platform::formatString("bad trace descriptor: %s - perhaps bad in registry?", name.c_str());
        LogLockHold hold(logger, text);
        logger->WriteToLog(text, true);
    }
    return TRACE_DEBUG4;
}

BOOL IsTraceLevelAtLeast(int n) {
    return CurrentTraceLevel() >= n ? TRUE : FALSE;
}

void LogTagged(const char* tag, const std::string& text) {
    LogFormat(TRACE_INFO, "%s %s", tag, text.c_str());
}

void LogHexDump(const char* tag, const char* title, const void* data, int size) {
    std::string dump;
    CUtilities::HexDump(title, data, size, dump, 4, 16, true);
    LogTagged(tag, dump);
}

int LogFormatFloat(const char* format, const float* value, const int* level) {
    return LogMessage(platform::formatString(format, static_cast<double>(*value)), *level);
}

int LogFormatFloat(const std::string& format, const float* value, const int* level) {
    return LogFormatFloat(format.c_str(), value, level);
}

int LogFormatInt(const char* format, const int* value, const int* level) {
    return LogMessage(platform::formatString(format, *value), *level);
}
