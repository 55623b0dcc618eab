/*
 * Holds the process-wide pointer to the installed application, which it does not own, and changes
 * the trace level.
 */
#include "common/SuiteApplication.h"

#include "common/Utility.h"

#include <atomic>

namespace {

std::atomic<SuiteApplication*> g_application{nullptr};

} // namespace

SuiteApplication* GetSuiteApplication() {
    return g_application.load(std::memory_order_acquire);
}

void SetSuiteApplication(SuiteApplication* application) {
    // Release pairs with the acquire load, so a thread that sees the pointer also sees the
    // object's construction.
    g_application.store(application, std::memory_order_release);
}

int SuiteApplication::GetTraceLevel() const {
    return CurrentTraceLevel();
}

int SuiteApplication::SetTraceLevel(int level, const char* caller) {
    const int previous = CurrentTraceLevel();
    if (level != previous) {
        // Logged before the new level is stored, so lowering it from 6 to 1 still leaves this
        // line.
        LogFormat(TRACE_WARNING, "%s: trace level changed from %d to %d", caller, previous, level);
        StoreTraceLevel(level);
    }
    return previous;
}
