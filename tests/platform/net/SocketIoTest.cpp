/*
 * Tests TCP connecting, waiting, sending and receiving against a peer on the loopback address, and
 * the error numbers these calls leave behind. The fixture provides a connected pair; tests then
 * make the peer send, stay silent, close or reset, and look at what the client sees. Connect
 * failures and the per-thread last error are tested without the fixture.
 */
#include "platform/net/SocketIo.h"

#include "platform/errors/Win32Errors.h"
#include "platform/net/TcpConnect.h"
#include "tests/support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <vector>

using namespace platform::net;
using namespace std::chrono_literals;

namespace {

class ConnectedSocketTest : public testing::Test {
protected:
    ConnectedSocketTest() {
        // The kernel completes the handshake for a listening socket before accept is called, so
        // one thread can connect first and accept afterwards.
        EXPECT_EQ(connectTcp("127.0.0.1", server.port(), 1000ms, client), platform::ERROR_SUCCESS);
        server.accept();
    }

    testing_support::LoopbackPeer server;
    platform::UniqueFd client;
};

TEST_F(ConnectedSocketTest, BytesTravelBothWaysOnABlockingSocket) {
    ASSERT_TRUE(client);
    // The connect has a time limit, yet the socket it hands out must be in blocking mode.
    EXPECT_EQ(fcntl(client.get(), F_GETFL) & O_NONBLOCK, 0);
    ASSERT_EQ(socketSend(client.get(), "CMD", 3, 0), 3);
    char received[8] = {};
    ASSERT_EQ(::recv(server.peer(), received, sizeof received, 0), 3);
    EXPECT_EQ(std::string(received, 3), "CMD");

    server.send("OK!");
    EXPECT_EQ(waitReadable(client.get(), 1000ms), WaitResult::readable);
    ASSERT_EQ(socketRecv(client.get(), received, sizeof received, 0), 3);
    EXPECT_EQ(std::string(received, 3), "OK!");
}

TEST_F(ConnectedSocketTest, ASilentPeerTimesTheWaitOut) {
    // A limit of zero only polls, and must also report a timeout and not a failure.
    EXPECT_EQ(waitReadable(client.get(), 0ms), WaitResult::timedOut);
    EXPECT_EQ(waitReadable(client.get(), 50ms), WaitResult::timedOut);
}

TEST_F(ConnectedSocketTest, AnOrderlyCloseIsReadableAndReceivesNothing) {
    server.close();
    // The end of the stream counts as readable; only the receive, by returning 0, tells it from
    // data.
    EXPECT_EQ(waitReadable(client.get(), 1000ms), WaitResult::readable);
    char byte;
    EXPECT_EQ(socketRecv(client.get(), &byte, 1, 0), 0);
}

TEST_F(ConnectedSocketTest, AResetByThePeerIs10054) {
    server.reset();
    // A reset also wakes the wait as readable, and the error comes out of the receive.
    EXPECT_EQ(waitReadable(client.get(), 1000ms), WaitResult::readable);
    char byte;
    EXPECT_EQ(socketRecv(client.get(), &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(lastSocketError(), platform::WSAECONNRESET);
}

TEST_F(ConnectedSocketTest, SendingToAGonePeerFailsWithoutASignal) {
    server.reset();
    // Gives the reset time to arrive before the first send.
    std::this_thread::sleep_for(20ms);
    const std::vector<char> block(65536, 'x');
    int result = 0;
    // Sends may still succeed at first, so it tries up to 100 blocks of 65536 bytes. A SIGPIPE at
    // its default would end the whole test program here.
    for (int attempt = 0; attempt < 100 && result != SOCKET_ERROR; ++attempt)
        result = socketSend(client.get(), block.data(), block.size(), 0);
    EXPECT_EQ(result, SOCKET_ERROR);
    // Which of the two comes depends on whether the socket has already reported the reset.
    EXPECT_TRUE(lastSocketError() == platform::WSAECONNRESET ||
                lastSocketError() == platform::ERROR_BROKEN_PIPE)
        << lastSocketError();
}

TEST(SocketWaitTest, AClosedDescriptorFailsTheWait) {
    // Descriptor 1048576 is far above those the test opens.
    EXPECT_EQ(waitReadable(1 << 20, 0ms), WaitResult::failed);
    EXPECT_EQ(lastSocketError(), platform::ERROR_INVALID_HANDLE);
}

TEST(TcpConnectTest, RefusedAndUnparsableAddressesGiveTheirNumbers) {
    platform::UniqueFd socket;
    std::uint16_t unusedPort = 0;
    {
        testing_support::LoopbackPeer gone;
        unusedPort = gone.port();
    }
    // The listener went with the block above, so its port now refuses.
    EXPECT_EQ(connectTcp("127.0.0.1", unusedPort, 1000ms, socket), platform::WSAECONNREFUSED);
    EXPECT_EQ(lastSocketError(), platform::WSAECONNREFUSED);
    // Names are not looked up and IPv6 is not accepted; 256 is too large for one part of an IPv4
    // address.
    for (const char* address : {"", "localhost", "127.0.0.256", "::1"})
        EXPECT_EQ(connectTcp(address, 80, 1000ms, socket), platform::ERROR_INVALID_PARAMETER) << address;
    EXPECT_FALSE(socket);
}

TEST(TcpConnectTest, AServerThatNeverAnswersTimesTheConnectOut) {
    testing_support::LoopbackPeer busy(0);
    platform::UniqueFd first;
    ASSERT_EQ(connectTcp("127.0.0.1", busy.port(), 1000ms, first), platform::ERROR_SUCCESS);
    // The listener's queue is full: the next handshake gets no answer.
    platform::UniqueFd second;
    EXPECT_EQ(connectTcp("127.0.0.1", busy.port(), 100ms, second), platform::WSAETIMEDOUT);
    EXPECT_FALSE(second);
}

TEST(SocketErrorTest, TheLastErrorBelongsToItsThread) {
    setLastSocketError(platform::WSAECONNRESET);
    // Starts at 1, so that the success value must come from the other thread.
    DWORD seenElsewhere = 1;
    std::thread([&seenElsewhere] { seenElsewhere = lastSocketError(); }).join();
    EXPECT_EQ(seenElsewhere, platform::ERROR_SUCCESS);
    EXPECT_EQ(lastSocketError(), platform::WSAECONNRESET);
}

} // namespace
