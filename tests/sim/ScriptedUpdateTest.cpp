// The server's scripted update after SYN, against a client that plays the
// device's side of the pass-through from answers written out by hand.

#include "sim/server/ScriptedUpdate.h"
#include "sim/server/ServerCommandLine.h"
#include "sim/server/SyncServer.h"
#include "tests/sim/LoopbackClient.h"

#include <gtest/gtest.h>
#include <ucl/ucl.h>

namespace sim_tests {
namespace {

using Lines = std::vector<std::string>;

// A whole frame as received, header and end marker included. Code 0 stands for no frame and ends
// playDevice.
struct Frame {
    std::uint8_t code = 0;
    sim::Bytes bytes;
};

// The frame the server sent next: header, then body and end marker.
Frame readFrame(const LoopbackClient& client) {
    Frame frame;
    frame.bytes = client.read(5);
    // A time-out or a closed connection gives a short header, and so the empty frame with code 0.
    if (frame.bytes.size() != 5)
        return {};
    frame.code = frame.bytes[0];
    // The length is low byte first and leaves out the two end bytes: a progress frame with length
    // 3 has 3 + 2 = 5 bytes after its header, 10 in all.
    const auto rest = client.read((frame.bytes[3] | frame.bytes[4] << 8) + 2);
    frame.bytes.insert(frame.bytes.end(), rest.begin(), rest.end());
    return frame;
}

// The payload of a compressed frame, less its checksum.
sim::Bytes unpacked(const Frame& frame) {
    // UCL has to be initialised before its other functions are called; doing so again for each
    // frame is harmless.
    EXPECT_EQ(ucl_init(), UCL_E_OK);
    // Cuts the 5 header bytes and the 2 end bytes, which are not part of the compressed data.
    const sim::Bytes block(frame.bytes.begin() + 5, frame.bytes.end() - 2);
    sim::Bytes out(65536);
    // Goes in as the room in out and comes back as the unpacked length; the safe decompressor
    // fails instead of writing past it.
    ucl_uint size = static_cast<ucl_uint>(out.size());
    EXPECT_EQ(ucl_nrv2b_decompress_safe_8(block.data(), static_cast<ucl_uint>(block.size()), out.data(),
                                          &size, nullptr),
              UCL_E_OK);
    // The last two unpacked bytes are the checksum; anything shorter than that gives an empty
    // payload.
    out.resize(size >= 2 ? size - 2 : 0);
    return out;
}

// The device's answer to each frame, for a batch of `perBatch` locations.
sim::Bytes answerTo(const Frame& frame, std::size_t perBatch) {
    // Answers are chosen by code alone, and their sizes must be exact, since the server counts the
    // bytes of each reply.
    switch (frame.code) {
    case 0x01: {
        sim::Bytes details(18, 0x00);
        details[0] = 0x01;
        details[17] = 0xFF;
        return details;
    }
    case 0x04: {
        // One leading byte, 1026 bytes of 0x5A and an end byte. The update is expected to report
        // 1024 of them as the settings.
        sim::Bytes settings(1028, 0x5A);
        settings[0] = 0x03;
        settings[1027] = 0xFF;
        return settings;
    }
    case 0x89: {
        // One BB per location between 02 and FF: a batch of 3 gets 5 bytes.
        sim::Bytes acks{0x02};
        acks.insert(acks.end(), perBatch, 0xBB);
        acks.push_back(0xFF);
        return acks;
    }
    default:
        return {0xBB, 0xFF};
    }
}

// Runs a real server whose script is only SYN, so the update starts at once. A test calls run,
// then plays the device with playDevice or frame by frame, and last asks session for the record,
// which exists only when the session is over.
class ScriptedUpdateTest : public ::testing::Test {
protected:
    void run(sim::UpdateOptions updateOptions) {
        update = std::make_unique<sim::ScriptedUpdate>(std::move(updateOptions));
        sim::ServerOptions options;
        options.script = std::get<sim::ServerScript>(sim::parseServerScript("SYN\n"));
        // The hook has to be in the options before the server starts, as it is called as soon as
        // SYN has been answered.
        options.dialogue.afterSynchronise = update->hook();
        std::string error;
        server = sim::SyncServer::start(options, error);
        ASSERT_TRUE(server) << error;
        client = std::make_unique<LoopbackClient>(server->port());
        // Returns right after answering SYN, which leaves the update's first frame unread for the
        // test.
        answerDialogue(*client, standardReplies(), 1s);
    }

