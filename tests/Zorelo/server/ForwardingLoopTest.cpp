// The forwarding of the server's frames to the device: the frame parser's
// hunt for frame starts, the bytes that reach the port and in which pieces,
// the rewrite of a full progress, the refusal of oversized frames and the
// ends of the loop. The server is one end of a socket pair, the port a
// recorder of writes.

#include "Zorelo/server/ForwardingLoop.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/server/ServerSessionState.h"
#include "sim/common/HexText.h"
#include "tests/Zorelo/server/SessionFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <thread>

#include <sys/socket.h>

namespace {

using namespace session_testing;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// A port that keeps what is written to it, taking at most `piece` bytes a
// write and nothing after `capacity` bytes.
struct RecordingPort {
    // One entry for each write that took something, as hex text.
    std::vector<std::string> writes;
    std::size_t piece = SIZE_MAX;
    std::size_t capacity = SIZE_MAX;
    std::size_t taken = 0;

    // Acts as the port's write operation; the handle is the RecordingPort itself. It takes the
    // smallest of count, piece and the room left, so seven bytes with piece 3 go as 3, 3 and 1. A
    // full port still returns true with written 0, which looks to the caller like a write without
    // progress and not like an error.
    static bool write(const char*, HANDLE port, const char*, const BYTE* buffer, DWORD count,
                      DWORD& written) {
        auto* self = static_cast<RecordingPort*>(port);
        written = static_cast<DWORD>(
            std::min({static_cast<std::size_t>(count), self->piece, self->capacity - self->taken}));
        self->taken += written;
        if (written > 0)
            self->writes.push_back(sim::toHex(std::span(buffer, written)));
        return true;
    }
};

Bytes hex(std::string_view text) {
    return *sim::parseHex(text);
}

// Builds a frame of dataLength + 7 bytes: the code three times, the length low byte first, the
// data and two FF. For 293 the length bytes are 25 01 and the frame has 300 bytes. The data counts
// up from 0 and starts over after 255.
std::string frameOf(BYTE code, std::size_t dataLength) {
    Bytes frame{code, code, code, static_cast<BYTE>(dataLength), static_cast<BYTE>(dataLength >> 8)};
    for (std::size_t i = 0; i < dataLength; ++i)
        frame.push_back(static_cast<BYTE>(i));
    frame.push_back(0xFF);
    frame.push_back(0xFF);
    return std::string(frame.begin(), frame.end());
}

class ForwardingLoopTest : public SessionFixture {
protected:
    ForwardingLoopTest() {
        program.configuration().CtrlFlags = 0;
        g_bProgressEndsSync = 1;
        g_bWritingFirmware = 0;
    }

