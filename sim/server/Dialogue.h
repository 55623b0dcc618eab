#pragma once
// Runs a script over one connection and records what came back.

#include "sim/server/TcpConnection.h"

#include <functional>

namespace sim {

enum class StepOutcome {
    Answered,    // the reply had its length and an expected ending
    WrongEnding, // full length, unexpected ending
    ShortReply,  // the reply did not complete within the time-out
    PeerClosed,  // the peer closed (during a silent hold this is the expected end)
    HoldExpired, // a silent hold ended by its limit with the peer still there
    Sent,        // raw bytes, no reply awaited
    Paused,
    Reset,
    Stopped, // the server was stopped
};

struct StepRecord {
    std::string step;
    StepOutcome outcome;
    Bytes received;
};

struct SessionRecord {
    std::vector<StepRecord> steps;
    // Every step ran, and every reply was as expected.
    bool completed = false;
};

[[nodiscard]] const char* outcomeName(StepOutcome outcome);
// One line per step, "LOC answered 02 02 4F 4B".
[[nodiscard]] std::string recordText(const SessionRecord& record);

struct DialogueSettings {
    std::chrono::milliseconds replyTimeout{10'000};
    std::chrono::milliseconds holdLimit{60'000};
    // The pass-through runs here, on the connection that SYN was answered on;
    // without it the server closes the connection after SYN.
    std::function<void(TcpConnection&, SessionRecord&)> afterSynchronise;
};

[[nodiscard]] SessionRecord runDialogue(TcpConnection& connection, const ServerScript& script,
                                        const DialogueSettings& settings);

} // namespace sim
