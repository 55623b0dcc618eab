// Every device command against the simulated device on a pseudo-terminal:
// the frames it receives, what the device makes of them, refusals and
// retries, the downloads and the serial-number and firmware routines.

#include "Zorelo/device/BaudRate.h"
#include "Zorelo/device/DeviceReboot.h"
#include "Zorelo/device/DormantCommands.h"
#include "Zorelo/device/FirmwareUpdate.h"
#include "Zorelo/device/MileageDownload.h"
#include "Zorelo/device/OlderDeviceBlocks.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/device/SerialNumberCommands.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/device/SettingsCommands.h"
#include "platform/serial/SerialPort.h"

#include "DatabaseDouble.h"
#include "SimulatedLinkFixture.h"
#include "tests/support/LondonTime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using Bytes = std::vector<BYTE>;

// Runs the real command routines over a pseudo-terminal and checks them from both ends: the result
// the caller gets, the state the simulated device is left in, and the frames it received since
// connecting. Options describe the device and are filled in before connect(), while faults are
// armed afterwards and count down as requests arrive. Derived fixtures add a time zone, a database
// double or a firmware image. Because the frame list grows through a whole test, later counts
// include the earlier requests.
class SimulatedCommandsTest : public device_testing::SimulatedLinkFixture {
protected:
    // Tells the rate of the computer's end only; the device's end is device->line().rate, and the
    // two can differ. A failed query fails the test and gives 0.
    DWORD portRate() const {
        DWORD rate = 0;
        EXPECT_EQ(ComPortFromHandle(port)->baudRate(rate), 0u);
        return rate;
    }
};

TEST_F(SimulatedCommandsTest, SessionCommandsReachTheDeviceAsTheirFrames) {
    connect();
    ASSERT_TRUE(KeepAlive(0, context));
    ASSERT_TRUE(SetProgress(0, 42, context));
    ASSERT_TRUE(DeleteLocation(0, 7, context));
    ASSERT_TRUE(SetPcReceiveDataParameters(0, 1024, 500, context));
    ASSERT_TRUE(SetOdoValue(0, 1.5f, context));
    EXPECT_EQ(device->session().progress, 42);
    EXPECT_EQ(device->line().blockSize, 1024u);
    EXPECT_EQ(device->line().blockPauseMicroseconds, 500u);
    ASSERT_TRUE(EndCommunication(0, context));
    EXPECT_FALSE(device->session().awake) << "the session is over";
    // In each frame the command byte comes three times, then a length, low byte first, that covers
    // data and check. The check is the sum of the data bytes plus their number: for progress 42
    // that is 2A + 1 = 2B, and for 1.5f, sent as 00 00 C0 3F, it is FF + 4 = 0103, written 03 01.
    // Without data the length is 0 and there is no check.
    EXPECT_THAT(framesSinceConnect(),
                ElementsAre("10 10 10 00 00 FF FF", "1E 1E 1E 03 00 2A 2B 00 FF FF",
                            "03 03 03 06 00 07 00 00 00 0B 00 FF FF",
                            "29 29 29 0A 00 00 04 00 00 F4 01 00 00 01 01 FF FF",
                            "1D 1D 1D 06 00 00 00 C0 3F 03 01 FF FF", "0B 0B 0B 00 00 FF FF"));
}

// FC, then the acknowledgement: the request is sent again, and the late
// acknowledgement of the first attempt is dropped rather than taken as the
// answer to the second, which would leave the second's answer in the port.
TEST_F(SimulatedCommandsTest, ALateAnswerToARequestSentAgainIsDropped) {
    connect();
    fault(&sim::FaultPlan::leadingErrorChar, sim::Countdown(1));
    ASSERT_TRUE(KeepAlive(0, context));
    EXPECT_EQ(framesSinceConnect().size(), 2u);
    // The port should now be empty, so the timeouts are cut to 200 ms to end the next read soon.
    // Such a read succeeds with zero bytes, hence the check on got.
    ComPortFromHandle(port)->setTimeouts({std::chrono::milliseconds(200), std::chrono::milliseconds(200)});
    BYTE left[8];
    DWORD got = 0;
    ASSERT_TRUE(TorvaIIReadFile("test", port, "pty", left, sizeof left, got));
    EXPECT_EQ(got, 0u) << "nothing of either answer is left for the next reader";
}

