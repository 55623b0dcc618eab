/*
 * Checks the lowest reading layer: how single bytes from the port become a two-byte answer, a long
 * body, a retryable error or a final one. Each test scripts what arrives and when, then calls the
 * reader and inspects the result, the buffer and the byte count. The manual clock is what timeouts
 * are measured on. The run flag decides between the two error results for silence and error
 * characters: raised gives READ_ERROR_CONTINUE, lowered gives READ_ERROR_BREAK.
 */
#include "Zorelo/device/DeviceAnswers.h"

#include "ScriptedPort.h"
#include "tests/support/ProgramLogFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using device_testing::ScriptedPort;
using testing::HasSubstr;

namespace {

constexpr DWORD kTimeout = 5;

class AnswerReadTest : public device_testing::ProgramLogFixture {
protected:
    platform::ManualClock clock{1797318000};
    platform::ScopedClock useClock{clock};
    ScriptedPort port;
    RunFlag canRun{TRUE};
    // Large enough for the longest read here, a start byte and 1027 more.
    std::vector<BYTE> buffer = std::vector<BYTE>(1100, 0);
    DWORD bytesRead = 0;

    // Every call gets a fresh read state, so error characters counted in one read do not carry
    // over to the next. The start byte lands in buffer[0] and the rest behind it, and bytesRead
    // counts only the rest. With expectedFirst 0 several start bytes are taken.
    int read(DWORD toRead, BYTE expectedFirst = 0) {
        AnswerReadState state;
        return ReadDataFromDev({.logText = "test",
                                .port = port.port(),
                                .portName = "ttyTEST",
                                .timeout = kTimeout,
                                .category = 2,
                                .expectedFirst = expectedFirst,
                                .canRun = &canRun},
                               state, buffer.data(), toRead, bytesRead);
    }
};

struct AckCase {
    const char* name;
    std::vector<BYTE> sent;
    bool canRun;
    int result;
    BYTE first;
    BYTE second;
};

// The 0xFF ends an answer once a start byte is held; before that it is skipped. A newer start byte
// replaces the held one, which is why 0xFD, 0xFC, 0xFF yields 0xFC as data, while 0xFC at the very
// beginning is an error. Boot loader text ends the read for good even with the run flag up.
TEST_F(AnswerReadTest, TwoByteAnswers) {
    const AckCase cases[] = {
        {"filler before the acknowledgement", {0xFF, 0xFF, 0xBB, 0xFF}, true, READ_OK, 0xBB, 0xFF},
        {"latest start byte wins", {0xFD, 0xFC, 0xFF}, true, READ_OK, 0xFC, 0xFF},
        {"refusal", {0xFD, 0xFF}, true, READ_OK, 0xFD, 0xFF},
        {"error character", {0xFC, 0xFF}, true, READ_ERROR_CONTINUE, 0, 0},
        {"error character while stopping", {0xFC, 0xFF}, false, READ_ERROR_BREAK, 0, 0},
        {"three error characters", {0xFC, 0xFC, 0xFC, 0xBB, 0xFF}, true, READ_ERROR_CONTINUE, 0, 0},
        {"boot loader chatter", {'A', 'T', 'T', 'T', 'T', 'T', 'T'}, true, READ_ERROR_BREAK, 'A', 'T'},
    };
    for (const AckCase& c : cases) {
        port = ScriptedPort();
        port.send(c.sent);
        canRun = c.canRun ? TRUE : FALSE;
        // The error cases expect zeros, so bytes of the previous case have to be cleared first.
        std::fill(buffer.begin(), buffer.end(), 0);
        bytesRead = 0;
        EXPECT_EQ(read(1), c.result) << c.name;
        EXPECT_EQ(buffer[0], c.first) << c.name;
        EXPECT_EQ(buffer[1], c.second) << c.name;
        if (c.result == READ_OK) {
            EXPECT_EQ(bytesRead, 1u) << c.name;
        }
    }
}

TEST_F(AnswerReadTest, ErrorCharacterIsLoggedAndCounted) {
    port.send({0xFC, 0xFF});
    EXPECT_EQ(read(1), READ_ERROR_CONTINUE);
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("test:rdfd: currchar is g_bErr, inc dwErrCharCount 0"));
    EXPECT_THAT(log, HasSubstr("test:rdfd:46 Can run, setting READ_ERROR_CONTINUE"));
}

