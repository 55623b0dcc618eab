// The session's socket reads over loopback against the simulated server:
// split delivery, a silent peer and a reset.

#include "Zorelo/device/SocketTransfer.h"

#include "common/SuiteApplication.h"
#include "platform/errors/Win32Errors.h"
#include "platform/net/SocketIo.h"
#include "platform/net/TcpConnect.h"
#include "sim/server/SyncServer.h"
#include "tests/support/ProgramLogFixture.h"

#include <gtest/gtest.h>

namespace {

class SimulatedServerTest : public device_testing::ProgramLogFixture {
protected:
    // For tests that need a working connection. A failed assertion in here ends only this helper,
    // so the calling test goes on with the failure recorded.
    void serve(const char* scriptText) {
        startServer(scriptText);
        ASSERT_EQ(connected, 0u);
    }

    // Starts the server and connects to it, keeping the connect's result.
    void startServer(const char* scriptText) {
        auto script = sim::parseServerScript(scriptText);
        ASSERT_TRUE(std::holds_alternative<sim::ServerScript>(script));
        sim::ServerOptions options;
        options.script = std::get<sim::ServerScript>(script);
        // Both limits are longer than the one second that the silent-peer test waits, so there the
        // reader's own time-out comes first.
        options.dialogue.replyTimeout = std::chrono::milliseconds(3000);
        options.dialogue.holdLimit = std::chrono::milliseconds(5000);
        std::string error;
        server = sim::SyncServer::start(std::move(options), error);
        ASSERT_TRUE(server) << error;
        // The result is stored and not asserted, because a server that resets at once can make the
        // connect itself fail. The socket belongs to the fixture and closes with it.
        connected = platform::net::connectTcp("127.0.0.1", server->port(), std::chrono::seconds(2), socket);
    }

    // The count goes in as the bytes wanted and comes back as the bytes received, also when the
    // read fails.
    bool readExactly(BYTE* buffer, DWORD& count, int timeoutSeconds) {
        return ReadSocketWithTimeout("test", socket.get(), "127.0.0.1", buffer, count,
                                     std::chrono::seconds(timeoutSeconds));
    }

    std::unique_ptr<sim::SyncServer> server;
    platform::UniqueFd socket;
    DWORD connected = platform::ERROR_SUCCESS;
};

TEST_F(SimulatedServerTest, ACommandInPiecesArrivesWholeWhileTheProgramRuns) {
    // With the flag set, the read goes on after a partial pass until all three bytes are there.
    GetSuiteApplication()->m_bCanRun = TRUE;
    serve("LOC split=1/100\nsilent\n");
    BYTE command[3] = {};
    DWORD count = 3;
    EXPECT_TRUE(readExactly(command, count, 5));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(command), 3), "LOC");
}

TEST_F(SimulatedServerTest, APartialCommandIsAFailureWhenTheProgramStops) {
    GetSuiteApplication()->m_bCanRun = FALSE;
    serve("LOC split=1/300\nsilent\n");
    BYTE command[3] = {};
    DWORD count = 3;
    EXPECT_FALSE(readExactly(command, count, 5));
    // The read gives up with the first piece, one byte of three, although its five seconds are not
    // over.
    EXPECT_EQ(count, 1u);
}

TEST_F(SimulatedServerTest, ASilentPeerTimesOut) {
    serve("silent\n");
    BYTE command[3] = {};
    DWORD count = 3;
    EXPECT_FALSE(readExactly(command, count, 1));
    EXPECT_EQ(count, 0u);
    // Running into the time-out raises the trace level.
    EXPECT_EQ(CurrentTraceLevel(), TRACE_DEBUG4);
}

TEST_F(SimulatedServerTest, AResetIsReportedAsAConnectionReset) {
    startServer("reset\n");
    // Waits up to three seconds until the server has counted the session, so that the client does
    // not look at the connection too early.
    ASSERT_TRUE(server->waitForSessions(1, std::chrono::seconds(3)));
    // The server resets at once, so the reset may overtake the connect's own check.
    if (connected != 0) {
        // A reset seen this early must carry the same code as one seen by the receive below, and
        // there is no connection left to read from.
        EXPECT_EQ(connected, platform::WSAECONNRESET);
        return;
    }
    BYTE command[3] = {};
    DWORD count = 3;
    EXPECT_FALSE(SocketRecv("test", "127.0.0.1", socket.get(), command, count, 0));
    // The error is read straight after the failed receive, before another socket call can replace
    // it.
    EXPECT_EQ(platform::net::lastSocketError(), platform::WSAECONNRESET);
}

} // namespace
