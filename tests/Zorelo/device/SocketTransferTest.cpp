/*
 * Checks the timed read and the single send and receive calls over a real loopback connection
 * whose far end each test drives by hand. Between two passes the timed read sleeps 500 ms on the
 * fixture's clock, and a hook on that sleep lets a test send more bytes or move the time on at an
 * exact point. Outcomes are judged by the return value, the count handed back, the trace level,
 * the program's log and the events that reach the system's log. The last test uses the same socket
 * through the port functions.
 */
#include "Zorelo/device/SocketTransfer.h"

#include "platform/errors/Win32Errors.h"
#include "platform/net/TcpConnect.h"
#include "tests/Zorelo/device/PortIoFixture.h"
#include "tests/support/LogSocketReceiver.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/SeccompFilter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <vector>

using testing::HasSubstr;
using testing::Not;
using namespace std::chrono_literals;

namespace {

// The event source is registered once per process, so one daemon serves every test.
testing_support::LogSocketReceiver& sharedDaemon() {
    // Built on the first call and kept until the process ends, so events from one test can still
    // be waiting when the next begins.
    static testing_support::LogSocketReceiver daemon;
    return daemon;
}

// Each test gets a fresh connection but shares the log receiver. The running flag is left alone
// here, so a test that needs the read to continue past its first pass must set it.
class SocketTransferTest : public device_testing::PortIoFixture {
protected:
    // Made before any test points TMPDIR at a folder of its own, which goes with the test.
    static void SetUpTestSuite() { (void)sharedDaemon(); }

    SocketTransferTest() {
        // Takes out what earlier tests left behind; otherwise nextEvent could return an event of
        // another test.
        while (!daemon.isEmpty()) {
        }
        EXPECT_EQ(platform::net::connectTcp("127.0.0.1", server.port(), 1000ms, client),
                  platform::ERROR_SUCCESS);
        server.accept();
        // Only sleeps of exactly 500 ms count as pauses between passes. The number is raised
        // before the call, so the first pause is number 1.
        clock.onSleep([this](std::chrono::milliseconds slept) {
            if (slept == 500ms)
                onPause(++pauses);
        });
    }
    // Clears the flag that some tests set; the stopped-program test sets nothing itself and relies
    // on finding it false.
    ~SocketTransferTest() override { application.m_bCanRun = FALSE; }

    // Reads into the shared buffer, so a count above its 64 bytes must not be asked for.
    bool read(DWORD& count, int timeoutSeconds) {
        return ReadSocketWithTimeout("srv", client.get(), "peer", buffer, count,
                                     std::chrono::seconds(timeoutSeconds));
    }
    [[nodiscard]] std::string received(DWORD count) const {
        return std::string(reinterpret_cast<const char*>(buffer), count);
    }
    // The next event that reached the system's log, or nothing.
    std::string nextEvent() { return daemon.receive().value_or(""); }

    testing_support::LogSocketReceiver& daemon = sharedDaemon();
    testing_support::LoopbackPeer server;
    platform::UniqueFd client;
    BYTE buffer[64] = {};
    int pauses = 0;
    // Called at each pause between read passes, with its number.
    std::function<void(int)> onPause = [](int) {};
};

TEST_F(SocketTransferTest, ARunningProgramWaitsForTheRestOfASplitDelivery) {
    StoreTraceLevel(TRACE_DEBUG1);
    application.m_bCanRun = TRUE;
    server.send("A");
    // The rest is sent only during the pause, so the first pass can find nothing but A. The second
    // pass brings BC, which makes three bytes after exactly one pause.
    onPause = [this](int) { server.send("BC"); };
    DWORD count = 3;
    EXPECT_TRUE(read(count, 5));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(received(3), "ABC");
    EXPECT_EQ(pauses, 1);
    EXPECT_THAT(takeLog(), HasSubstr("srv:ReadSocketWithTimeout: OK"));
}

TEST_F(SocketTransferTest, AStoppedProgramEndsAfterTheFirstPassWithoutSuccess) {
    server.send("A");
    // Would deliver the rest at a pause, but the read ends before it sleeps, so this is never
    // called and the count stays at 1.
    onPause = [this](int) { server.send("BC"); };
    DWORD count = 3;
    EXPECT_FALSE(read(count, 5));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(pauses, 0);
    EXPECT_THAT(takeLog(), HasSubstr("srv:ReadSocketWithTimeout: fail:!GetApp( )->m_bCanRun"));
}

TEST_F(SocketTransferTest, APartialReadThatRunsOutOfTimeFailsWithTheBytesReceived) {
    application.m_bCanRun = TRUE;
    server.send("A");
    // B is sent before the clock jumps 5 seconds, past the time-out of 2. The second pass still
    // collects it, which gives a count of 2, and then the read ends for lack of time.
    onPause = [this](int) {
        server.send("B");
        clock.advance(5s);
    };
    DWORD count = 3;
    EXPECT_FALSE(read(count, 2));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(CurrentTraceLevel(), TRACE_DEBUG4);
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("srv:ReadSocketWithTimeout: *** timeout ***"));
    EXPECT_THAT(log, HasSubstr("srv:ReadSocketWithTimeout: fail:Timeout"));
}