    // Answers every frame until the server closes or goes quiet; the frames in order.
    std::vector<Frame> playDevice(std::size_t perBatch) {
        std::vector<Frame> frames;
        for (Frame frame = readFrame(*client); frame.code != 0; frame = readFrame(*client)) {
            client->send(answerTo(frame, perBatch));
            frames.push_back(std::move(frame));
        }
        return frames;
    }

    [[nodiscard]] sim::SessionRecord session() const {
        // The session ends on the server's side some time after the client's last answer, hence
        // the wait. If none ended, an empty record lets the comparisons fail without a front() on
        // an empty vector.
        EXPECT_TRUE(server->waitForSessions(1, 5s));
        const auto sessions = server->sessions();
        return sessions.empty() ? sim::SessionRecord{} : sessions.front();
    }

    [[nodiscard]] static Lines outcomes(const sim::SessionRecord& record) {
        Lines lines;
        for (const auto& step : record.steps)
            lines.push_back(step.step + " " + sim::outcomeName(step.outcome));
        return lines;
    }

    // Members are destroyed in reverse order: the client hangs up first, then the server goes, and
    // last the update its hook belongs to.
    std::unique_ptr<sim::ScriptedUpdate> update;
    std::unique_ptr<sim::SyncServer> server;
    std::unique_ptr<LoopbackClient> client;
};

// The full course: two reads, one write, a progress frame after each batch and the end frame. With
// two batches the progress is 33 and 66, as in 100 x 1 / 3 and 100 x 2 / 3, so 100 is not reached
// before the end frame.
TEST_F(ScriptedUpdateTest, ReadsWritesLoadsAndEnds) {
    sim::UpdateOptions options;
    options.batches = 2;
    options.locationsPerBatch = 3;
    options.settingsMessage = sim::Bytes(1024, 0x42);
    run(options);
    const auto frames = playDevice(3);
    const auto record = session();
    EXPECT_EQ(outcomes(record),
              (Lines{"SYN answered", "GET_DETAILS answered", "GET_SETTINGS answered", "SET_SETTINGS answered",
                     "batch 1/2 answered", "progress 33 answered", "batch 2/2 answered",
                     "progress 66 answered", "END_COMMUNICATION answered"}));
    EXPECT_TRUE(record.completed);
    // Two reads, one write, two batches, two progress frames and the end: 2 + 1 + 2 + 2 + 1 = 8.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0].bytes, (sim::Bytes{1, 1, 1, 0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(frames[2].code, 0x85);
    EXPECT_EQ(unpacked(frames[2]), sim::Bytes(1024, 0x42));
    // The payload is the percentage, then a two-byte value, low byte first, that is one higher: 33
    // gives 34, and 100 gives 101 further down.
    EXPECT_EQ(frames[4].bytes, (sim::Bytes{0x1E, 0x1E, 0x1E, 3, 0, 33, 34, 0, 0xFF, 0xFF}));
    EXPECT_EQ(frames[7].bytes, (sim::Bytes{0x0B, 0x0B, 0x0B, 0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(update->settingsRead(), sim::Bytes(1024, 0x5A));
    EXPECT_EQ(update->settingsWritten(), sim::Bytes(1024, 0x42));
}

TEST_F(ScriptedUpdateTest, BatchesCarryTheLocationsAsItems) {
    sim::UpdateOptions options;
    options.readDevice = false;
    options.batches = 2;
    options.locationsPerBatch = 2;
    options.progressFrames = false;
    run(options);
    const auto frames = playDevice(2);
    // With no reads, settings or progress, two batches and the end frame remain.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].code, 0x89);
    // The second batch is taken to show that ids run on across batches: the first holds 1 and 2,
    // this one 3 and 4.
    const sim::Bytes items = unpacked(frames[1]);
    // Two items of code 02 and 9 words: the word count and 16 record bytes each.
    ASSERT_EQ(items.size(), 2u * 19);
    EXPECT_EQ(items[0], 0x02);
    // 9 words are 18 bytes: 2 for the count itself and 16 for the record. With the code byte an
    // item takes 19.
    EXPECT_EQ(items[1] | items[2] << 8, 9);
    EXPECT_EQ(sim::Bytes(items.begin() + 3, items.begin() + 19), update->locations().at(3));
    EXPECT_EQ(items[3], 3);
    // The first item's 19 bytes, then code and count of the second, lead to its id.
    EXPECT_EQ(items[19 + 3], 4);
    EXPECT_EQ(update->locations().size(), 4u);
    EXPECT_TRUE(update->settingsWritten().empty());
}

// Here the closing frame is a progress of 100 in place of code 0x0B, so the three frames are the
// batch, its own progress and the final one.
TEST_F(ScriptedUpdateTest, AFullProgressCanEndIt) {
    sim::UpdateOptions options;
    options.readDevice = false;
    options.batches = 1;
    options.locationsPerBatch = 1;
    options.ending = sim::UpdateEnding::FullProgress;
    run(options);
    const auto frames = playDevice(1);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].bytes, (sim::Bytes{0x1E, 0x1E, 0x1E, 3, 0, 100, 101, 0, 0xFF, 0xFF}));
    EXPECT_EQ(outcomes(session()).back(), "progress 100 answered");
}

// Played by hand, because playDevice would accept the batch. The refusal is as long as a good
// answer for one location (02 BB FF), so only its content marks it as wrong.
TEST_F(ScriptedUpdateTest, ARefusedBatchIsAWrongEndingAndTheUpdateGoesOn) {
    sim::UpdateOptions options;
    options.readDevice = false;
    options.batches = 1;
    options.locationsPerBatch = 1;
    options.progressFrames = false;
    run(options);
    const Frame batch = readFrame(*client);
    client->send({0x02, 0xFC, 0xFF});
    // The next frame is already the end of communication: the refused batch is not sent again.
    EXPECT_EQ(readFrame(*client).code, 0x0B);
    client->send({0xBB, 0xFF});
    EXPECT_EQ(outcomes(session()),
              (Lines{"SYN answered", "batch 1/1 wrong-ending", "END_COMMUNICATION answered"}));
    EXPECT_EQ(batch.code, 0x89);
}

// The batch is read but left unanswered. Unlike a wrong ending, a missing reply stops the update,
// so neither further batches nor an end frame are recorded.
TEST_F(ScriptedUpdateTest, ADeviceThatStopsAnsweringEndsTheUpdate) {
    sim::UpdateOptions options;
    options.readDevice = false;
    // Kept well below the 5 s that session waits, so the record is there in time.
    options.answerTimeout = 300ms;
    run(options);
    EXPECT_EQ(readFrame(*client).code, 0x89);
    const auto record = session();
    EXPECT_EQ(outcomes(record), (Lines{"SYN answered", "batch 1/3 short-reply"}));
    EXPECT_FALSE(record.completed);
}

// Neither option names the update itself; giving them is enough for the parsed result to hold one.
TEST(ServerCommandLineUpdate, AnyUpdateOptionTurnsTheUpdateOn) {
    const std::string_view args[] = {"--batches", "7", "--update-end", "close"};
    const auto parsed = sim::parseServerCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<sim::ServerCommandLine>(parsed));
    const auto& update = std::get<sim::ServerCommandLine>(parsed).update;
    ASSERT_TRUE(update);
    EXPECT_EQ(update->batches, 7u);
    EXPECT_EQ(update->ending, sim::UpdateEnding::Close);
}

// An empty command line still holds an update, ending with the end frame; only --no-update leaves
// the optional empty.
TEST(ServerCommandLineUpdate, TheUpdateRunsUnlessTheDialogueAloneIsAskedFor) {
    const auto byDefault = sim::parseServerCommandLine({});
    ASSERT_TRUE(std::holds_alternative<sim::ServerCommandLine>(byDefault));
    const auto& update = std::get<sim::ServerCommandLine>(byDefault).update;
    ASSERT_TRUE(update);
    EXPECT_EQ(update->ending, sim::UpdateEnding::EndFrame);
    const std::string_view args[] = {"--no-update"};
    const auto dialogueOnly = sim::parseServerCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<sim::ServerCommandLine>(dialogueOnly));
    EXPECT_FALSE(std::get<sim::ServerCommandLine>(dialogueOnly).update);
}

// The port the sync program's shipped settings name, unless another is asked for.
TEST(ServerCommandLinePort, TheSuitesPortByDefaultAndAnyFreeOneForZero) {
    const auto byDefault = sim::parseServerCommandLine({});
    ASSERT_TRUE(std::holds_alternative<sim::ServerCommandLine>(byDefault));
    EXPECT_EQ(std::get<sim::ServerCommandLine>(byDefault).server.port, 28410);
    const std::string_view args[] = {"--port", "0"};
    const auto free = sim::parseServerCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<sim::ServerCommandLine>(free));
    EXPECT_EQ(std::get<sim::ServerCommandLine>(free).server.port, 0);
}

// The parser returns either the command line or a message, so holding a string means the value was
// refused.
TEST(ServerCommandLineUpdate, AnUnknownEndingIsRefused) {
    const std::string_view args[] = {"--update-end", "never"};
    EXPECT_TRUE(std::holds_alternative<std::string>(sim::parseServerCommandLine(args)));
}

} // namespace
} // namespace sim_tests
