/*
 * Checks what GetDetails makes of good, refused and missing answers from a scripted port. Each
 * test lets the port answer or stay silent, makes one call, and compares the requests written, the
 * log and the details. An answer with a wrong last byte is logged and asked for again, with three
 * requests in all before the call fails.
 */
#include "Zorelo/device/DeviceDetailsRequest.h"

#include "ScriptedPort.h"
#include "tests/Zorelo/device/CheckedAnswer.h"
#include "tests/support/ProgramLogFixture.h"
#include "tests/support/TextCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using device_testing::ScriptedPort;
using testing_support::occurrences;

namespace {

const std::vector<BYTE> kDetailsRequest = {0x01, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF};

// A details answer with a good checksum and the given last byte.
std::vector<BYTE> detailsAnswer(BYTE last = 0xFF) {
    // The first four bytes are read low byte first as serial number 0x78563412, and the last two,
    // 00 01, as packet size 256.
    const std::vector<BYTE> body = {0x12, 0x34, 0x56, 0x78, 0x27, 0x0A, 1, 2, 3, 4, 0, 0, 0x00, 0x01};
    return device_testing::checkedAnswer(0x01, body, last);
}

class GetDetailsTest : public device_testing::ProgramLogFixture {
protected:
    platform::ManualClock clock{1797318000};
    platform::ScopedClock useClock{clock};
    ScriptedPort port;
    RunFlag canRun{TRUE};
    SendContext context{"caller", port.port(), "ttyTEST", 2, &canRun, 5, 15};
    DevDetails details;
};

TEST_F(GetDetailsTest, TheFirstGoodAnswerFillsTheDetails) {
    port.send(detailsAnswer());
    ASSERT_TRUE(GetDetails(3, details, context));
    EXPECT_EQ(port.writes(), std::vector<std::vector<BYTE>>{kDetailsRequest});
    EXPECT_EQ(details.dwSerialNumber, 0x78563412u);
    EXPECT_EQ(details.dwPacketSize, 256u);
    EXPECT_THAT(takeLog(), testing::HasSubstr("GetDetails:10:SendCommandAndRetrieveData"));
}

TEST_F(GetDetailsTest, ARefusedAnswerIsReportedAndAskedForAgain) {
    // The good answer comes on the third request, the last one allowed, so two refusals are logged
    // and the call still succeeds.
    port.send(detailsAnswer(0xFE)).send(detailsAnswer(0xFE)).send(detailsAnswer());
    EXPECT_TRUE(GetDetails(0, details, context));
    EXPECT_EQ(port.writes().size(), 3u);
    EXPECT_EQ(occurrences(takeLog(), "GetDetails:13"), 2u);
}

TEST_F(GetDetailsTest, ThreeRefusedAnswersFailAfterThreeReports) {
    port.send(detailsAnswer(0xFE)).answerEveryWrite();
    // A value no answer carries, to show that refused answers leave the caller's details
    // untouched.
    details.dwSerialNumber = 42;
    EXPECT_FALSE(GetDetails(6, details, context));
    EXPECT_EQ(port.writes().size(), 3u);
    EXPECT_EQ(occurrences(takeLog(), "GetDetails:13"), 3u);
    EXPECT_EQ(details.dwSerialNumber, 42u);
}

TEST_F(GetDetailsTest, ASilentDeviceFailsAfterThreeExchanges) {
    EXPECT_FALSE(GetDetails(0, details, context));
    // Only a lower bound, as the test leaves open how often one exchange writes its request.
    // Silence is not a refused answer, so GetDetails:13 stays out of the log.
    EXPECT_GE(port.writes().size(), 3u);
    EXPECT_EQ(occurrences(takeLog(), "GetDetails:13"), 0u);
    EXPECT_EQ(details.dwSerialNumber, 0u);
}

} // namespace
