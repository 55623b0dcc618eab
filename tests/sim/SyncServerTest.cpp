/*
 * Runs the sync server on a real socket with short scripts and checks both ends: what the client
 * receives and what the server records for each step. A test sets the options, starts the server,
 * answers commands through answerDialogue or by hand, and then reads the session record. A wrong
 * ending lets the script go on, while a reply that stays short ends it. The record is ready only
 * when the session is over, so session waits for that first.
 */
#include "sim/server/SyncServer.h"
#include "tests/sim/LoopbackClient.h"

#include <cerrno>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace sim_tests {
namespace {

class SyncServerTest : public ::testing::Test {
protected:
    // Options such as the reply time-out have to be set before this call, since the server is
    // started with them here.
    void startServer(std::string_view script) {
        auto parsed = sim::parseServerScript(script);
        // The message is evaluated only when the check fails, and then the variant does hold the
        // string.
        ASSERT_TRUE(std::holds_alternative<sim::ServerScript>(parsed)) << std::get<std::string>(parsed);
        options.script = std::get<sim::ServerScript>(parsed);
        std::string error;
        server = sim::SyncServer::start(options, error);
        ASSERT_TRUE(server) << error;
        client = std::make_unique<LoopbackClient>(server->port());
    }

    [[nodiscard]] sim::SessionRecord session() const {
        // The server finishes a session on its own time, so the record is waited for, not read at
        // once.
        EXPECT_TRUE(server->waitForSessions(1, 5s));
        const auto sessions = server->sessions();
        return sessions.empty() ? sim::SessionRecord{} : sessions.front();
    }

    // "LOC answered" for each step.
    [[nodiscard]] static std::vector<std::string> outcomes(const sim::SessionRecord& record) {
        std::vector<std::string> lines;
        for (const auto& step : record.steps)
            lines.push_back(step.step + " " + sim::outcomeName(step.outcome));
        return lines;
    }

    // The client is declared last and so destroyed first, which closes its connection before the
    // server is taken down.
    sim::ServerOptions options;
    std::unique_ptr<sim::SyncServer> server;
    std::unique_ptr<LoopbackClient> client;
};

using Lines = std::vector<std::string>;

// The default script is already parsed, so this test starts the server itself instead of passing
// text to startServer.
TEST_F(SyncServerTest, RunsTheDefaultDialogueToItsEnd) {
    options.script = sim::defaultServerScript();
    std::string error;
    server = sim::SyncServer::start(options, error);
    ASSERT_TRUE(server) << error;
    LoopbackClient peer(server->port());
    const auto received = answerDialogue(peer, standardReplies());

    std::string commands;
    for (const auto& command : received)
        commands += command.command + " ";
    EXPECT_EQ(commands, "LOC VER KTV SER FIR RIN MSG SYN ");
    EXPECT_EQ(received[1].body.size(), 275u);
    EXPECT_EQ(received[6].body.size(), 272u);
    const auto record = session();
    EXPECT_TRUE(record.completed);
    EXPECT_EQ(outcomes(record), (Lines{"LOC answered", "VER answered", "KTV answered", "SER answered",
                                       "FIR answered", "RIN answered", "MSG answered", "SYN answered"}));
    EXPECT_EQ(record.steps[3].received, (sim::Bytes{0x00, 0x12, 0xD6, 0x87, 'O', 'K'}));
    // 720 filler bytes and the 3 of the ending; the record keeps the ending too.
    EXPECT_EQ(record.steps[5].received.size(), 723u);
}

TEST_F(SyncServerTest, RecordsAWrongEndingAndGoesOn) {
    startServer("LOC\nSER\n");
    auto replies = standardReplies();
    // Same length as the good reply but ending in KK, so the server reads it whole and rejects
    // only the ending.
    replies["LOC"] = {0x00, 0x02, 'K', 'K'};
    answerDialogue(*client, replies, 300ms);
    const auto record = session();
    EXPECT_EQ(outcomes(record), (Lines{"LOC wrong-ending", "SER answered"}));
    // One wrong ending is enough to keep the session from counting as completed, although SER went
    // well.
    EXPECT_FALSE(record.completed);
}

TEST_F(SyncServerTest, AReplyThatStopsShortEndsTheSession) {
    options.dialogue.replyTimeout = 200ms;
    startServer("SER\nFIR\n");
    ASSERT_EQ(client->read(3), sim::bytesOf("SER"));
    // Half of the 6 bytes a SER reply has. The server gives up after the 200 ms set above and
    // keeps what it got.
    client->send({0x00, 0x12, 0xD6});
    const auto record = session();
    EXPECT_EQ(outcomes(record), (Lines{"SER short-reply"}));
    EXPECT_EQ(record.steps[0].received, (sim::Bytes{0x00, 0x12, 0xD6}));
    EXPECT_TRUE(client->read(3, 200ms).empty()) << "FIR is never sent";
}

TEST_F(SyncServerTest, SplitDeliveryArrivesWhole) {
    // MSG is 3 + 272 = 275 bytes, so pieces of at most 100 make three of them; NEW goes out a byte
    // at a time. The client's read has to gather the pieces.
    startServer("MSG split=100/10 text=Hello\nNEW split=1/10\n");
    const auto received = answerDialogue(*client, standardReplies(), 500ms);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body.size(), 272u);
    EXPECT_EQ(std::string(received[0].body.begin(), received[0].body.begin() + 5), "Hello");
    EXPECT_EQ(received[1].command, "NEW");
    EXPECT_EQ(outcomes(session()), (Lines{"MSG answered", "NEW answered"}));
}

