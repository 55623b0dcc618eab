/*
 * Drives a device update as a chain of frame-and-answer exchanges, each judged by the answer's
 * size, start byte and closing byte. The constructor prepares the batches, and a run then reads
 * the device, writes settings, loads the batches and ends, with each stage starting if the one
 * before it could go on. The settings that were read feed the write unless the options supply a
 * block. Results of the last run stay in the members, while the exchanges are added to the
 * session's record.
 */
#include "sim/server/ScriptedUpdate.h"

#include "sim/server/UpdateFrames.h"

#include <algorithm>
#include <string>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kFiller = 0xFF;
constexpr std::uint8_t kDetailsStart = 0x01;
constexpr std::uint8_t kBatchStart = 0x02;
constexpr std::uint8_t kSettingsStart = 0x03;
constexpr std::size_t kDetailsAnswer = 18;
// One start byte, the 1024-byte block and three closing bytes, the last of them 0xFF.
constexpr std::size_t kSettingsAnswer = 1028;
constexpr std::size_t kSettingsBlock = 1024;
constexpr std::size_t kAcknowledgement = 2;
constexpr std::uint8_t kFullProgress = 100;
// First bytes of the device's refusals and of its error character.
constexpr std::uint8_t kRefusals[] = {0xFC, 0xFD, 0xFE};

bool refused(std::uint8_t first) {
    return std::find(std::begin(kRefusals), std::end(kRefusals), first) != std::end(kRefusals);
}

// The answer's form: its length, its start byte (none for an acknowledgement),
// a closing 0xFF; a batch's answer holds an acknowledgement per item between.
struct AnswerForm {
    std::size_t size;
    std::optional<std::uint8_t> start;
    bool acknowledgements = false;
};

// The size is compared first, so front and back are not called on an empty answer. A batch of 10
// items needs 12 bytes: 02, ten bytes that are not refusals, FF.
bool hasForm(const Bytes& answer, const AnswerForm& form) {
    if (answer.size() != form.size || answer.back() != kFiller)
        return false;
    // An acknowledgement has no fixed first byte; anything but a refusal will do.
    if (!form.start)
        return !refused(answer.front());
    return answer.front() == *form.start &&
           (!form.acknowledgements || std::none_of(answer.begin() + 1, answer.end() - 1, refused));
}

StepOutcome outcomeOf(ReadEnd end, const Bytes& answer, const AnswerForm& form) {
    switch (end) {
    case ReadEnd::Complete:
        return hasForm(answer, form) ? StepOutcome::Answered : StepOutcome::WrongEnding;
    case ReadEnd::TimedOut:
        return StepOutcome::ShortReply;
    case ReadEnd::Closed:
        return StepOutcome::PeerClosed;
    case ReadEnd::Stopped:
        break;
    }
    return StepOutcome::Stopped;
}

Bytes progressFrame(std::uint8_t percent) {
    const std::uint8_t payload[] = {percent};
    return payloadFrame(kSetProgress, payload);
}

} // namespace

// One frame to send, the form its answer must have, and the label its step gets in the record.
struct ScriptedUpdate::Exchange {
    std::string label;
    Bytes frame;
    AnswerForm answer;
};

ScriptedUpdate::ScriptedUpdate(UpdateOptions options) : m_options(std::move(options)) {
    // Ids run on across the batches: three batches of ten hold 1 to 10, 11 to 20 and 21 to 30. No
    // id repeats, so m_locations holds them all.
    std::uint32_t id = 1;
    for (std::size_t batch = 0; batch < m_options.batches; ++batch) {
        LocationRecords records;
        for (std::size_t i = 0; i < m_options.locationsPerBatch; ++i, ++id)
            records[id] = locationRecord(id);
        m_locations.insert(records.begin(), records.end());
        m_batches.push_back(std::move(records));
    }
}

std::function<void(TcpConnection&, SessionRecord&)> ScriptedUpdate::hook() {
    // Captures this, so the object must also stay where it is: a moved or copied update is not the
    // one the hook runs.
    return [this](TcpConnection& connection, SessionRecord& record) { run(connection, record); };
}

bool ScriptedUpdate::exchange(TcpConnection& connection, SessionRecord& record, const Exchange& step) {
    // PeerClosed stands when the send fails.
    StepRecord done{step.label, StepOutcome::PeerClosed, {}};
    // Adds the expected size of the answer, not the count received; the two agree when the answer
    // comes in full.
    m_lineBytes += step.frame.size() + step.answer.size;
    if (connection.send(step.frame, {})) {
        const ReadEnd end = connection.readExact(step.answer.size, done.received, m_options.answerTimeout);
        done.outcome = outcomeOf(end, done.received, step.answer);
    }
    record.steps.push_back(std::move(done));
    const StepOutcome outcome = record.steps.back().outcome;
    // A wrong ending still had its full length, so the next frame can go out in step with the
    // device.
    return outcome == StepOutcome::Answered || outcome == StepOutcome::WrongEnding;
}