TEST_F(AnswerReadTest, SilenceEndsAfterTheTimeout) {
    const std::time_t start = clock.now();
    EXPECT_EQ(read(1), READ_ERROR_CONTINUE);
    // The wait ends once more than the timeout has passed on the clock, not exactly at it.
    EXPECT_GT(clock.now() - start, static_cast<std::time_t>(kTimeout));
    canRun = FALSE;
    EXPECT_EQ(read(1), READ_ERROR_BREAK);
}

// The first 0xBB is given up after the pause and the same call starts over, so the caller sees one
// good answer and need not send again.
TEST_F(AnswerReadTest, LateSecondByteRestartsTheRead) {
    port.send({0xBB}).silence().send({0xBB, 0xFF});
    EXPECT_EQ(read(1), READ_OK);
    EXPECT_EQ(buffer[0], 0xBB);
    EXPECT_EQ(buffer[1], 0xFF);
    EXPECT_THAT(takeLog(), HasSubstr(":54 *** BAD DATA - RESTARTING"));
}

// Each 0xBB replaces the one before and no end byte follows. Arriving bytes must not extend the
// wait, or such a stream would hold the reader.
TEST_F(AnswerReadTest, AFloodOfStartBytesEndsAtTheTimeout) {
    port.send(std::vector<BYTE>(200, 0xBB));
    EXPECT_EQ(read(1), READ_ERROR_CONTINUE);
}

// A refusal can arrive where a block was asked for. The read succeeds with one byte, so callers
// have to check bytesRead and not the result alone.
TEST_F(AnswerReadTest, ShortAnswerEndsALongRead) {
    port.send({0xFD, 0xFF});
    EXPECT_EQ(read(1027), READ_OK);
    EXPECT_EQ(bytesRead, 1u);
}

TEST_F(AnswerReadTest, BodyArrivesInPiecesAndMayStartWithFiller) {
    // 1024 data bytes, two checksum bytes and the end byte, without the start byte.
    std::vector<BYTE> body(1027, 0x11);
    body[0] = 0xFF; // must not be taken for a short answer: more than one byte arrives
    port.send({0x03})
        .send({body.begin(), body.begin() + 500})
        .silence(2)
        .send({body.begin() + 500, body.end()});
    EXPECT_EQ(read(1027, 0x03), READ_OK);
    EXPECT_EQ(bytesRead, 1027u);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), buffer.begin() + 1));
}

TEST_F(AnswerReadTest, SilenceInsideABodyEndsTheRead) {
    port.send({0x03}).send(std::vector<BYTE>(100, 0x22));
    EXPECT_EQ(read(1027, 0x03), READ_ERROR_CONTINUE);
}

// A port failure breaks at either stage, before the start byte or inside the body, although the
// run flag is still up.
TEST_F(AnswerReadTest, AFailedPortReadBreaks) {
    port.failRead();
    EXPECT_EQ(read(1), READ_ERROR_BREAK);
    port = ScriptedPort();
    port.send({0x03}).failRead();
    EXPECT_EQ(read(10, 0x03), READ_ERROR_BREAK);
}

// No start byte is looked for or stored here: the body begins at index 0, and filler and error
// values count like any other byte. The two pieces are joined until all four are there.
TEST_F(AnswerReadTest, BodyReaderTakesEveryByteAsData) {
    port.send({0xFF, 0xFC, 0x01}).send({0x02});
    std::vector<BYTE> body(4);
    EXPECT_EQ(ReadAnswerBody({.logText = "test",
                              .port = port.port(),
                              .portName = "ttyTEST",
                              .timeout = kTimeout,
                              .category = 2,
                              .canRun = &canRun},
                             body.data(), 4),
              READ_OK);
    EXPECT_EQ(body, (std::vector<BYTE>{0xFF, 0xFC, 0x01, 0x02}));
}

TEST_F(AnswerReadTest, WaitForCharReportsTimeLeftOrTimeout) {
    BYTE last = 0;
    port.send({0x41});
    // The character is there at once, so all 10 seconds are left. The next call waits for 0x55,
    // gets nothing, returns 258 and clears the last character. With the flag down the result is
    // -1.
    EXPECT_EQ(WaitForCharFromDev(2, "t", port.port(), 10, 0, canRun, last), 10);
    EXPECT_EQ(last, 0x41);
    EXPECT_EQ(WaitForCharFromDev(2, "t", port.port(), 3, 0x55, canRun, last), 258);
    EXPECT_EQ(last, 0);
    canRun = FALSE;
    EXPECT_EQ(WaitForCharFromDev(2, "t", port.port(), 3, 0, canRun, last), -1);
}

} // namespace
