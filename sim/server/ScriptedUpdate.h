#pragma once
// The update the server runs once SYN is answered: it reads the device's
// details and settings, writes a settings block, loads the location database
// as compressed batches with a progress frame after each, and ends. Every
// frame waits for the device's whole answer before the next goes out, and
// each answer becomes a step of the session's record.

#include "sim/server/Dialogue.h"
#include "sim/server/LocationBatches.h"

#include <chrono>
#include <optional>

namespace sim {

enum class UpdateEnding {
    EndFrame,     // REQ_END_COMMUNICATION
    FullProgress, // REQ_SET_PROGRESS of 100 %, which the sync program turns into the end frame
    Close,        // the connection closes without an end frame
    Silent,       // nothing more is sent until the peer gives up
};

struct UpdateOptions {
    bool readDevice = true; // details and settings first
    // The 1024-byte block to write; none: the block just read goes back, or
    // nothing is written when the device was not read.
    std::optional<Bytes> settingsMessage;
    std::size_t batches = 3;
    std::size_t locationsPerBatch = 10;
    bool progressFrames = true;
    Bytes leadingBytes; // sent before the first frame, such as fill bytes the sync program drops
    UpdateEnding ending = UpdateEnding::EndFrame;
    std::chrono::milliseconds answerTimeout{10'000};
    std::chrono::milliseconds holdLimit{60'000};
};

// How long the batches and their progress frames took from the first frame
// sent to the last answer read, and how many bytes they and their answers
// put on the line.
struct BatchTiming {
    std::chrono::nanoseconds duration{0};
    std::size_t lineBytes = 0;
};

class ScriptedUpdate {
public:
    explicit ScriptedUpdate(UpdateOptions options);

    void run(TcpConnection& connection, SessionRecord& record);
    // The dialogue's hook; the update must outlive the server that calls it.
    [[nodiscard]] std::function<void(TcpConnection&, SessionRecord&)> hook();

    // What the batches load, by id.
    [[nodiscard]] const LocationRecords& locations() const { return m_locations; }
    // Of the last run: the block read, the block written (each empty when none).
    [[nodiscard]] const Bytes& settingsRead() const { return m_settingsRead; }
    [[nodiscard]] const Bytes& settingsWritten() const { return m_settingsWritten; }
    [[nodiscard]] const BatchTiming& batchTiming() const { return m_batchTiming; }

private:
    struct Exchange;

    // False when the update cannot go on.
    [[nodiscard]] bool exchange(TcpConnection& connection, SessionRecord& record, const Exchange& step);
    [[nodiscard]] bool readDevice(TcpConnection& connection, SessionRecord& record);
    [[nodiscard]] bool writeSettings(TcpConnection& connection, SessionRecord& record);
    [[nodiscard]] bool loadLocations(TcpConnection& connection, SessionRecord& record);
    void end(TcpConnection& connection, SessionRecord& record);

    UpdateOptions m_options;
    std::vector<LocationRecords> m_batches;
    LocationRecords m_locations;
    Bytes m_settingsRead;
    Bytes m_settingsWritten;
    BatchTiming m_batchTiming;
    std::size_t m_lineBytes = 0; // of the exchanges so far
};

} // namespace sim
