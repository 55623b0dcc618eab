// The relay of the device's answers to the server: single bytes and bulk
// reads, the answers it hands over whole, the drain after the server's end.
// The device is the master of a pseudo-terminal, the server one end of a
// socket pair.

#include "Zorelo/server/KtToSrv.h"
#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/server/LargeReceive.h"
#include "Zorelo/server/ServerSessionState.h"
#include "common/LoggedThreads.h"
#include "platform/clock/Clock.h"
#include "platform/serial/SerialPort.h"
#include "tests/Zorelo/server/SessionFixture.h"
#include "tests/support/PseudoTerminal.h"

#include <gmock/gmock.h>

#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace {

using namespace session_testing;
using testing::HasSubstr;
using testing::IsEmpty;

// Whole seconds that pass as soon as something sleeps, whichever thread asks.
class FastClock final : public platform::Clock {
public:
    [[nodiscard]] std::time_t now() const override { return m_now; }
    void sleepFor(std::chrono::milliseconds duration) override {
        // Rounds up to whole seconds, so a sleep of 5 ms adds 1 and one of 1500 ms adds 2. The
        // floor of 1 keeps a zero-length sleep from leaving time standing still.
        m_now += std::max<std::time_t>(1, std::chrono::ceil<std::chrono::seconds>(duration).count());
        // A real pause, so that a loop that sleeps on this clock still lets the other threads run.
        std::this_thread::sleep_for(1ms);
    }

private:
    // Atomic because the relay's thread advances it by sleeping while the test's thread reads it.
    std::atomic<std::time_t> m_now{1'000'000};
};

// Joins the relay's two ends: its port leads to the pseudo-terminal that deviceSends writes to,
// its socket to the end that received reads. Globals and params that a test sets before startRelay
// are in place when the thread begins.
class KtToSrvTest : public SessionFixture {
protected:
    KtToSrvTest() {
        setUSBType("test") = USB_TYPE_SERIALCONVERTER;
        port = OpenComPort("test", DevicePortConfig(device.slavePath()));
        // A port that did not open is left for startRelay to report, since a constructor cannot
        // use ASSERT macros.
        if (port != INVALID_HANDLE_VALUE)
            ComPortFromHandle(port)->setTimeouts({200ms, 200ms});
        int pair[2];
        // A stream socket keeps no message boundaries, so the number of sends cannot be seen on
        // the server's side. The tests take it from the relay's log instead.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0) {
            m_relaySide.reset(pair[0]);
            m_serverSide.reset(pair[1]);
        }
        params = std::make_unique<PassThroughParams>(m_relaySide.get(), port);
        // These are globals, so a value left by an earlier test would otherwise reach the next
        // relay.
        g_dwExpectedAnswer = 0;
        g_dwDevice = 0;
    }

    ~KtToSrvTest() override {
        // The relay works on the port, the socket and params, so it is joined before any of them
        // goes. The pointer stays set after a test's own stopRelay or awaitEnd, and the join is
        // then made a second time.
        if (relay)
            stopRelay();
        if (port != INVALID_HANDLE_VALUE)
            CloseComPort("test", port);
    }

    void startRelay() {
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        relay = BeginThread(&KtToSrv, "[ITd] KtToSrv", params.get(), nullptr, false);
        ASSERT_TRUE(relay);
        // Waits up to 200 times 5 ms, one second, for the thread to report itself online. Without
        // this a test could act before the relay runs.
        for (int i = 0; i < 200 && params->bOnline.load() == 0; ++i)
            std::this_thread::sleep_for(5ms);
        ASSERT_EQ(params->bOnline.load(), 1);
    }

    // What the server received, up to count bytes within the time-out.
    Bytes received(std::size_t count, std::chrono::milliseconds timeout = 3s) const {
        Bytes bytes;
        // One deadline for the whole collection; each round polls just for what is left of it.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (bytes.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{m_serverSide.get(), POLLIN, 0};
            // The check for time left comes first because poll takes a negative time-out as
            // waiting without end.
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
                break;
            BYTE chunk[2048];
            // Asks for no more than is still missing, so surplus bytes stay in the socket for a
            // later call.
            const ssize_t n =
                ::recv(m_serverSide.get(), chunk, std::min(sizeof chunk, count - bytes.size()), 0);
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    // Built from iterators, so zero bytes within the answer are kept.
    void deviceSends(const Bytes& bytes) const { device.send(std::string(bytes.begin(), bytes.end())); }

    // Stops the relay, so that everything it does is in the log.
    void stopRelay() const {
        params->bForceExit = 1;
        relay->join();
    }

    void awaitEnd() const {
        // Sets no flag: the relay has to end by itself, and if it does not, this join hangs.
        relay->join();
        EXPECT_EQ(params->bOnline.load(), 0);
    }

    testing_support::PseudoTerminal device;
    HANDLE port = INVALID_HANDLE_VALUE;
    std::unique_ptr<PassThroughParams> params;
    std::unique_ptr<platform::WorkerThread> relay;

private:
    platform::UniqueFd m_relaySide;
    platform::UniqueFd m_serverSide;
};

Bytes settingsAnswer() {
    // 1028 bytes, the same length the tests put into g_dwExpectedAnswer.
    Bytes answer(1028, 0x5A);
    answer[0] = 0x03;
    answer[1] = 0xFF; // the block may hold FF anywhere
    answer[1027] = 0xFF;
    return answer;
}

