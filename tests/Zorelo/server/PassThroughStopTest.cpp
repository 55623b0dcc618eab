// The end of a pass-through whose relay is stuck in a send: the device keeps
// answering, the server never reads, so the relay's send waits on a full
// socket. Ending the pass-through must shut the socket down under the relay,
// join it and only then free what it shares.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/server/PassThrough.h"
#include "Zorelo/server/ServerSessionState.h"
#include "common/LoggedThreads.h"
#include "tests/Zorelo/server/PassThroughStandIn.h"
#include "tests/Zorelo/server/SessionFixture.h"
#include "tests/support/PseudoTerminal.h"

#include <gmock/gmock.h>

#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using namespace session_testing;

// The smallest buffers the system allows, so that filling them is quick.
void shrinkBuffer(int socket, int option) {
    const int size = 1;
    ASSERT_EQ(::setsockopt(socket, SOL_SOCKET, option, &size, sizeof size), 0);
}

UINT passThrough(void* session) {
    RunPassThrough(*static_cast<ServerSession*>(session));
    return 0;
}

// Sends from the session's end until the server's side will take no more.
void fillTowardsTheServer(int socket) {
    const std::vector<char> junk(4096, 'x');
    while (::send(socket, junk.data(), junk.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
    }
}

TEST_F(SessionFixture, ARelayStuckInASendIsFreedByShuttingTheSocketDown) {
    program.configuration().BlockTimeout = 2;
    program.configuration().ThreadExitTime = 2;
    testing_support::PseudoTerminal terminal;
    HANDLE port = OpenComPort("test", DevicePortConfig(terminal.slavePath()));
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    setUSBType("test") = USB_TYPE_SERIALCONVERTER;
    g_dwExpectedAnswer = 0;

    server = std::make_unique<testing_support::LoopbackPeer>();
    ServerSession serverSession(*dialog, *translations, program);
    ASSERT_EQ(serverSession.socket.Connect("127.0.0.1", server->port(), 2s), 0u);
    server->accept();
    shrinkBuffer(serverSession.socket.get(), SO_SNDBUF);
    shrinkBuffer(server->peer(), SO_RCVBUF);
    {
        const PassThroughStandIn standIn(port, true);
        const auto start = std::chrono::steady_clock::now();
        auto relayEnd = BeginThread(&passThrough, "[DLG ] pass-through", &serverSession, nullptr, false);
        ASSERT_TRUE(relayEnd);
        ASSERT_EQ(receive(2), bytesOf("OK")) << "the answer to SYN";
        fillTowardsTheServer(serverSession.socket.get());
        terminal.send("\xBB\xFF\xBB\xFF"); // the relay's send of these can never finish
        // The silent server's message time-out ends the forwarding, then the relay is forced.
        const auto bound = std::chrono::seconds(program.configuration().BlockTimeout +
                                                program.configuration().ThreadExitTime + 5);
        while (relayEnd->exitCode() == platform::STILL_ACTIVE &&
               std::chrono::steady_clock::now() - start < bound)
            std::this_thread::sleep_for(20ms);
        const bool endedInTime = relayEnd->exitCode() != platform::STILL_ACTIVE;
        if (!endedInTime)
            serverSession.socket.ShutDown(); // frees it, so that the failure is reported
        relayEnd->join();
        EXPECT_TRUE(endedInTime);
    }
    const std::string log = takeLog();
    EXPECT_NE(log.find("KtToSrv still online - shutting the socket down"), std::string::npos)
        << "the relay was not stuck";
    EXPECT_EQ(serverSession.port.handle, port);
    CloseComPort("test", port);
}

} // namespace
