// The mileage and waypoint downloads against a scripted port: the requests,
// the answers they parse and the ends they stop at.

#include "Zorelo/device/MileageDownload.h"

#include "PortIoFixture.h"
#include "ScriptedPort.h"
#include "tests/Zorelo/device/CheckedAnswer.h"

#include <gtest/gtest.h>

#include <bit>

using device_testing::ScriptedPort;

namespace {

using Bytes = std::vector<BYTE>;

// The callbacks are plain functions without a fixture at hand, so the values collect here; the
// fixture's constructor empties the list before each test.
std::vector<int> g_progress;
void recordProgress(int value) {
    g_progress.push_back(value);
}

// The flag another thread clears while the download runs.
RunFlag* g_runFlag = nullptr;
// g_runFlag starts null and is not checked here, so a test must point it at its flag before
// passing this callback.
void clearFlag(int) {
    *g_runFlag = FALSE;
}

// Low byte first: 0x12345678 with width 4 gives 78 56 34 12. The width may not exceed 4, as a
// shift by 32 bits is undefined.
void putLe(Bytes& bytes, DWORD value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Type byte, length field, data, checksum of length field and data, 0xFF.
Bytes variableAnswer(BYTE type, int lengthWidth, DWORD lengthValue, const Bytes& data) {
    // The length value is written as given, because the two kinds of answer count differently:
    // mileage in bytes, waypoints in words.
    Bytes body;
    putLe(body, lengthValue, lengthWidth);
    body.insert(body.end(), data.begin(), data.end());
    return device_testing::checkedAnswer(type, body);
}

// Each record takes 13 bytes: three values of 4 bytes and a flag byte, which is 0x80 in the first
// record only.
Bytes mileageRecords(int count) {
    Bytes data;
    for (int i = 0; i < count; ++i) {
        putLe(data, std::bit_cast<DWORD>(51.0f + static_cast<float>(i)), 4);
        putLe(data, std::bit_cast<DWORD>(-2.0f), 4);
        // The record's index fills the low bits, so records can be told apart; it must stay below
        // 4096 or it would run into the field at bit 12.
        putLe(data, (26u << 26) | (5u << 22) | (4u << 17) | (3u << 12) | static_cast<DWORD>(i), 4);
        data.push_back(i == 0 ? 0x80 : 0x00);
    }
    return data;
}

// The field counts the answer without its first two bytes. Three records are 39 bytes of data, so
// the field says 45 while the whole answer has 47.
Bytes mileageAnswer(const Bytes& data) {
    return variableAnswer(0x0A, 4, static_cast<DWORD>(data.size() + 6), data);
}

// An odd name gets one more 'w', which keeps the answer a whole number of words. A length of 255
// therefore puts 256 characters on the line, and a reader that ignored the length byte would take
// one too many.
Bytes waypointAnswer(BYTE nameLength) {
    Bytes data(22, 0x11);
    data[11] = nameLength; // offset 14 of the answer
    data.insert(data.end(), nameLength + nameLength % 2, 'w');
    // For a name of 4 the data is 26 bytes and the total 32, so the length field says 15 words.
    const DWORD total = static_cast<DWORD>(1 + 2 + data.size() + 3);
    return variableAnswer(0x09, 2, (total - 2) / 2, data);
}

// The context holds the address of canRun and the handle of port, so both are declared before it.
// The length starts at 99 to show whether a call wrote it.
class DownloadsTest : public device_testing::PortIoFixture {
protected:
    DownloadsTest() { g_progress.clear(); }

    ScriptedPort port;
    RunFlag canRun{TRUE};
    SendContext context{"caller", port.port(), "ttyTEST", 2, &canRun, 5, 15};
    std::vector<MileagePoint> points;
    std::vector<WaypointRecord> waypoints;
    DWORD length = 99;
};

TEST_F(DownloadsTest, MileageAnswerOfThreeRecordsGivesThreePoints) {
    port.send(mileageAnswer(mileageRecords(3)));
    ASSERT_TRUE(GetTorvaMileage(0x12345678, points, context, length, recordProgress));
    EXPECT_EQ(port.writes(), (std::vector<Bytes>{{0x24, 0x24, 0x24, 0x06, 0x00, 0x78, 0x56, 0x34, 0x12, 0x18,
                                                  0x01, 0xFF, 0xFF}}));
    EXPECT_EQ(length, 5u + 13u * 3u + 3u);
    ASSERT_EQ(points.size(), 3u);
    // An exact comparison works because 51 + 2 has no rounding in a float and its bits travel
    // unchanged.
    EXPECT_EQ(points[2].latitude, 53.0f);
    EXPECT_TRUE(points[0].StartOfJourney());
    EXPECT_EQ(points[2].packedTime & 0x3F, 2u);
    EXPECT_FALSE(g_progress.empty());
    EXPECT_EQ(g_progress.back(), 100);
}

TEST_F(DownloadsTest, AnAnswerWithoutPointsIsAnEmptySuccess) {
    port.send({0x0A, 0x00, 0x00, 0x00, 0x00, 0xFF});
    ASSERT_TRUE(GetTorvaMileage(0, points, context, length, nullptr));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(length, 4u);
}

TEST_F(DownloadsTest, DataThatIsNotWholeRecordsGivesTheWholeOnes) {
    Bytes data = mileageRecords(2);
    // The data is now 33 bytes, two records of 13 and 7 left over. The length field counts the
    // extra bytes too, so the answer itself is well formed.
    data.resize(data.size() + 7, 0x42);
    port.send(mileageAnswer(data));
    ASSERT_TRUE(GetTorvaMileage(0, points, context, length, nullptr));
    EXPECT_EQ(points.size(), 2u);
}

TEST_F(DownloadsTest, AFailedMileageReadReportsNoLength) {
    port.silence(12);
    EXPECT_FALSE(GetTorvaMileage(0, points, context, length, nullptr));
    // Zero rather than the initial 99 shows that the failed call sets the length itself.
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(points.empty());
}

TEST_F(DownloadsTest, WaypointsComeUntilTheEndMarkerWithTheirCountAsProgress) {
    port.send(waypointAnswer(4)).send(waypointAnswer(255)).send({0x09, 0x00, 0x00, 0xFF});
    DWORD bytes = 99;
    ASSERT_TRUE(GetTorvaWayPoints(waypoints, context, bytes, recordProgress));
    ASSERT_EQ(waypoints.size(), 2u);
    EXPECT_STREQ(waypoints[0].name.data(), "wwww");
    EXPECT_EQ(std::string(waypoints[1].name.data()).size(), 255u);
    EXPECT_EQ(g_progress, (std::vector<int>{1, 2, 100}));
    // The 21 bytes match three requests of 7 bytes, one for each waypoint and one answered by the
    // end marker; the sizes of the answers do not enter into it.
    EXPECT_EQ(bytes, 3u * 7u);
    EXPECT_EQ(port.writes().front(), (Bytes{0x23, 0x23, 0x23, 0x00, 0x00, 0xFF, 0xFF}));
}

TEST_F(DownloadsTest, AnEmptyWaypointListIsOneRequestAndOneProgressOf100) {
    port.send({0x09, 0x00, 0x00, 0xFF});
    DWORD bytes = 0;
    ASSERT_TRUE(GetTorvaWayPoints(waypoints, context, bytes, recordProgress));
    EXPECT_TRUE(waypoints.empty());
    EXPECT_EQ(g_progress, std::vector<int>{100});
    Bytes buffer;
    // Starts at 1 so that the zero below must come from the call.
    DWORD flatLength = 1;
    ASSERT_TRUE(FlattenWaypointList(waypoints, buffer, flatLength));
    EXPECT_EQ(flatLength, 0u);
}

TEST_F(DownloadsTest, AnAnswerTooShortForAWaypointEndsTheDownloadKeepingWhatCame) {
    // A well-formed answer of 6 bytes: its length field says 2 words.
    port.send(waypointAnswer(0)).send({0x09, 0x02, 0x00, 0x04, 0x00, 0xFF});
    DWORD bytes = 0;
    EXPECT_FALSE(GetTorvaWayPoints(waypoints, context, bytes, recordProgress));
    EXPECT_EQ(waypoints.size(), 1u);
    // Progress finishes at 100 even though the download returns false, so 100 alone does not mean
    // success.
    EXPECT_EQ(g_progress.back(), 100);
}

TEST_F(DownloadsTest, AFailedWaypointReadKeepsTheWaypointsReadBefore) {
    port.send(waypointAnswer(2)).silence(12);
    DWORD bytes = 0;
    EXPECT_FALSE(GetTorvaWayPoints(waypoints, context, bytes, nullptr));
    EXPECT_EQ(waypoints.size(), 1u);
}

// The first waypoint's progress call clears the flag. The port would answer further requests, so
// the single write shows that the flag ended the loop, and the true result that such a stop is no
// failure.
TEST_F(DownloadsTest, AClearedFlagStopsTheWaypointsAfterTheCurrentOne) {
    port.send(waypointAnswer(2)).answerEveryWrite();
    g_runFlag = &canRun;
    DWORD bytes = 0;
    EXPECT_TRUE(GetTorvaWayPoints(waypoints, context, bytes, clearFlag));
    EXPECT_EQ(waypoints.size(), 1u);
    EXPECT_EQ(port.writes().size(), 1u);
}

} // namespace