TEST_F(SocketTransferTest, ASilentPeerEndsTheReadWithCaseZeroAtTheTimeOut) {
    application.m_bCanRun = TRUE;
    DWORD count = 3;
    // Nothing is ever sent, so the wait for the first byte runs out. The log names this Case 0,
    // unlike the time-out after a partial read.
    EXPECT_FALSE(read(count, 1));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(CurrentTraceLevel(), TRACE_DEBUG4);
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("srv:ReadSocketWithTimeout: *** timeout return from select ***"));
    // The numbers are the levels themselves: the read starts at 3 and the time-out raises it to 7.
    EXPECT_THAT(log, HasSubstr("srv:ReadSocketWithTimeout: trace level changed from 3 to 7"));
    EXPECT_THAT(log, HasSubstr("srv:ReadSocketWithTimeout: fail:Case 0"));
}

TEST_F(SocketTransferTest, AResetByThePeerIs10054AndAReceiveEvent) {
    // The reset comes before the read begins, so the first receive fails and no bytes are counted.
    server.reset();
    DWORD count = 3;
    EXPECT_FALSE(read(count, 5));
    EXPECT_EQ(count, 0u);
    const std::string log = takeLog();
    EXPECT_THAT(log,
                HasSubstr("srv:ReadSocketWithTimeout : TorvaIISendRecv, SOCKET_ERROR: An existing connection "
                          "was forcibly closed by the remote host."));
    EXPECT_THAT(log,
                HasSubstr("TorvaIISendRecv: failed on port: peer returned -1 with wsaGLE code: 10054: "));
    EXPECT_THAT(log, HasSubstr("srv:ReadSocketWithTimeout: *** failed (10054) ****"));
    EXPECT_THAT(log, HasSubstr("srv:ReadSocketWithTimeout: fail:Case 1"));
    // A failed receive has its own event number; a failed send, tested further down, reports
    // 0xc002004d.
    EXPECT_THAT(nextEvent(), HasSubstr("Event ID: 0xc0020051, category 2"));
}

TEST_F(SocketTransferTest, APeerThatClosedEndsAReceiveWithNothing) {
    // An orderly close makes the receive return zero bytes and not an error. It still counts as a
    // failure and raises the trace level, but sends no event to the system's log.
    server.close();
    DWORD count = 3;
    EXPECT_FALSE(SocketRecv("srv", "peer", client.get(), buffer, count, 0));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(CurrentTraceLevel(), TRACE_DEBUG4);
    EXPECT_THAT(takeLog(), HasSubstr("TorvaIISendRecv: socket has been closed or zero bytes read"));
    EXPECT_TRUE(daemon.isEmpty());
}

TEST_F(SocketTransferTest, ARequestForNoBytesIsRefusedWithoutTouchingTheSocket) {
    for (TransferDirection direction : {TransferDirection::send, TransferDirection::receive}) {
        // Set again on each turn, because the refusal in the turn before left the level at 7 and
        // the expected text says from 3 to 7.
        StoreTraceLevel(TRACE_INFO);
        server.send("X");
        DWORD count = 0;
        EXPECT_FALSE(TorvaIISendRecv(direction, "srv", "peer", client.get(), buffer, count, 0));
        EXPECT_EQ(CurrentTraceLevel(), TRACE_DEBUG4);
        EXPECT_THAT(takeLog(),
                    HasSubstr(std::string("TorvaIISendRecv: request to ") + DirectionText(direction) +
                              " < 1 byte prevented: 0: trace level changed from 3 to 7"));
        EXPECT_TRUE(server.receivedNothing());
        // The byte is still waiting: nothing was received either.
        DWORD one = 1;
        // This also takes the X off the socket, so the next direction starts with an empty one.
        EXPECT_TRUE(SocketRecv("srv", "peer", client.get(), buffer, one, 0));
    }
    DWORD count = 0;
    EXPECT_FALSE(SocketSend("srv", "peer", client.get(), buffer, count, 0));
    EXPECT_EQ(CurrentTraceLevel(), TRACE_DEBUG4);
}

