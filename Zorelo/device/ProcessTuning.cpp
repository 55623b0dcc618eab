/*
 * Trims the heap with no spare padding kept at its top; the priority call only logs.
 */
#include "Zorelo/device/ProcessTuning.h"

#include "common/Utility.h"

#include <malloc.h>

void TrimWorkingSet() {
    (void)malloc_trim(0);
}

void RaiseToRealTimePriorityClass(const char* caller) {
    LogFormat(TRACE_DEBUG1, "%s: real-time priority class not available, priority left as it is", caller);
}