    // Sends the bytes as the server and runs the loop until it ends; with
    // `close` the server closes after its bytes. `later`, when given, goes on
    // sending on the server's socket beside the loop.
    LONG forward(std::string_view bytes, bool close = true, std::function<void(int)> later = {}) {
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        m_session.reset(pair[0]);
        m_server.reset(pair[1]);
        // Sent before the loop reads anything, so the bytes have to fit the socket's buffer.
        EXPECT_EQ(::send(m_server.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
        // Only the sending side is shut: the loop meets the end of the stream once the bytes are
        // used up, while the descriptor stays open.
        if (close)
            ::shutdown(m_server.get(), SHUT_WR);
        std::thread sender;
        if (later)
            sender = std::thread(later, m_server.get());
        ServerSession session(*dialog, *translations, program);
        // Kept in a member so that a test can read the end flags after the loop is gone.
        params = std::make_unique<PassThroughParams>(m_session.get(), &port);
        params->bOnline = 1;
        ForwardingLoop(session, *params, DevicePort{params->hPort, {nullptr, &RecordingPort::write}}).Run();
        // The sender uses m_server, and destroying a thread object that is still joinable would
        // end the program, so it is joined before the return.
        if (sender.joinable())
            sender.join();
        return session.nSynchronised;
    }
    LONG forward(const Bytes& bytes, bool close = true, std::function<void(int)> later = {}) {
        return forward(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), close,
                       std::move(later));
    }

    RecordingPort port;
    std::unique_ptr<PassThroughParams> params;

private:
    platform::UniqueFd m_session;
    platform::UniqueFd m_server;
};

struct ForwardCase {
    const char* name;
    const char* sent;
    std::vector<std::string> written;
};

class ForwardedFrames : public ForwardingLoopTest, public testing::WithParamInterface<ForwardCase> {};

TEST_P(ForwardedFrames, ReachThePortWhole) {
    EXPECT_EQ(forward(hex(GetParam().sent)), -1);
    EXPECT_THAT(port.writes, ElementsAreArray(GetParam().written));
    EXPECT_EQ(params->bEnd.load(), 1);
}

// A frame is its length + 7 bytes, so a length of ten gives 17; the last two bytes are taken even
// when they are not FF FF, as 0B 0C show. F1 is taken as twelve bytes: its 00 02, read as a
// length, would ask for 512 data bytes. The codes 00 and FF start nothing, so the 14 bytes before
// the first 10 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Parser, ForwardedFrames,
    testing::Values(
        ForwardCase{"FillBytesAreDropped", "00 00 FF 07 07 07 00 00 FF FF", {"07 07 07 00 00 FF FF"}},
        // AA and the first 06 go together; 06 06 00 starts nothing either.
        ForwardCase{"AStrayByteCostsTheFrame",
                    "AA 06 06 06 00 00 FF FF 07 07 07 00 00 FF FF",
                    {"07 07 07 00 00 FF FF"}},
        ForwardCase{"StartCommunicationIsTwelveBytes",
                    "F1 F1 F1 00 02 FF FD 12 34 56 FF FF",
                    {"F1 F1 F1 00 02 FF FD 12 34 56 FF FF"}},
        ForwardCase{"CodesZeroAndFFNeverStartAFrame",
                    "FF FF FF 00 00 FF FF 00 00 00 00 00 FF FF 10 10 10 00 00 FF FF",
                    {"10 10 10 00 00 FF FF"}},
        ForwardCase{"ALengthOfTenIsSeventeenBytes",
                    "05 05 05 0A 00 01 02 03 04 05 06 07 08 09 0A 0B 0C",
                    {"05 05 05 0A 00 01 02 03 04 05 06 07 08 09 0A 0B 0C"}},
        ForwardCase{"FramesFollowOneAnother",
                    "01 01 01 00 00 FF FF 04 04 04 00 00 FF FF",
                    {"01 01 01 00 00 FF FF", "04 04 04 00 00 FF FF"}}),
    [](const testing::TestParamInfo<ForwardCase>& info) { return std::string(info.param.name); });

struct ProgressCase {
    const char* name;
    DWORD deviceType;
    const char* before; // frames forwarded first
    const char* written;
    LONG result;
};

class FullProgress : public ForwardingLoopTest, public testing::WithParamInterface<ProgressCase> {};

// The progress frame is replaced by the end frame 0B and the result becomes 1, but only for device
// type 0 and not between the firmware frames 1F and 21. In the other cases it goes out unchanged
// and the result is -1.
TEST_P(FullProgress, EndsTheSynchronisationOnlyForTypeZeroOutsideFirmware) {
    g_dwDevice = GetParam().deviceType;
    const std::string progress = "1E 1E 1E 03 00 64 65 00 FF FF";
    EXPECT_EQ(forward(hex(std::string(GetParam().before) + progress)), GetParam().result);
    ASSERT_FALSE(port.writes.empty());
    // Only the last write is compared, as the frames in before are written too.
    EXPECT_EQ(port.writes.back(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Rewrite, FullProgress,
    testing::Values(
        ProgressCase{"TypeZero", 0, "", "0B 0B 0B 00 00 FF FF", 1},
        ProgressCase{"TypeZeroAfterABatch", 0, "09 09 09 02 00 00 00 FF FF ", "0B 0B 0B 00 00 FF FF", 1},
        ProgressCase{"TypeThree", 3, "", "1E 1E 1E 03 00 64 65 00 FF FF", -1},
        ProgressCase{"DuringFirmware", 0, "1F 1F 1F 00 00 FF FF ", "1E 1E 1E 03 00 64 65 00 FF FF", -1},
        ProgressCase{"AfterFirmware", 0, "1F 1F 1F 00 00 FF FF 21 21 21 00 00 FF FF ", "0B 0B 0B 00 00 FF FF",
                     1}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// The empty 1F frame switches to firmware writing and goes out as one write of 7 bytes. The 89
// frame has 293 + 7 = 300 bytes, cut by UFBSize into four pieces of 64 and one of 44.
TEST_F(ForwardingLoopTest, FirmwareBatchesGoInPiecesOfUfbSize) {
    program.configuration().UFBSize = 64;
    forward(frameOf(0x1F, 0) + frameOf(0x89, 293));
    ASSERT_EQ(port.writes.size(), 6u);
    std::vector<std::size_t> sizes;
    // In hex, n bytes take 3n - 1 characters, so (size + 1) / 3 gives the count of bytes back.
    for (const auto& write : port.writes)
        sizes.push_back((write.size() + 1) / 3);
    EXPECT_THAT(sizes, ElementsAre(7, 64, 64, 64, 64, 44));
}

// Without a 1F frame before it the same 300 bytes go in one write, although UFBSize is 64.
TEST_F(ForwardingLoopTest, OutsideFirmwareABatchGoesWhole) {
    program.configuration().UFBSize = 64;
    forward(frameOf(0x89, 293));
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(port.writes[0].size(), 300u * 3 - 1);
}

// 4090 data bytes make a frame of 4097, one more than the 4096 that fit. The refusal ends the
// loop: the valid frame behind it is not written either.
TEST_F(ForwardingLoopTest, AFrameTooLongForTheBufferIsRefused) {
    EXPECT_EQ(forward(frameOf(0x05, 4090) + frameOf(0x10, 0)), -1);
    EXPECT_THAT(port.writes, IsEmpty());
    EXPECT_EQ(params->bEnd.load(), 1);
    EXPECT_THAT(takeLog(), HasSubstr("a frame of 4090 data bytes does not fit"));
}

TEST_F(ForwardingLoopTest, TheLargestFrameThatFitsIsForwarded) {
    forward(frameOf(0x05, 4089));
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(port.writes[0].size(), 4096u * 3 - 1);
}

// The server stays open, so the 0B frame itself has to end the loop, and the 10 frame behind it is
// not written. bSynchronizeEnd is set and bEnd is not, unlike after a frame that breaks off.
TEST_F(ForwardingLoopTest, TheEndFrameFinishesTheSynchronisation) {
    EXPECT_EQ(forward(hex("0B 0B 0B 00 00 FF FF 10 10 10 00 00 FF FF"), false), 1);
    EXPECT_THAT(port.writes, ElementsAre("0B 0B 0B 00 00 FF FF"));
    EXPECT_EQ(params->bSynchronizeEnd.load(), 1);
    EXPECT_EQ(params->bEnd.load(), 0);
}

// A port that takes no more keeps the loop writing until the block's time-out.
TEST_F(ForwardingLoopTest, AnEndFrameWrittenInPartIsNoSuccess) {
    program.configuration().BlockTimeout = 1;
    // After three bytes each write takes nothing, so the 0B frame stays incomplete.
    port.capacity = 3;
    EXPECT_EQ(forward(hex("0B 0B 0B 00 00 FF FF"), false), -1);
    EXPECT_THAT(port.writes, ElementsAre("0B 0B 0B"));
    EXPECT_EQ(params->bEnd.load(), 1);
}

TEST_F(ForwardingLoopTest, AFrameTakenInPiecesByThePortIsWrittenToItsEnd) {
    port.piece = 3;
    EXPECT_EQ(forward(hex("0B 0B 0B 00 00 FF FF"), false), 1);
    EXPECT_THAT(port.writes, ElementsAre("0B 0B 0B", "00 00 FF", "FF"));
}

// Silence between frames, unlike silence inside one, leaves bEnd at 0.
TEST_F(ForwardingLoopTest, ASilentServerEndsItWithTheMessageTimeout) {
    program.configuration().BlockTimeout = 1;
    EXPECT_EQ(forward(hex("10 10 10 00 00 FF FF"), false), -1);
    EXPECT_THAT(port.writes, ElementsAre("10 10 10 00 00 FF FF"));
    EXPECT_EQ(params->bSynchronizeEnd.load(), 1);
    EXPECT_EQ(params->bEnd.load(), 0);
    EXPECT_THAT(takeLog(), HasSubstr("[ITd] Msg timeout"));
}

// A length of ten asks for 17 bytes and only 8 come, so nothing reaches the port.
TEST_F(ForwardingLoopTest, AFrameThatStopsHalfwayIsGivenUp) {
    program.configuration().BlockTimeout = 1;
    EXPECT_EQ(forward(hex("05 05 05 0A 00 01 02 03"), false), -1);
    EXPECT_THAT(port.writes, IsEmpty());
    EXPECT_EQ(params->bEnd.load(), 1);
}

// A hostile server that sends one byte a little before each time-out would
// keep a frame, and the server lock, for ever: the frame as a whole has
// "BlockTimeout" seconds.
TEST_F(ForwardingLoopTest, AFrameTricklingInIsGivenUpAtTheBlockTimeout) {
    program.configuration().BlockTimeout = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(forward(hex("05 05 05 0A 00"), false,
                      [](int server) {
                          // Twelve bytes 300 ms apart would complete the 17-byte frame after 3.6
                          // seconds. No single gap is meant to reach the one-second time-out, so
                          // the limit on the whole frame has to stop it.
                          for (int i = 0; i < 12; ++i) {
                              std::this_thread::sleep_for(300ms);
                              const BYTE byte = static_cast<BYTE>(i);
                              (void)::send(server, &byte, 1, MSG_NOSIGNAL);
                          }
                      }),
              -1);
    EXPECT_THAT(port.writes, IsEmpty());
    EXPECT_EQ(params->bEnd.load(), 1);
    EXPECT_THAT(takeLog(), HasSubstr("of a frame after"));
    // forward() joins the sender, which needs its 3.6 seconds in any case, so the bound has to lie
    // above that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// "CtrlFlags" 1, as shipped, on a port without a drain operation: the wait
// for the transmit buffer is left out, the frame is written all the same.
TEST_F(ForwardingLoopTest, TheTransmitWaitOnAPortWithoutDrainIsLeftOut) {
    program.configuration().CtrlFlags = 1;
    EXPECT_EQ(forward(hex("0B 0B 0B 00 00 FF FF"), false), 1);
    EXPECT_THAT(port.writes, ElementsAre("0B 0B 0B 00 00 FF FF"));
    EXPECT_THAT(takeLog(), Not(HasSubstr("Buffer Empty")));
}

TEST_F(ForwardingLoopTest, ARemovalEndsIt) {
    // Set before the loop starts, so the frame waiting on the socket is not written.
    g_cRemovals = 1;
    EXPECT_EQ(forward(hex("10 10 10 00 00 FF FF")), -1);
    EXPECT_THAT(port.writes, IsEmpty());
    EXPECT_THAT(takeLog(), HasSubstr("[ITd] Device removed"));
}

// Each call replaces the value: a 01 frame sets 18, a 04 frame 1028, and a 10 frame puts it back
// to 0.
TEST_F(ForwardingLoopTest, ExpectedAnswersFollowTheRequest) {
    forward(hex("01 01 01 00 00 FF FF"));
    EXPECT_EQ(g_dwExpectedAnswer.load(), 18u);
    forward(hex("04 04 04 00 00 FF FF"));
    EXPECT_EQ(g_dwExpectedAnswer.load(), 1028u);
    forward(hex("10 10 10 00 00 FF FF"));
    EXPECT_EQ(g_dwExpectedAnswer.load(), 0u);
}

} // namespace