TEST_F(SocketTransferTest, ASendDeliversEveryByte) {
    std::vector<BYTE> block(8 << 20);
    // Multiplying by 7 gives 256 different byte values before the pattern repeats, so most lost or
    // misplaced bytes show up in the comparison. For example, i = 37 gives 259, stored as 3.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7);
    std::vector<BYTE> arrived;
    // The peer must read while the send is under way: 8 MiB is more than socket buffers usually
    // hold, and without a reader the send would block.
    std::thread reader([&] {
        BYTE chunk[65536];
        ssize_t n;
        while (arrived.size() < block.size() && (n = ::recv(server.peer(), chunk, sizeof chunk, 0)) > 0)
            arrived.insert(arrived.end(), chunk, chunk + n);
    });
    DWORD count = static_cast<DWORD>(block.size());
    EXPECT_TRUE(SocketSend("srv", "peer", client.get(), block.data(), count, 0));
    // The reader fills arrived without a lock, so it may be looked at only after the join.
    reader.join();
    EXPECT_EQ(count, block.size());
    EXPECT_TRUE(arrived == block);
}

// Lets each call that the filter hands over go on, until the thread that
// makes them is done; how many there were.
int callsUntil(int listener, const std::atomic<bool>& done) {
    int calls = 0;
    while (!done) {
        pollfd handedOver{listener, POLLIN, 0};
        seccomp_notif call;
        // The wait is limited to 20 ms so that the done flag is looked at again even when no call
        // comes in.
        if (::poll(&handedOver, 1, 20) == 1 && (handedOver.revents & POLLIN) &&
            testing_support::receiveCall(listener, call)) {
            (void)testing_support::answerCall(listener, call.id, 0);
            ++calls;
        }
    }
    return calls;
}