TEST_F(SyncServerTest, ASilentServerWaitsForThePeerToGiveUp) {
    startServer("LOC\nsilent\n");
    answerDialogue(*client, standardReplies(), 200ms);
    // The silent step ends only when the peer leaves, so the client must close before the record
    // is asked for.
    client->close();
    const auto record = session();
    EXPECT_EQ(outcomes(record), (Lines{"LOC answered", "silent peer-closed"}));
    EXPECT_TRUE(record.completed);
}

TEST_F(SyncServerTest, AResetReachesThePeerAsConnectionReset) {
    startServer("LOC\nreset\n");
    ASSERT_EQ(client->read(3), sim::bytesOf("LOC"));
    client->send(standardReplies()["LOC"]);
    // Waiting for the session to end makes sure the reset has been sent before recv is tried.
    ASSERT_TRUE(server->waitForSessions(1, 5s));
    std::uint8_t byte = 0;
    // An orderly close would give 0 here; a reset gives -1 and ECONNRESET.
    EXPECT_EQ(recv(client->socket(), &byte, 1, 0), -1);
    EXPECT_EQ(errno, ECONNRESET);
    EXPECT_EQ(outcomes(session()), (Lines{"LOC answered", "reset reset"}));
}

// The reply table has no XYZ, so the client stays silent, and the server must still move on to
// NEW. The raw text has three letters so that answerDialogue can read it as a command.
TEST_F(SyncServerTest, RawBytesGoOutWithoutAwaitingAReply) {
    startServer("raw text=XYZ\nNEW\n");
    const auto received = answerDialogue(*client, standardReplies(), 300ms);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].command, "XYZ");
    EXPECT_EQ(outcomes(session()), (Lines{"raw sent", "NEW answered"}));
}

TEST_F(SyncServerTest, AfterSynchroniseTheConnectionIsHandedOn) {
    std::promise<sim::Bytes> deviceAnswer;
    // The hook runs within the server's session and holds the promise by reference, so the promise
    // must outlive the session; the call to session at the end waits for that.
    options.dialogue.afterSynchronise = [&](sim::TcpConnection& connection, sim::SessionRecord&) {
        sim::Bytes answer;
        if (connection.send(sim::Bytes{0x10, 0x10, 0x10, 0x00, 0x00, 0xFF, 0xFF}, {}))
            (void)connection.readExact(2, answer, 2s);
        // Set even when sending or reading failed, so that the get below yields a short answer and
        // the test fails without hanging.
        deviceAnswer.set_value(answer);
    };
    startServer("SYN\n");
    answerDialogue(*client, standardReplies());
    // These bytes are still unread because answerDialogue stops as soon as it has answered SYN.
    EXPECT_EQ(client->read(7), (sim::Bytes{0x10, 0x10, 0x10, 0x00, 0x00, 0xFF, 0xFF}));
    client->send({0xBB, 0xFF});
    EXPECT_EQ(deviceAnswer.get_future().get(), (sim::Bytes{0xBB, 0xFF}));
    EXPECT_TRUE(session().completed);
}

// WIZ closes a dialogue as SYN does: answerDialogue returns after it, and the session counts as
// completed without a SYN.
TEST_F(SyncServerTest, RegistrationWizardEndsTheDialogue) {
    startServer("WIZ\n");
    answerDialogue(*client, standardReplies());
    client->close();
    const auto record = session();
    EXPECT_EQ(outcomes(record), (Lines{"WIZ answered"}));
    EXPECT_TRUE(record.completed);
}

} // namespace
} // namespace sim_tests
