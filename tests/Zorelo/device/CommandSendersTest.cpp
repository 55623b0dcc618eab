/*
 * Checks the command senders and the request batch against a scripted port, with no device
 * attached. A test queues the bytes the device would answer, calls a sender with a frame built by
 * frameFor, and then looks at the result, the answer buffer and the list of writes. That write
 * count is what tells a first success from a retry. The sender tests share one fixture whose
 * context points at the port and the run flag, so answers have to be queued before the call. The
 * batch test needs no port and uses no fixture.
 */
#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/BatchCommands.h"
#include "Zorelo/frames/Checksum.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/RequestFrames.h"

#include "ScriptedPort.h"
#include "tests/Zorelo/device/CheckedAnswer.h"
#include "tests/support/ProgramLogFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using device_testing::checkedAnswer;
using device_testing::ScriptedPort;
using testing::HasSubstr;

namespace {

// Nine bytes beyond the payload are the most a frame needs: the code three times, a 16-bit length,
// a 16-bit checksum and two end bytes. CreateRequest sets length to what it really used, and the
// resize cuts the rest. A frame without payload has no checksum and ends up 7 bytes long.
std::vector<BYTE> frameFor(BYTE code, std::vector<BYTE> payload = {}) {
    std::vector<BYTE> frame(payload.size() + 9);
    DWORD length = static_cast<DWORD>(frame.size());
    EXPECT_TRUE(CreateRequest(code, false, false, frame.data(), length, payload.data(),
                              static_cast<DWORD>(payload.size())));
    frame.resize(length);
    return frame;
}

// Member order matters here. The scoped clock is built from clock, and context takes the port and
// the address of canRun, so each has to be declared after what it refers to.
class SenderTest : public device_testing::ProgramLogFixture {
protected:
    platform::ManualClock clock{1797318000};
    platform::ScopedClock useClock{clock};
    ScriptedPort port;
    RunFlag canRun{TRUE};
    SendContext context{"test", port.port(), "ttyTEST", 2, &canRun, 5, 15};
};

// Each answer is queued for one write, so the expected number of writes shows whether scwa was
// content with the first answer. Types 4 and 5 have no acknowledgement byte, and for them nothing
// may be written at all.
TEST_F(SenderTest, AcknowledgedCommands) {
    struct Case {
        const char* name;
        DWORD deviceType;
        std::vector<std::vector<BYTE>> answers; // one per write
        bool acknowledged;
        size_t writes;
    };
    const Case cases[] = {
        {"type 0 acknowledges", 0, {{0xBB, 0xFF}}, true, 1},
        {"type 6 acknowledges", 6, {{0xFF, 0xBE, 0xFF}}, true, 1},
        {"refused twice", 0, {{0xFD, 0xFF}, {0xFD, 0xFF}}, false, 2},
        {"refused then acknowledged", 3, {{0xFE, 0xFF}, {0xBC, 0xFF}}, true, 2},
        {"wrong acknowledgement then right", 0, {{0xCC, 0xFF}, {0xBB, 0xFF}}, true, 2},
        {"error after a start byte", 0, {{0xBB, 0xFC, 0xFF}}, true, 1},
        {"no acknowledgement for type 5", 5, {{0xAA, 0xFF}}, false, 0},
        {"no acknowledgement for type 4", 4, {}, false, 0},
    };
    const std::vector<BYTE> keepAlive = frameFor(REQ_KEEP_ALIVE);
    for (const Case& c : cases) {
        // Assigning a new port drops leftover answers and recorded writes of the previous case,
        // while the object that context was built from stays the same.
        port = ScriptedPort();
        for (const auto& answer : c.answers)
            port.send(answer);
        EXPECT_EQ(scwa(c.deviceType, keepAlive, context), c.acknowledged) << c.name;
        EXPECT_EQ(port.writes().size(), c.writes) << c.name;
        // A retry has to send the same bytes again, not a frame built anew or changed by the first
        // attempt.
        for (const auto& written : port.writes())
            EXPECT_EQ(written, keepAlive) << c.name;
    }
    EXPECT_THAT(takeLog(), HasSubstr("test:scwa: Bad deviceID 0x5"));
}

TEST_F(SenderTest, Scwa2NamesTheOutcome) {
    // Two refusals are needed, because after a single one the request goes out again and the
    // second answer would decide the outcome.
    port.send({0xFE, 0xFF}).send({0xFE, 0xFF});
    EXPECT_EQ(scwa2(0, frameFor(REQ_KEEP_ALIVE), context), ACK_REFUSED_FE);
    port = ScriptedPort();
    port.send({0xBB, 0xFF});
    EXPECT_EQ(scwa2(0, frameFor(REQ_KEEP_ALIVE), context), ACK_EXPECTED);
}

TEST_F(SenderTest, CheckedAnswerOfKnownLength) {
    // Start byte, 14 body bytes, two checksum bytes and the end byte make the 18 bytes of the
    // buffer.
    const std::vector<BYTE> details = checkedAnswer(0x01, std::vector<BYTE>(14, 0x42));
    std::vector<BYTE> bad = details;
    // Turns one body byte from 0x42 into 0x43 and leaves the checksum alone, so the length and the
    // framing are right and the checksum comparison alone can reject the answer.
    bad[5] ^= 1;
    port.send(bad).send(details);
    std::vector<BYTE> answer(18);
    DWORD length = 18;
    EXPECT_TRUE(SendCommandAndRetrieveData(frameFor(REQ_GET_DETAILS), context, answer.data(), length, 0x01));
    // The length going in is the whole answer, 18; the one coming back leaves out the start byte,
    // though that byte is in the buffer.
    EXPECT_EQ(length, 17u);
    EXPECT_EQ(answer, details);
    EXPECT_EQ(port.writes().size(), 2u);
}

TEST_F(SenderTest, CheckedAnswerRefusedOrWrongLengthIsSentAgain) {
    // The first answer is a refusal behind the expected start byte. The second stops after 3 of 18
    // bytes. Both attempts are then used up, and the call fails.
    port.send({0x01, 0xFD, 0xFF}).send({0x01, 0x01, 0x02});
    std::vector<BYTE> answer(18);
    DWORD length = 18;
    EXPECT_FALSE(SendCommandAndRetrieveData(frameFor(REQ_GET_DETAILS), context, answer.data(), length, 0x01));
    EXPECT_EQ(port.writes().size(), 2u);
}

// type, 16-bit half of the total length less 2, data, checksum over everything after the type, 0xFF
std::vector<BYTE> variableAnswer(BYTE type, std::vector<BYTE> data) {
    // The total is the data plus 6 bytes, so less 2 and halved it is (data + 4) / 2. With 20 data
    // bytes that gives 12, sent as 0x0C 0x00, for 26 bytes in all. The data size has to be even,
    // or the division drops a byte from the claimed length.
    const size_t half = (data.size() + 4) / 2;
    std::vector<BYTE> answer{type, static_cast<BYTE>(half & 0xFF), static_cast<BYTE>(half >> 8)};
    answer.insert(answer.end(), data.begin(), data.end());
    // The sum starts at the first length byte, so the length is covered too. It has to be taken
    // before the checksum itself is appended.
    const WORD sum = Checksum({answer.data() + 1, answer.size() - 1});
    answer.push_back(static_cast<BYTE>(sum & 0xFF));
    answer.push_back(static_cast<BYTE>(sum >> 8));
    answer.push_back(0xFF);
    return answer;
}

TEST_F(SenderTest, VariableLengthAnswers) {
    // In a two-byte answer 0xFF would be filler or the end and 0xFC an error. Inside the data of a
    // long answer both have to come through unchanged.
    std::vector<BYTE> data(20, 0x33);
    data[0] = 0xFF; // a filler value at the first data position is data
    data[1] = 0xFC;
    const std::vector<BYTE> waypoint = variableAnswer(9, data);
    port.send(waypoint);
    std::vector<BYTE> answer;
    EXPECT_TRUE(scarvld(frameFor(REQ_GET_WAYPOINT_LOC), context, answer, 0, nullptr));
    EXPECT_EQ(answer, waypoint);
}

// Type 4: the second byte picks the form; 1 and 3 carry their length after a longer header.
TEST_F(SenderTest, TypeFourAnswerForms) {
    // This form has no length field. Ten bytes, the checksum and the end byte make its fixed 13.
    std::vector<BYTE> fixed{0x04, 0x02, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    const WORD fixedSum = Checksum({fixed.data() + 1, fixed.size() - 1});
    fixed.push_back(static_cast<BYTE>(fixedSum & 0xFF));
    fixed.push_back(static_cast<BYTE>(fixedSum >> 8));
    fixed.push_back(0xFF);
    ASSERT_EQ(fixed.size(), 13u);

    // The 16-bit value at position 6 gives L = 2 x 3 + 9 = 15: 12 bytes, the checksum and 0xFF.
    std::vector<BYTE> longForm{0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x5A, 0x5A, 0x5A, 0x5A};
    const WORD longSum = Checksum({longForm.data() + 1, longForm.size() - 1});
    longForm.push_back(static_cast<BYTE>(longSum & 0xFF));
    longForm.push_back(static_cast<BYTE>(longSum >> 8));
    longForm.push_back(0xFF);
    ASSERT_EQ(longForm.size(), 15u);

    for (const auto& expected : {fixed, longForm}) {
        port = ScriptedPort();
        port.send(expected);
        std::vector<BYTE> answer;
        EXPECT_TRUE(scarvld(frameFor(REQ_GET_NEXT_USER_UPDATE), context, answer, 0, nullptr));
        EXPECT_EQ(answer, expected);
    }
}

TEST_F(SenderTest, VariableLengthAnswerWithoutData) {
    port.send({0x04, 0x04, 0x00, 0x00});
    // Starts with old content to show that an answer without data empties the vector, rather than
    // leaving what the caller had in it.
    std::vector<BYTE> answer{1, 2, 3};
    EXPECT_TRUE(scarvld(frameFor(REQ_GET_WAYPOINT_LOC), context, answer, 0, nullptr));
    EXPECT_TRUE(answer.empty());

    // Without data, any other answer is its four header bytes: type 4 too,
    // when its second byte is not one of the forms.
    for (const BYTE type : {0x09, 0x04}) {
        port = ScriptedPort();
        port.send({type, 0x00, 0x00, 0x07});
        EXPECT_TRUE(scarvld(frameFor(REQ_GET_WAYPOINT_LOC), context, answer, 0, nullptr));
        EXPECT_EQ(answer, (std::vector<BYTE>{type, 0x00, 0x00, 0x07}));
    }
}

// The length of a type 10 answer is 32 bits wide, low byte first, so these bytes claim 0x7FFFFFFF.
// Each bad answer uses up one of the two attempts, and the caller's vector stays empty.
TEST_F(SenderTest, ImpossibleLengthsAreBadReads) {
    // Type 10 claims more than any mileage log; type 7 carries no data at all.
    port.send({0x0A, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}).send({0x07, 0x01, 0x00, 0x00});
    std::vector<BYTE> answer;
    EXPECT_FALSE(scarvld(frameFor(REQ_GET_MILEAGE_DATA, {0, 0, 0, 0}), context, answer, 0, nullptr));
    EXPECT_EQ(port.writes().size(), 2u);
    EXPECT_TRUE(answer.empty());
}

// A mileage header is six bytes; an answer that claims fewer in all cannot
// be read as its length says, and the request goes out again.
TEST_F(SenderTest, ALengthShorterThanTheBytesHeldIsABadRead) {
    // The smallest log here: the length 7 counts everything except two bytes, so the whole answer
    // is 9 bytes, one of them data.
    std::vector<BYTE> log{0x0A, 0x07, 0, 0, 0, 0x44};
    const WORD sum = Checksum({log.data() + 1, log.size() - 1});
    log.push_back(static_cast<BYTE>(sum & 0xFF));
    log.push_back(static_cast<BYTE>(sum >> 8));
    log.push_back(0xFF);
    // The type 9 length counts in halves: 1 stands for 2 x 1 + 2 = 4 bytes, fewer than the six
    // already read. Taking it at its word would leave a negative number of bytes to fetch.
    port.send({0x09, 0x01, 0x00, 0x00, 0x00, 0x00}).send(log);
    std::vector<BYTE> answer;
    EXPECT_TRUE(scarvld(frameFor(REQ_GET_MILEAGE_DATA, {0, 0, 0, 0}), context, answer, 0, nullptr));
    EXPECT_EQ(port.writes().size(), 2u);
    EXPECT_EQ(answer, log);
}

TEST_F(SenderTest, MileageRequestIsRepeatedByteForByte) {
    const std::vector<BYTE> request = frameFor(REQ_GET_MILEAGE_DATA, {1, 2, 3, 4});
    std::vector<BYTE> points(13, 0x21);
    // Thirteen data bytes give the length 19, and the whole log is 19 + 2 = 21 bytes.
    std::vector<BYTE> log{0x0A, static_cast<BYTE>(points.size() + 6), 0, 0, 0};
    log.insert(log.end(), points.begin(), points.end());
    const WORD sum = Checksum({log.data() + 1, log.size() - 1});
    log.push_back(static_cast<BYTE>(sum & 0xFF));
    log.push_back(static_cast<BYTE>(sum >> 8));
    log.push_back(0xFF);
    ASSERT_EQ(log.size(), points.size() + 8u);
    // The silence outlasts the first attempt, so the log answers the second write. Both writes are
    // then compared with the original frame, payload included.
    port.silence(8).send(log);
    std::vector<BYTE> answer;
    EXPECT_TRUE(scarvld(request, context, answer, 0, nullptr));
    ASSERT_EQ(port.writes().size(), 2u);
    EXPECT_EQ(port.writes()[0], request);
    EXPECT_EQ(port.writes()[1], request);
    EXPECT_EQ(answer, log);
}

// An item is its code and payload; with the last argument true a checksum follows. The first item
// takes 4 bytes. The second takes 5, with 9 + 9 + 2 = 20 stored as 20, 0.
TEST(RequestBatch, AddsRefusesAndRemovesAcknowledgedItems) {
    RequestBatch batch(16);
    const BYTE a[] = {1, 2, 3};
    const BYTE b[] = {9, 9};
    EXPECT_TRUE(batch.AddItem(REQ_ADD_LOCATION, a, false));
    EXPECT_FALSE(batch.AddItem(REQ_ADD_LOCATION, a, false)); // already in
    EXPECT_TRUE(batch.AddItem(REQ_SET_PROGRESS, b, true));
    EXPECT_FALSE(batch.AddItem(REQ_ADD_LOCATION, b, true)); // 9 + 4 + 3 reaches 16
    EXPECT_EQ(batch.Bytes(), (std::vector<BYTE>{2, 1, 2, 3, 30, 9, 9, 20, 0}));

    // Acknowledgements match the items by position. The first byte equals 0xBB and removes the
    // first item; the second does not, so its item stays to be sent again.
    const BYTE acks[] = {0xBB, 0x00};
    batch.RemoveAcknowledged(acks, 0xBB);
    EXPECT_EQ(batch.Bytes(), (std::vector<BYTE>{30, 9, 9, 20, 0}));

    // With too little room nothing is copied, and length is set to the size a caller has to
    // provide.
    DWORD length = 2;
    EXPECT_FALSE(batch.CopyOut(nullptr, length));
    EXPECT_EQ(length, 5u);
}

} // namespace