// A peer that takes the bytes slowly, and a send time-out shorter than the
// transfer: each send takes part of the bytes, and the rest follows. The
// time-out is long beside the peer's pauses, so that a busy machine that
// holds the peer back never lets a send go by without a byte taken. Both
// ends' buffers are kept small, as a kernel's larger ones would take the
// block whole, and the sends are counted by a call filter on the sending
// thread that lets each go on.
TEST_F(SocketTransferTest, ASendTheSocketTakesInPartsDeliversEveryByte) {
    // One second, set on the client's socket: a blocked send returns after that with the part it
    // has taken so far.
    const timeval shortWait{1, 0};
    ASSERT_EQ(setsockopt(client.get(), SOL_SOCKET, SO_SNDTIMEO, &shortWait, sizeof shortWait), 0);
    const int small = 16 << 10;
    ASSERT_EQ(setsockopt(client.get(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    ASSERT_EQ(setsockopt(server.peer(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    // 1 MiB at up to 8 KiB per read takes at least 128 reads, and with 20 ms after each that is
    // about 2.5 seconds, well beyond the one-second send time-out.
    std::vector<BYTE> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 13);
    std::vector<BYTE> arrived;
    std::thread reader([&] {
        BYTE chunk[8 << 10];
        ssize_t n;
        while (arrived.size() < block.size() && (n = ::recv(server.peer(), chunk, sizeof chunk, 0)) > 0) {
            arrived.insert(arrived.end(), chunk, chunk + n);
            std::this_thread::sleep_for(20ms);
        }
    });
    // Carries the filter's descriptor from the sending thread, which must install the filter on
    // itself, to the test's thread, which answers the calls.
    std::promise<int> filtered;
    std::atomic<bool> sendReturned = false;
    DWORD count = static_cast<DWORD>(block.size());
    bool sent = false;
    std::thread sender([&] {
        // Matches only sendto on the client's descriptor, so other system calls of this thread are
        // neither held up nor counted.
        const testing_support::FilteredCall sends[] = {{.number = __NR_sendto,
                                                        .action = testing_support::kHandedOver,
                                                        .argument = 0,
                                                        .test = testing_support::FilteredCall::Test::Is,
                                                        .value = static_cast<std::uint32_t>(client.get())}};
        const int listener = testing_support::installFilter(sends);
        // Must happen before the send. The first sendto waits for an answer, and the test's thread
        // can answer only once it has the descriptor.
        filtered.set_value(listener);
        if (listener >= 0)
            sent = SocketSend("srv", "peer", client.get(), block.data(), count, 0);
        // Set whether or not the send succeeded, as callsUntil runs until it sees this flag.
        sendReturned = true;
        // The reader then ends at the end of what was sent, whatever the send did.
        (void)::shutdown(client.get(), SHUT_WR);
    });
    // Waits until the sending thread has tried to install the filter, then owns the descriptor and
    // closes it at the end of the test.
    const platform::UniqueFd listener(filtered.get_future().get());
    const int sendCalls = listener ? callsUntil(listener.get(), sendReturned) : 0;
    sender.join();
    reader.join();
    // Checked only after both joins, because leaving the test with a thread still joinable would
    // end the whole process.
    if (!listener)
        GTEST_SKIP() << "the sends are counted by a call filter, which this system does not give";
    // A single call would mean that the block went out in one piece, and sending the remainder
    // would not have been tested.
    EXPECT_GT(sendCalls, 1) << "the send was taken whole";
    EXPECT_TRUE(sent);
    EXPECT_EQ(count, block.size());
    EXPECT_TRUE(arrived == block);
}

TEST_F(SocketTransferTest, ASendToAGonePeerReportsASendEvent) {
    server.reset();
    // Gives the reset time to reach the client's end.
    std::this_thread::sleep_for(20ms);
    const std::vector<BYTE> block(65536, 0x55);
    bool sent = true;
    // A send may still succeed before the reset is noticed, so it is repeated until one fails, at
    // most 100 times.
    for (int attempt = 0; attempt < 100 && sent; ++attempt) {
        DWORD count = static_cast<DWORD>(block.size());
        sent = SocketSend("srv", "peer", client.get(), block.data(), count, 0);
    }
    EXPECT_FALSE(sent);
    // The expected text stops before the number, so the test does not depend on which error the
    // system reports.
    EXPECT_THAT(takeLog(), HasSubstr("TorvaIISendRecv: failed on port: peer returned -1 with wsaGLE code: "));
    EXPECT_THAT(nextEvent(), HasSubstr("Event ID: 0xc002004d, category 2"));
}

TEST_F(SocketTransferTest, TransfersAreTracedFromLevelSix) {
    // The same receive is made on both sides of the threshold: silent at TRACE_DEBUG2, traced at
    // TRACE_DEBUG3.
    StoreTraceLevel(TRACE_DEBUG2);
    server.send("A");
    DWORD count = 1;
    ASSERT_TRUE(SocketRecv("srv", "peer", client.get(), buffer, count, 0));
    EXPECT_THAT(takeLog(), Not(HasSubstr("srv rx:")));

    StoreTraceLevel(TRACE_DEBUG3);
    server.send("B");
    ASSERT_TRUE(SocketRecv("srv", "peer", client.get(), buffer, count, 0));
    EXPECT_THAT(takeLog(), HasSubstr(" srv rx: 0x42 (B) "));
    count = 3;
    ASSERT_TRUE(SocketSend("srv", "peer", client.get(), reinterpret_cast<const BYTE*>("CMD"), count, 0));
    // A single byte is traced on one line with its character, while these three bytes appear as a
    // hex dump.
    EXPECT_THAT(takeLog(), HasSubstr("srv tx: HexDump: srv, 3 bytes at"));
}

TEST_F(SocketTransferTest, ASocketServesAsPortReadAndWrite) {
    // Lets functions written for port handles work on the socket. The client still owns the
    // descriptor and closes it.
    const HANDLE asPort = SocketAsHandle(client.get());
    // Starts at a value no transfer here can give, so the checks show that the call itself wrote
    // the count.
    DWORD moved = 99;
    EXPECT_TRUE(WritePortAsFile("srv", asPort, "peer", reinterpret_cast<const BYTE*>("AB"), 2, moved));
    EXPECT_EQ(moved, 2u);
    char arrived[2];
    ASSERT_EQ(::recv(server.peer(), arrived, 2, MSG_WAITALL), 2);

    server.send("XYZ");
    moved = 99;
    EXPECT_TRUE(ReadPortAsFile("srv", asPort, "peer", buffer, 3, moved));
    EXPECT_EQ(moved, 3u);
    EXPECT_EQ(received(3), "XYZ");

    server.close();
    moved = 99;
    EXPECT_FALSE(ReadPortAsFile("srv", asPort, "peer", buffer, 3, moved));
    // After the peer has closed, the failed read must set the count to 0 and not leave the 99 in
    // place.
    EXPECT_EQ(moved, 0u);
}

} // namespace