TEST_F(SimulatedCommandsTest, ARefusedRequestIsSentOnceMoreAndASilentDeviceFails) {
    connect();
    fault(&sim::FaultPlan::refuseResend, sim::Countdown(1));
    EXPECT_TRUE(KeepAlive(0, context));
    // One silence would be made good by the second attempt, so the device has to stay silent for
    // both.
    fault(&sim::FaultPlan::silence, sim::Countdown(sim::Countdown::kAlways));
    waitBriefly();
    EXPECT_FALSE(KeepAlive(0, context));
    EXPECT_EQ(framesSinceConnect().size(), 4u) << "two attempts each";
}

TEST_F(SimulatedCommandsTest, SettingsReadAndWrittenBackChangeOnlyWhatChanged) {
    connect();
    TorvaIISettings settings;
    ASSERT_TRUE(GetTorvaIISettings(0, settings, context));
    EXPECT_EQ(settings.SerialNumber, 1234567u);
    // Copied before the write, because the device's own block is what the write changes.
    const Bytes before = device->settingsBlock();
    settings.Volume = 9;
    ASSERT_TRUE(SetTorvaIISettings(0, settings, WithTimeouts(context, 20, 20)));
    Bytes expected = before;
    // Volume is byte 12, yet byte 8 changes as well, to 20, although the test set no such field.
    // Comparing the whole block shows that nothing else moved.
    expected[8] = 20;
    expected[12] = 9;
    EXPECT_EQ(device->settingsBlock(), expected);
    EXPECT_EQ(framesSinceConnect().back().substr(0, 8), "85 85 85") << "compressed";
}

TEST_F(SimulatedCommandsTest, ASettingsAnswerWithABadChecksumIsReadAgain) {
    connect();
    fault(&sim::FaultPlan::badChecksum, sim::Countdown(3));
    TorvaIISettings settings;
    ASSERT_TRUE(GetTorvaIISettings(0, settings, context));
    // Three spoilt answers and then a good one: 3 + 1 = 4 requests.
    EXPECT_EQ(framesSinceConnect().size(), 4u);
}

TEST_F(SimulatedCommandsTest, BaudRateChangesSwitchBothEnds) {
    connect();
    ASSERT_TRUE(ChangeBaudRate(0, 57600, context));
    ASSERT_TRUE(ChangeBaudRate(0, 300, context)) << "an unknown rate becomes 1200";
    EXPECT_EQ(portRate(), 1200u);
    EXPECT_TRUE(KeepAlive(0, context)) << "both ends at 1200";
    // The device switches once its answer is out, so only its next answer shows the switch.
    EXPECT_EQ(device->line().rate, 1200u);
    ASSERT_TRUE(ChangeBaudRate(0, 57600, context));
    EXPECT_EQ(portRate(), 57600u);
    // The byte after the length is the rate's code: 0B asks for 57600, and the request for 300
    // goes out as 03, the code for 1200. The keep-alive sits between them because it was sent at
    // 1200.
    EXPECT_THAT(framesSinceConnect(),
                ElementsAre("1B 1B 1B 03 00 0B 0C 00 FF FF", "1B 1B 1B 03 00 03 04 00 FF FF",
                            "10 10 10 00 00 FF FF", "1B 1B 1B 03 00 0B 0C 00 FF FF"));
}

TEST_F(SimulatedCommandsTest, APortLeftAtTheOldRateIsNotHeard) {
    connect();
    ASSERT_TRUE(ChangeBaudRate(0, 115200, context));
    // Moves only the computer's end back; the device stays at 115200, so the next request reaches
    // it at the wrong rate.
    ASSERT_EQ(ComPortFromHandle(port)->setBaudRate(57600), 0u);
    waitBriefly();
    EXPECT_FALSE(KeepAlive(0, context));
}

