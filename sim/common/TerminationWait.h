#pragma once
// How a simulator program waits for its end: SIGINT, SIGTERM or SIGHUP, and
// optionally the end of its standard input (so that a test harness holding a
// pipe ends the simulator by closing it, even when the harness crashes).

#include "platform/fs/UniqueFd.h"
#include "sim/common/StopSignal.h"

namespace sim {

class TerminationWait {
public:
    // Blocks the termination signals for the whole process: construct it
    // before any thread starts, so that none of them takes the signal.
    TerminationWait();
    TerminationWait(const TerminationWait&) = delete;
    TerminationWait& operator=(const TerminationWait&) = delete;

    void wait(bool endOnStdinEof);
    // Ends the wait from any thread, as a signal would.
    void end();

private:
    platform::UniqueFd m_signals;
    StopSignal m_ended;
};

} // namespace sim
