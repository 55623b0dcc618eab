/*
 * Translates between Windows thread priorities and Linux nice values through one ordered table.
 * Reading searches it by nice value and setting searches it by priority. Both act on the calling
 * thread through its thread id, which Linux accepts for PRIO_PROCESS.
 */
#include "Zorelo/device/ThreadPriority.h"

#include "common/Utility.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct PriorityLevel {
    int priority;
    int nice;
};

// Ordered from the highest nice value (the lowest priority) down.
constexpr PriorityLevel kLevels[] = {
    {THREAD_PRIORITY_IDLE, 19},           {THREAD_PRIORITY_LOWEST, 10},
    {THREAD_PRIORITY_BELOW_NORMAL, 5},    {THREAD_PRIORITY_NORMAL, 0},
    {THREAD_PRIORITY_ABOVE_NORMAL, -5},   {THREAD_PRIORITY_HIGHEST, -10},
    {THREAD_PRIORITY_TIME_CRITICAL, -20},
};

int threadNice() {
    // -1 is a valid nice value as well as the error return, so errno is cleared first and tells
    // them apart. A failed query counts as nice 0, the normal priority.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? nice : 0;
}

} // namespace

int GetCurrentThreadPriority() {
    const int nice = threadNice();
    // The level whose nice value the thread's reaches.
    const auto* level = std::find_if(std::begin(kLevels), std::end(kLevels),
                                     [nice](const PriorityLevel& l) { return nice >= l.nice; });
    // A nice value between two levels takes the next lower one in the table: 7 gives below normal,
    // -3 gives above normal.
    return level == std::end(kLevels) ? THREAD_PRIORITY_TIME_CRITICAL : level->priority;
}

bool SetCurrentThreadPriority(int priority) {
    const auto* level = std::find_if(std::begin(kLevels), std::end(kLevels),
                                     [priority](const PriorityLevel& l) { return l.priority == priority; });
    // Just the seven listed priorities are accepted; 3, for example, returns false without a log
    // line.
    if (level == std::end(kLevels))
        return false;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), level->nice) == 0)
        return true;
    LogFormat(TRACE_DEBUG1, "SetCurrentThreadPriority: %d refused: %s", priority, std::strerror(errno));
    return false;
}