// The points of the simulated log as the link must read them.
std::vector<MileagePoint> expectedPoints(const std::vector<sim::MileageFix>& log, std::size_t from = 0) {
    // Holds the points from index `from` on: 200 of a log of 300 leaves 100, and an index at or
    // past the end leaves none.
    std::vector<MileagePoint> points;
    for (std::size_t i = from; i < log.size(); ++i) {
        const sim::MileageFix& fix = log[i];
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, so January 2045 becomes 145 and 0.
        local.tm_year = fix.time.year - 1900;
        local.tm_mon = fix.time.month - 1;
        local.tm_mday = fix.time.day;
        local.tm_hour = fix.time.hour;
        local.tm_min = fix.time.minute;
        local.tm_sec = fix.time.second;
        // -1 lets mktime decide whether daylight saving applies on that date; a fixed 0 or 1 would
        // put part of the year an hour out.
        local.tm_isdst = -1;
        points.push_back(
            {fix.latitude, fix.longitude, fix.flags, sim::packedTime(fix.time), std::mktime(&local)});
    }
    return points;
}

// The expected times come from mktime, which depends on the zone in force, so the zone object
// lives as long as the fixture and covers both the download and the comparison.
class MileageDownloadTest : public SimulatedCommandsTest {
protected:
    device_testing::LondonTime london;
};

