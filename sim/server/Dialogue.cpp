/*
 * Plays a script's steps in order over one connection and turns each into a record with an
 * outcome. Commands wait for a reply of known size, while raw bytes, pauses, silent holds and
 * resets have outcomes of their own. The main loop looks at each outcome to decide whether to go
 * on, to stop early or to hand the connection to the hook. The finished record can be printed as
 * text.
 */
#include "sim/server/Dialogue.h"

#include "sim/server/ServerCommands.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::string_view kSynchronise = "SYN";

// The outcomes that count towards a completed session. A wrong ending is not among them, although
// the dialogue goes on after it.
bool succeeded(StepOutcome outcome) {
    return outcome == StepOutcome::Answered || outcome == StepOutcome::Sent || outcome == StepOutcome::Paused;
}

StepOutcome replyOutcome(ReadEnd end, const CommandForm& form, const Bytes& reply) {
    switch (end) {
    case ReadEnd::Complete:
        // The reply has its full length here, so its ending alone decides.
        return endsAsExpected(form,
                              std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()))
                   ? StepOutcome::Answered
                   : StepOutcome::WrongEnding;
    case ReadEnd::TimedOut:
        return StepOutcome::ShortReply;
    case ReadEnd::Closed:
        return StepOutcome::PeerClosed;
    case ReadEnd::Stopped:
        break;
    }
    return StepOutcome::Stopped;
}

StepRecord runCommand(TcpConnection& connection, const ScriptStep& step, const DialogueSettings& settings) {
    // PeerClosed is set in advance because it is the answer when the send fails and no reply is
    // read.
    StepRecord record{step.label(), StepOutcome::PeerClosed, {}};
    if (!connection.send(step.bytes, step.split))
        return record;
    // The result is not tested, so step.command must name a command that findCommand knows.
    const CommandForm& form = *findCommand(step.command);
    const ReadEnd end = connection.readExact(form.replySize, record.received, settings.replyTimeout);
    record.outcome = replyOutcome(end, form, record.received);
    return record;
}

StepRecord runStep(TcpConnection& connection, const ScriptStep& step, const DialogueSettings& settings) {
    // Sent is the result for raw bytes that went out; the other kinds replace it.
    StepRecord record{step.label(), StepOutcome::Sent, {}};
    switch (step.kind) {
    case StepKind::Command:
        return runCommand(connection, step, settings);
    case StepKind::Raw:
        if (!connection.send(step.bytes, step.split))
            record.outcome = StepOutcome::PeerClosed;
        break;
    case StepKind::Pause:
        record.outcome = connection.pause(step.pause) ? StepOutcome::Paused : StepOutcome::Stopped;
        break;
    // The peer closing first is what the script hopes for. HoldExpired means that the limit ran
    // out before that.
    case StepKind::Silent: {
        const ReadEnd end = connection.holdSilent(settings.holdLimit, record.received);
        record.outcome = end == ReadEnd::Closed     ? StepOutcome::PeerClosed
                         : end == ReadEnd::TimedOut ? StepOutcome::HoldExpired
                                                    : StepOutcome::Stopped;
        break;
    }
    case StepKind::Reset:
        connection.reset();
        record.outcome = StepOutcome::Reset;
        break;
    }
    return record;
}

// Silent and reset steps are faults the script asked for: they end it as planned.
bool endedAsPlanned(const ScriptStep& step, StepOutcome outcome) {
    return (step.kind == StepKind::Silent && outcome == StepOutcome::PeerClosed) ||
           (step.kind == StepKind::Reset && outcome == StepOutcome::Reset);
}

} // namespace

const char* outcomeName(StepOutcome outcome) {
    switch (outcome) {
    case StepOutcome::Answered:
        return "answered";
    case StepOutcome::WrongEnding:
        return "wrong-ending";
    case StepOutcome::ShortReply:
        return "short-reply";
    case StepOutcome::PeerClosed:
        return "peer-closed";
    case StepOutcome::HoldExpired:
        return "hold-expired";
    case StepOutcome::Sent:
        return "sent";
    case StepOutcome::Paused:
        return "paused";
    case StepOutcome::Reset:
        return "reset";
    case StepOutcome::Stopped:
        return "stopped";
    }
    // Reached for a value outside the enumeration; the switch has no default, so compilers can
    // warn about a missing case.
    return "?";
}

// Received bytes follow the outcome in hex and are left out when there are none. The last line
// gives the session's verdict.
std::string recordText(const SessionRecord& record) {
    std::string text;
    for (const auto& step : record.steps) {
        text += step.step + " " + outcomeName(step.outcome);
        if (!step.received.empty())
            text += " " + toHex(step.received);
        text += "\n";
    }
    text += record.completed ? "completed\n" : "incomplete\n";
    return text;
}

SessionRecord runDialogue(TcpConnection& connection, const ServerScript& script,
                          const DialogueSettings& settings) {
    SessionRecord session;
    for (const auto& step : script) {
        session.steps.push_back(runStep(connection, step, settings));
        // Copied, because the hook below may append steps, and a reference into the vector could
        // then dangle.
        const StepOutcome outcome = session.steps.back().outcome;
        // Steps after a planned end are not run, and the connection is not closed here, as the
        // peer has closed it or the reset has ended it.
        if (endedAsPlanned(step, outcome)) {
            session.completed = true;
            return session;
        }
        // A wrong ending is recorded and the dialogue goes on; anything else ends it.
        if (!succeeded(outcome) && outcome != StepOutcome::WrongEnding)
            return session;
        // The hook needs a properly answered SYN; a wrong ending skips it. It returns nothing, so
        // the script goes on with its next step whatever the hook recorded.
        if (outcome == StepOutcome::Answered && step.command == kSynchronise && settings.afterSynchronise)
            settings.afterSynchronise(connection, session);
    }
    // Steps added by the hook count too. Answered, WrongEnding, Answered runs to the end but is
    // incomplete; an empty script is complete.
    session.completed = std::all_of(session.steps.begin(), session.steps.end(),
                                    [](const StepRecord& step) { return succeeded(step.outcome); });
    connection.close();
    return session;
}

} // namespace sim
