/*
 * Keeps one sink for the process behind a mutex and sends notices to it.
 */
#include "database/DatabaseNotice.h"

#include "common/Utility.h"

#include <mutex>

namespace {

std::mutex g_sinkLock;
DatabaseNoticeSink& currentSink() {
    static DatabaseNoticeSink sink;
    return sink;
}

} // namespace

void SetDatabaseNoticeSink(DatabaseNoticeSink sink) {
    const std::lock_guard<std::mutex> guard(g_sinkLock);
    currentSink() = std::move(sink);
}

void ShowDatabaseNotice(const std::string& text) {
    // The sink is copied under the lock and called after its release, so it may show a notice
    // itself without deadlock.
    DatabaseNoticeSink sink;
    {
        const std::lock_guard<std::mutex> guard(g_sinkLock);
        sink = currentSink();
    }
    if (sink) {
        sink(text);
    } else {
        LogMessage("ShowDatabaseNotice: " + text, TRACE_ERROR);
    }
}