TEST_F(KtToSrvTest, AnAcknowledgementGoesToTheServerInOneSend) {
    startRelay();
    deviceSends({0xBB, 0xFF});
    EXPECT_EQ(received(2), (Bytes{0xBB, 0xFF}));
    stopRelay();
    EXPECT_THAT(takeLog(), HasSubstr("exited write loop after 1 loops 2 bytes"));
}

TEST_F(KtToSrvTest, DetailsHoldingFFAreCollectedWholeByTheirLength) {
    // Set before the relay starts. With the length known, the FF at index 4 does not end the
    // answer; the relay sets the value back to 0 once all 18 bytes are in.
    g_dwExpectedAnswer = 18;
    startRelay();
    Bytes details(18, 0x11);
    details[0] = 0x01;
    details[4] = 0xFF;
    details[17] = 0xFF;
    deviceSends(details);
    EXPECT_EQ(received(18), details);
    stopRelay();
    EXPECT_THAT(takeLog(), HasSubstr("exited write loop after 1 loops 18 bytes"));
    EXPECT_EQ(g_dwExpectedAnswer.load(), 0u);
}

TEST_F(KtToSrvTest, AnnouncedSettingsAreReadInBulkAndSentInPiecesOf250) {
    g_dwExpectedAnswer = 1028;
    startRelay();
    // Sets the bulk count to 1026, which leaves the last two bytes to single reads.
    CheckForLargeReceive(*params, Bytes{4, 4, 4, 0, 0, 0xFF, 0xFF}, 0, 40);
    const Bytes answer = settingsAnswer();
    deviceSends(answer);
    EXPECT_EQ(received(1028), answer);
    stopRelay();
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("now reading single bytes"));
    // Four pieces of 250 make 1000 bytes, the fifth carries the other 28.
    EXPECT_THAT(log, HasSubstr("exited write loop after 5 loops 1028 bytes"));
    EXPECT_EQ(params->dwCountBytesToReadFromDev.load(), 1u);
}

TEST_F(KtToSrvTest, AnAnswerLongerThanTheCollectionGoesInTwoParts) {
    g_dwExpectedAnswer = 5000;
    // Set by hand to 5000 less the last two bytes, as an announcement would leave it.
    params->dwCountBytesToReadFromDev = 4998;
    startRelay();
    Bytes answer(5000, 0x33);
    answer.back() = 0xFF;
    deviceSends(answer);
    EXPECT_EQ(received(5000), answer);
    stopRelay();
    const std::string log = takeLog();
    // The first part is 16 pieces of 250 and one of 96, together 4096. The other 904 bytes are
    // three pieces of 250 and one of 154.
    EXPECT_THAT(log, HasSubstr("exited write loop after 17 loops 4096 bytes"));
    EXPECT_THAT(log, HasSubstr("exited write loop after 4 loops 904 bytes"));
}

TEST_F(KtToSrvTest, ARefusalEndsABulkReadThatWouldNeverFinish) {
    g_dwExpectedAnswer = 1028;
    startRelay();
    CheckForLargeReceive(*params, Bytes{4, 4, 4, 0, 0, 0xFF, 0xFF}, 0, 40);
    // Two bytes arrive where 1026 were announced. The relay must pass them on and return to single
    // bytes, or the next answer would be counted into the old read.
    deviceSends({0xFE, 0xFF});
    EXPECT_EQ(received(2), (Bytes{0xFE, 0xFF}));
    stopRelay();
    EXPECT_EQ(params->dwCountBytesToReadFromDev.load(), 1u);
    EXPECT_EQ(g_dwExpectedAnswer.load(), 0u);
}

TEST_F(KtToSrvTest, AfterTheServersEndASilentDeviceEndsTheRelayWithoutSending) {
    FastClock clock;
    // Installed before the relay starts, so that its sleeps move this clock; awaitEnd joins the
    // thread before the clock goes out of scope.
    const platform::ScopedClock useClock(clock);
    startRelay();
    const std::time_t start = clock.now();
    params->bSynchronizeEnd = 1;
    awaitEnd();
    EXPECT_EQ(params->bEnd.load(), 1);
    EXPECT_EQ(clock.now() - start, 5);
    // Proving that nothing came costs the full time-out, hence the short one.
    EXPECT_THAT(received(1, 100ms), IsEmpty());
}

TEST_F(KtToSrvTest, AfterTheServersEndTheLastAnswerStillGoes) {
    startRelay();
    // The flag is set before the device answers, so the bytes can arrive while the relay is
    // already draining.
    params->bSynchronizeEnd = 1;
    deviceSends({0xBB, 0xFF});
    EXPECT_EQ(received(2), (Bytes{0xBB, 0xFF}));
    awaitEnd();
}

TEST_F(KtToSrvTest, ARemovalEndsIt) {
    startRelay();
    g_cRemovals = 1;
    awaitEnd();
    EXPECT_EQ(params->bEnd.load(), 1);
}

TEST_F(KtToSrvTest, WithoutTheSerialConverterItDoesNotRead) {
    setUSBType("test") = USB_TYPE_NONE;
    // Started directly, because startRelay asserts that the relay is online, and this one ends at
    // once.
    relay = BeginThread(&KtToSrv, "[ITd] KtToSrv", params.get(), nullptr, false);
    awaitEnd();
    EXPECT_EQ(params->bEnd.load(), 1);
    EXPECT_THAT(takeLog(), HasSubstr("*** using no port functions - aborting ***"));
}

} // namespace