void ScriptedUpdate::run(TcpConnection& connection, SessionRecord& record) {
    // Cleared first, so that a run that stops early does not show the results of the one before.
    m_settingsRead.clear();
    m_settingsWritten.clear();
    m_batchTiming = {};
    if (!m_options.leadingBytes.empty() && !connection.send(m_options.leadingBytes, {}))
        return;
    if (readDevice(connection, record) && writeSettings(connection, record) &&
        loadLocations(connection, record))
        end(connection, record);
}

bool ScriptedUpdate::readDevice(TcpConnection& connection, SessionRecord& record) {
    if (!m_options.readDevice)
        return true;
    if (!exchange(connection, record,
                  {"GET_DETAILS", headerFrame(kGetDetails), {kDetailsAnswer, kDetailsStart}}) ||
        !exchange(connection, record,
                  {"GET_SETTINGS", headerFrame(kGetSettings), {kSettingsAnswer, kSettingsStart}}))
        return false;
    // exchange returned true, so the answer has its full 1028 bytes and the range below, bytes 1
    // to 1024, lies within it.
    const Bytes& answer = record.steps.back().received;
    m_settingsRead.assign(answer.begin() + 1, answer.begin() + 1 + kSettingsBlock);
    return true;
}

bool ScriptedUpdate::writeSettings(TcpConnection& connection, SessionRecord& record) {
    // A block from the options wins over the one just read. Without either the block is empty, and
    // skipping the write counts as success.
    const Bytes block = m_options.settingsMessage.value_or(m_settingsRead);
    if (block.empty())
        return true;
    auto frame = compressedFrame(kSetSettings, block);
    if (!frame)
        return false;
    // Set before the exchange, so it holds the block that was sent, whatever the device answers.
    m_settingsWritten = block;
    return exchange(connection, record,
                    {"SET_SETTINGS", std::move(*frame), {kAcknowledgement, std::nullopt}});
}

bool ScriptedUpdate::loadLocations(TcpConnection& connection, SessionRecord& record) {
    const auto start = Clock::now();
    // Drops the bytes of the details and settings exchanges, so the total covers the batches and
    // their progress frames.
    m_lineBytes = 0;
    for (std::size_t i = 0; i < m_batches.size(); ++i) {
        auto frame = compressedFrame(kBatch, locationBatch(m_batches[i]));
        if (!frame)
            return false;
        const std::string label = "batch " + std::to_string(i + 1) + "/" + std::to_string(m_batches.size());
        if (!exchange(connection, record,
                      {label, std::move(*frame), {m_batches[i].size() + 2, kBatchStart, true}}))
            return false;
        // Dividing by one more than the number of batches keeps this below 100, which would end
        // the update: three batches give 25, 50 and 75.
        const auto percent = static_cast<std::uint8_t>((i + 1) * kFullProgress / (m_batches.size() + 1));
        if (m_options.progressFrames &&
            !exchange(
                connection, record,
                {"progress " + std::to_string(percent), progressFrame(percent), {kAcknowledgement, {}}}))
            return false;
    }
    // Reached when all batches went through; after an early return the timing stays zero. The
    // duration includes compressing the batches.
    m_batchTiming = {Clock::now() - start, m_lineBytes};
    return true;
}

// The last step, so the results of the exchanges are dropped here; their outcomes are already in
// the record.
void ScriptedUpdate::end(TcpConnection& connection, SessionRecord& record) {
    switch (m_options.ending) {
    case UpdateEnding::EndFrame:
        (void)exchange(connection, record,
                       {"END_COMMUNICATION", headerFrame(kEndCommunication), {kAcknowledgement, {}}});
        return;
    case UpdateEnding::FullProgress:
        (void)exchange(connection, record,
                       {"progress 100", progressFrame(kFullProgress), {kAcknowledgement, {}}});
        return;
    // Nothing is sent or closed here. The dialogue closes the connection once its script is done.
    case UpdateEnding::Close:
        return;
    case UpdateEnding::Silent: {
        // Starts as PeerClosed, the end that the hold waits for.
        StepRecord hold{"silent", StepOutcome::PeerClosed, {}};
        if (connection.holdSilent(m_options.holdLimit, hold.received) != ReadEnd::Closed)
            hold.outcome = StepOutcome::HoldExpired;
        record.steps.push_back(std::move(hold));
        return;
    }
    }
}

} // namespace sim