TEST_F(MileageDownloadTest, TenThousandPointsComeAtTheFasterRateAndTheLineGoesBack) {
    options.mileage.seed = 42;
    options.mileage.points = 10'000;
    connect();
    std::vector<MileagePoint> points;
    DWORD length = 0;
    ASSERT_TRUE(ChangeBaudRate(0, 115200, context));
    ASSERT_TRUE(SetPcReceiveDataParameters(0, 1024, 500, context));
    EXPECT_EQ(portRate(), 115200u);
    ASSERT_TRUE(GetTorvaMileage(0, points, WithTimeouts(context, 360, 1200), length, nullptr));
    // The preparations are undone in reverse order, the transfer parameters first and the rate
    // last.
    ASSERT_TRUE(SetPcReceiveDataParameters(0, 0, 0, context));
    ASSERT_TRUE(ChangeBaudRate(0, 57600, context));

    // Thirteen bytes a point and eight more make 130,008, which would not fit in a 16-bit length.
    EXPECT_EQ(length, 5u + 10'000u * 13u + 3u);
    const auto expected = expectedPoints(sim::generateMileageLog(options.mileage));
    // Ends the test on a different count, since the loop below indexes both vectors with one
    // counter. The loop stops at the first difference and names its index.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        ASSERT_EQ(points[i], expected[i]) << "point " << i;
    EXPECT_EQ(portRate(), 57600u);
    EXPECT_TRUE(KeepAlive(0, context)) << "both ends back at 57600";
}

TEST_F(MileageDownloadTest, OnlyThePointsSinceTheStartDateCome) {
    options.mileage.seed = 5;
    options.mileage.points = 300;
    connect();
    const auto log = sim::generateMileageLog(options.mileage);
    std::vector<MileagePoint> points;
    DWORD length = 0;
    // The start is the exact time of point 200, and that point is expected too: the bound is
    // inclusive, giving points 200 to 299.
    ASSERT_TRUE(GetTorvaMileage(sim::packedTime(log[200].time), points, context, length, nullptr));
    EXPECT_EQ(points, expectedPoints(log, 200));
}

TEST_F(MileageDownloadTest, PointsAfter2038KeepTheirTimes) {
    // Replaces the whole structure, so members not named here go back to their defaults.
    options.mileage = {.seed = 9, .points = 50, .firstYear = 2045};
    connect();
    std::vector<MileagePoint> points;
    DWORD length = 0;
    ASSERT_TRUE(GetTorvaMileage(0, points, context, length, nullptr));
    ASSERT_EQ(points.size(), 50u);
    // 0x7FFFFFFF seconds is reached in January 2038, the end of a signed 32-bit time; a time cut
    // to 32 bits could not pass this check.
    EXPECT_GT(points.front().time, std::time_t{0x7FFFFFFF});
    EXPECT_EQ(points, expectedPoints(sim::generateMileageLog(options.mileage)));
}

TEST_F(MileageDownloadTest, AnEmptyLogIsASuccessWithoutPoints) {
    options.mileage.points = 0;
    connect();
    std::vector<MileagePoint> points;
    DWORD length = 0;
    ASSERT_TRUE(GetTorvaMileage(0, points, context, length, nullptr));
    // A caller tells an empty log from a failed download by the result, not by the empty vector.
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(KeepAlive(0, context)) << "nothing of the answer is left on the line";
}

TEST_F(SimulatedCommandsTest, WaypointsComeOneByOneUntilTheEndMarker) {
    options.waypoints = 6;
    connect();
    std::vector<WaypointRecord> waypoints;
    DWORD bytes = 0;
    ASSERT_TRUE(GetTorvaWayPoints(waypoints, context, bytes, nullptr));
    const auto expected = sim::generateWaypoints(6, options.mileage.seed);
    ASSERT_EQ(waypoints.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(waypoints[i].field1, expected[i].field1);
        EXPECT_EQ(waypoints[i].field2, expected[i].field2);
        EXPECT_EQ(waypoints[i].field3, expected[i].field3);
        EXPECT_EQ(waypoints[i].field4, expected[i].field4);
        EXPECT_EQ(waypoints[i].field5, expected[i].field5);
        EXPECT_EQ(waypoints[i].field6, expected[i].field6);
        // Built from a pointer, the string ends at the first zero byte, so whatever follows the
        // name in its array is not compared.
        EXPECT_EQ(std::string(waypoints[i].name.data()), expected[i].name) << i;
    }
    // Six waypoints take seven requests, the last one answered by the end marker. The count takes
    // in 7 for each, that last one included: 49.
    EXPECT_EQ(bytes, 7u * 7u);
    EXPECT_EQ(framesSinceConnect(), std::vector<std::string>(7, "23 23 23 00 00 FF FF"));
}

// The send patterns' step markers in a log, as "<pattern>:<step>", in order.
std::vector<std::string> stepMarkers(const std::string& log) {
    // The colon before and the space after belong to the match, so ":scwa:20 " is found and gives
    // "scwa:20". Being static, the expression is compiled only once.
    static const std::regex marker(":(scwa|SendCommandAndRetrieveData|scarvld):([0-9]+) ");
    std::vector<std::string> markers;
    // The iterator refers to the log and the expression without copying them, so both must outlive
    // the loop. A default-constructed iterator marks the end.
    for (auto it = std::sregex_iterator(log.begin(), log.end(), marker); it != std::sregex_iterator(); ++it)
        markers.push_back((*it)[1].str() + ":" + (*it)[2].str());
    return markers;
}

TEST_F(SimulatedCommandsTest, EachSendPatternMarksItsStepsAtLevelSix) {
    options.mileage.points = 5;
    connect();
    StoreTraceLevel(TRACE_DEBUG3);
    // Remembers where the log stands after connecting, so that markers written by the connection
    // itself are left out.
    const std::size_t start = application.logText().size();
    fault(&sim::FaultPlan::refuseResend, sim::Countdown(1));
    ASSERT_TRUE(KeepAlive(0, context));
    TorvaIISettings settings;
    ASSERT_TRUE(GetTorvaIISettings(0, settings, context));
    std::vector<MileagePoint> points;
    DWORD length = 0;
    ASSERT_TRUE(GetTorvaMileage(0, points, context, length, nullptr));
    const std::string log = application.logText().substr(start);
    // The refused keep-alive shows as a second pair of steps 20 and 30 before its 90. The settings
    // read and the mileage download pass at the first attempt, so their steps come once each.
    EXPECT_THAT(stepMarkers(log),
                ElementsAre("scwa:10", "scwa:20", "scwa:30", "scwa:20", "scwa:30", "scwa:90",
                            "SendCommandAndRetrieveData:10", "SendCommandAndRetrieveData:20",
                            "SendCommandAndRetrieveData:30", "SendCommandAndRetrieveData:90", "scarvld:10",
                            "scarvld:20", "scarvld:30", "scarvld:40", "scarvld:50", "scarvld:90"));
    EXPECT_THAT(log, HasSubstr("GetTorvaMileage:scarvld:10 "));

    // One level lower, the same command must leave no markers at all.
    StoreTraceLevel(TRACE_DEBUG2);
    const std::size_t quiet = application.logText().size();
    ASSERT_TRUE(KeepAlive(0, context));
    EXPECT_THAT(stepMarkers(application.logText().substr(quiet)), IsEmpty());
}

class OlderDeviceCommandsTest : public device_testing::SimulatedLinkFixture {
protected:
    // Set in the constructor because the device type must be known before connect().
    OlderDeviceCommandsTest() { options.deviceType = 5; }
};

TEST_F(OlderDeviceCommandsTest, TheSettingsBlockIsReadAndWrittenInFourPieces) {
    connect();
    const auto block = ReadOlderSettingsBlock(values, context);
    ASSERT_TRUE(block);
    EXPECT_EQ(Bytes(block->begin(), block->end()), device->settingsBlock());
    const auto serial = ReadOlderDeviceMemory(0x7D, 9, values, context);
    ASSERT_TRUE(serial);
    // The number lies in bytes 6 to 8, low byte first: 1234567 is 0x12D687, stored as 87 D6 12.
    EXPECT_EQ((*serial)[6] | (*serial)[7] << 8 | (*serial)[8] << 16, 1234567);

    OlderSettingsBlock changed = *block;
    // A piece is 0x28 = 40 bytes, so offsets 0, 100 and 159 fall in the first, third and fourth.
    // The second is unchanged but is sent all the same, as the four write frames show.
    changed[0] ^= 0x55;
    changed[100] ^= 0x55;
    changed[159] ^= 0x55;
    ASSERT_TRUE(WriteOlderSettingsBlock(changed, values, context));
    EXPECT_EQ(device->settingsBlock(), Bytes(changed.begin(), changed.end()));
    const auto frames = framesSinceConnect();
    ASSERT_EQ(frames.size(), 4u + 1u + 4u);
    // Frames 0 to 3 are the block read and 4 the memory read, so the writes are 5 to 8. The last
    // one starts at 0x78 = 120, three pieces of 40 on.
    EXPECT_EQ(frames[5].substr(0, 20), "F1 F1 F1 00 28 00 00");
    EXPECT_EQ(frames[8].substr(0, 20), "F1 F1 F1 00 28 00 78");
}

TEST_F(OlderDeviceCommandsTest, WrongConnectionValuesAreRefused) {
    connect();
    // Only b is wrong, and by one: 7 would become 8, while 15 steps down to 14 and so stays within
    // 0 to 15.
    const ConnectionValues wrong{values.a, static_cast<BYTE>(values.b == 15 ? 14 : values.b + 1)};
    waitBriefly();
    EXPECT_FALSE(ReadOlderDeviceMemory(0, 40, wrong, context));
}

// Only a device that does not answer is asked again for its identity: a bad
// check byte ends the read at once.
TEST_F(OlderDeviceCommandsTest, TheIdentityReadEndsOnABadCheckByteAndRetriesOnSilence) {
    connect();
    fault(&sim::FaultPlan::badChecksum, sim::Countdown(1));
    EXPECT_FALSE(ReadOlderDeviceIdentity(values, context));
    EXPECT_EQ(framesSinceConnect().size(), 1u);

    waitBriefly();
    fault(&sim::FaultPlan::silence, sim::Countdown(2));
    const auto identity = ReadOlderDeviceIdentity(values, context);
    ASSERT_TRUE(identity);
    EXPECT_EQ((*identity)[6] | (*identity)[7] << 8 | (*identity)[8] << 16, 1234567);
    // The bad check byte cost one request; two silences and the answer that followed add three.
    EXPECT_EQ(framesSinceConnect().size(), 1u + 3u);
}

class UnitCommandsTest : public SimulatedCommandsTest {
protected:
    // The unit and its board get different numbers, so a routine that returned the wrong one of
    // the two would be noticed.
    UnitCommandsTest() {
        options.details.serialNumber = 1234567;
        options.details.pcbSerialNumber = 7654321;
    }
    device_testing::DatabaseDouble database;
};

TEST_F(UnitCommandsTest, RebootsReachEachModeAndItsAnnouncement) {
    connect();
    ASSERT_TRUE(RebootDevice(RebootTarget::BootLoader, "test", context));
    EXPECT_EQ(device->profile().mode, sim::DeviceMode::BootLoader);
    EXPECT_TRUE(AwaitAnnouncement("test", kBootLoaderAnnouncement, 3, context));
    ASSERT_TRUE(RebootDevice(RebootTarget::Application, "test", context));
    EXPECT_TRUE(WaitForApplication(context));
    EXPECT_EQ(device->profile().mode, sim::DeviceMode::Application);
    // Just the two reboots were sent: waiting for an announcement only listens.
    EXPECT_THAT(framesSinceConnect(), ElementsAre("25 25 25 00 00 FF FF", "0D 0D 0D 03 00 00 01 00 FF FF"));
}

TEST_F(UnitCommandsTest, TheBoardsSerialNumberComesFromTheBootLoader) {
    connect();
    DWORD pcb = 0;
    ASSERT_TRUE(GetPcbSerialNumber(0, pcb, context));
    EXPECT_EQ(pcb, 7654321u);
    // Reading the number takes the device into its boot loader, so the routine has to bring it
    // back to the application and start the link again before the caller can go on.
    EXPECT_EQ(device->profile().mode, sim::DeviceMode::Application);
    EXPECT_TRUE(device->session().awake) << "the link was started again";
    EXPECT_TRUE(KeepAlive(0, context));
}

TEST_F(UnitCommandsTest, AMissingBoardSerialNumberIsStoredWithTheUnits) {
    connect();
    DevDetails details;
    details.dwSerialNumber = 1234567;
    IoWaitRecord waitRecord;
    ASSERT_TRUE(UpdatePcbSerialNumber(database, details, 0, context, waitRecord));
    EXPECT_EQ(database.storedPcbSerials, (std::vector<std::pair<DWORD, DWORD>>{{1234567, 7654321}}));

    database.failProcedures = true;
    ASSERT_TRUE(UpdatePcbSerialNumber(database, details, 0, context, waitRecord));
    // A failed store still returns true, so the caller learns of it only through the wait record.
    EXPECT_EQ(waitRecord.state, IO_WAIT_STATE_STORE_FAILED);

    database.pcbOfUnit = 7654321;
    const std::size_t frames = framesSinceConnect().size();
    EXPECT_TRUE(UpdatePcbSerialNumber(database, details, 0, context, waitRecord));
    EXPECT_EQ(framesSinceConnect().size(), frames) << "the database has it: nothing asked of the device";
}

TEST_F(UnitCommandsTest, TheUnitsNumberLookedUpByTheBoardsIsWritten) {
    database.unitOfPcb = 0x4D07302A;
    connect();
    DWORD unit = 0;
    ASSERT_TRUE(UpdateSerialNumber(0, database, context, unit));
    EXPECT_EQ(unit, 0x4D07302Au);
    EXPECT_EQ(device->profile().details.serialNumber, 0x4D07302Au);
    EXPECT_EQ(device->profile().mode, sim::DeviceMode::Application);
    // 0x4D07302A goes out low byte first, and the check is 2A + 30 + 07 + 4D + 4 = B2. Being the
    // last frame, the write comes after everything sent to learn the board's number.
    EXPECT_EQ(framesSinceConnect().back(), "0E 0E 0E 06 00 2A 30 07 4D B2 00 FF FF");
}

TEST_F(UnitCommandsTest, NoUnitNumberForTheBoardWritesNothing) {
    connect();
    DWORD unit = 0;
    EXPECT_FALSE(UpdateSerialNumber(0, database, context, unit));
    // On failure the caller's variable holds 0xFFFFFFFE rather than a unit number, so the result
    // must be tested before it is used.
    EXPECT_EQ(unit, 0xFFFFFFFEu);
    EXPECT_EQ(device->profile().details.serialNumber, 1234567u);
}

class FirmwareCommandsTest : public UnitCommandsTest {
protected:
    FirmwareCommandsTest() {
        options.details.packetSize = 300;
        database.preferredFirmware = 2.4f;
        FirmwareRow row;
        row.Version = 2.4f;
        for (int i = 0; i < 20; ++i) {
            // A record is a six-byte head, whose last two bytes give the data length low byte
            // first, and then the data: 6 + 100 = 106 bytes, 2,120 for all twenty. The fill byte
            // differs from record to record, so records out of order would show.
            const Bytes record = {static_cast<BYTE>(i), 0, 0x10, 0, 100, 0};
            row.Data.insert(row.Data.end(), record.begin(), record.end());
            row.Data.insert(row.Data.end(), 100, static_cast<BYTE>(0x30 + i));
        }
        database.firmware.push_back(row);
    }
};

TEST_F(FirmwareCommandsTest, TheImageGoesInBatchesAndTheVersionIsRecorded) {
    connect();
    ASSERT_TRUE(UpdateFirmware(database, context, "1234567"));
    EXPECT_EQ(device->content().firmware, database.firmware.front().Data);
    ASSERT_EQ(database.firmwareAsked.size(), 1u);
    EXPECT_EQ(database.firmwareAsked[0].deviceType, 0u);
    EXPECT_EQ(database.firmwareAsked[0].countryId, 63) << "no country in the database";
    EXPECT_EQ(database.recordedFirmware, (std::vector<std::pair<DWORD, float>>{{1234567, 2.4f}}));
    EXPECT_EQ(device->profile().mode, sim::DeviceMode::Application);
    const auto frames = framesSinceConnect();
    const auto batches = std::count_if(frames.begin(), frames.end(),
                                       [](const std::string& f) { return f.starts_with("89 89 89"); });
    // A third record would need 318 bytes, so twenty records at two to a batch make ten; the check
    // asks for no more than seven.
    EXPECT_GE(batches, 7) << "two 106-byte records to a 293-byte batch";
}

TEST_F(FirmwareCommandsTest, NoRowForTheVersionEndsTheUpdateBeforeProgramming) {
    // The preferred version stays at 2.4, so the update knows what it wants but finds no image for
    // it.
    database.firmware.clear();
    connect();
    EXPECT_FALSE(UpdateFirmware(database, context, "1234567"));
    EXPECT_TRUE(device->content().firmware.empty());
    const auto frames = framesSinceConnect();
    EXPECT_TRUE(std::none_of(frames.begin(), frames.end(),
                             [](const std::string& f) { return f.starts_with("1F 1F 1F"); }));
}

TEST_F(FirmwareCommandsTest, ImagesThatCannotBeSentAreRefused) {
    connect();
    DevDetails details;
    details.dwPacketSize = 300;
    std::string answer;
    struct Case {
        const char* what;
        Bytes image;
        DWORD packetSize;
    };
    Bytes bigRecord(6 + 400, 0);
    bigRecord[4] = 0x90; // 400 bytes
    bigRecord[5] = 0x01;
    // Each case has one fault. The cut image announces 10 data bytes and holds 2; the one sent
    // with packet size 11 is itself whole; the last holds one record of 406 bytes, more than the
    // 293 of a batch.
    const Case cases[] = {
        {"empty", {}, 300},
        {"cut short", {1, 2, 3, 4, 10, 0, 1, 2}, 300},
        {"packet size below 12", {1, 2, 3, 4, 1, 0, 9}, 11},
        {"a record larger than a batch", bigRecord, 300},
    };
    for (const Case& c : cases) {
        // The row keeps its version and only its image is replaced, so a refusal comes from the
        // image or the packet size, not from a missing row.
        database.firmware.front().Data = c.image;
        details.dwPacketSize = c.packetSize;
        EXPECT_FALSE(UpdateFirmwareP2("test", 2.4f, 0, 63, details, database, context, answer)) << c.what;
    }
    EXPECT_TRUE(device->content().firmware.empty());
}

} // namespace
