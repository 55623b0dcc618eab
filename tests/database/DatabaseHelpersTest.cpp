// The pieces of the database access that need no server.

#include "database/DeviceLocationRecords.h"
#include "database/DeviceSettingsRow.h"
#include "database/DeviceUnits.h"
#include "database/InetDebugLog.h"
#include "database/LocationDatabaseMap.h"
#include "database/UserUpdateRecord.h"
#include "platform/odbc/CallAsQuery.h"
#include "platform/odbc/StatementDialect.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::odbc::Dialect;
using platform::odbc::rewriteForDialect;

TEST(StatementDialect, PostgreSqlLosesTopAndBracketsButKeepsLiterals) {
    // The cases cover one rule each. TOP n moves to the end as LIMIT n, while TOP 100 PERCENT is
    // dropped, also in a subquery. TOP counts only as a whole word, so STOP stays. Brackets go
    // except inside a literal, where a doubled quote does not end the literal, and a call escape
    // passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT TOP 100 PERCENT c.Code FROM [dbo].[Countries] c ORDER BY c.Code",
         "SELECT c.Code FROM dbo.Countries c ORDER BY c.Code"},
        {"SELECT TOP 1 a FROM t WHERE (x = N'%[1]') ORDER BY a DESC",
         "SELECT a FROM t WHERE (x = N'%[1]') ORDER BY a DESC LIMIT 1"},
        {"select [Sunrise] from [Sunrise] where ([DayOfYear] = ?)",
         "select Sunrise from Sunrise where (DayOfYear = ?)"},
        {"SELECT a FROM (SELECT TOP 100 PERCENT b FROM t) s", "SELECT a FROM (SELECT b FROM t) s"},
        {"SELECT STOP 100 PERCENT FROM t", "SELECT STOP 100 PERCENT FROM t"},
        {"{? = CALL IsValidSerialNumber(?)}", "{? = CALL IsValidSerialNumber(?)}"},
        {"SELECT 'it''s [kept]' FROM t", "SELECT 'it''s [kept]' FROM t"},
    };
    for (const auto& [native, rewritten] : cases) {
        EXPECT_EQ(rewriteForDialect(native, Dialect::PostgreSql), rewritten) << native;
        EXPECT_EQ(rewriteForDialect(native, Dialect::Native), native);
    }
    EXPECT_EQ(platform::odbc::dialectOf("PostgreSQL"), Dialect::PostgreSql);
    EXPECT_EQ(platform::odbc::dialectOf("Microsoft SQL Server"), Dialect::Native);
}

TEST(CallAsQuery, BindsTheInputsAndReadsTheOutputsInMarkerOrder) {
    using platform::odbc::BoundField;
    using platform::odbc::Direction;
    using platform::odbc::FieldKind;
    using platform::odbc::TextType;
    LONG returned = 0;
    std::string name;
    LONG both = 0;
    LONG out = 0;
    // One field per marker in the statement, in the same order, starting with the return value.
    // Each holds the address of a local variable, so the query's lists can be checked by comparing
    // pointers.
    const BoundField parameters[] = {
        {"[@RETURN_VALUE]", FieldKind::Long, 0, Direction::Out, TextType::Varchar, &returned},
        {"[@UserName]", FieldKind::Text, 255, Direction::In, TextType::Varchar, &name},
        {"[@Both]", FieldKind::Long, 0, Direction::InOut, TextType::Varchar, &both},
        {"[@Out]", FieldKind::Long, 0, Direction::Out, TextType::Varchar, &out},
    };
    const auto query = platform::odbc::callAsQuery(" { ? = CALL GetAccessLevel (?,?,?)} ", parameters);
    ASSERT_TRUE(query);
    // The return value and the pure output lose their markers, which leaves two of the original
    // four.
    EXPECT_EQ(query->text, "SELECT * FROM GetAccessLevel (?,?)");
    ASSERT_EQ(query->inputs.size(), 2u);
    EXPECT_EQ(query->inputs[0].member, &name);
    EXPECT_EQ(query->inputs[1].member, &both);
    // A parameter that goes both ways is sent as a plain input and appears again among the outputs
    // with the same variable, so the result overwrites the value sent.
    EXPECT_EQ(query->inputs[1].direction, Direction::In);
    ASSERT_EQ(query->outputs.size(), 3u);
    EXPECT_EQ(query->outputs[0].member, &returned);
    EXPECT_EQ(query->outputs[1].member, &both);
    EXPECT_EQ(query->outputs[2].member, &out);

    EXPECT_EQ(platform::odbc::callAsQuery("{CALL Tidy}", {})->text, "SELECT * FROM Tidy ()");
    // Each text breaks one part of the form: no braces, no equals sign, another verb, no procedure
    // name.
    for (const char* notACall : {"SELECT 1", "{? CALL X (?)}", "{? = EXEC X (?)}", "{? = CALL }"}) {
        EXPECT_FALSE(platform::odbc::callAsQuery(notACall, parameters)) << notACall;
    }
}

TEST(LocationDatabaseMap, EachHalfKeepsTheOtherAndALaterCallWins) {
    LocationDatabaseMap map;
    // Key 20 is added before key 10, yet the entries come back in ascending key order. The second
    // AddToDownload for 20 replaces 5, 100 and 1 with 6, 110 and 0 and leaves the downloaded half,
    // 3, 50 and 0, as it was.
    map.AddToDownload(20, 5, 100, 1);
    map.AddDownloaded(20, 3, 50, 0);
    map.AddDownloaded(10, 2, 40, 1);
    map.AddToDownload(20, 6, 110, 0);
    ASSERT_EQ(map.GetCount(), 2);
    LocationDatabaseEntry entry;
    ASSERT_TRUE(map.GetEntryAt(0, entry));
    // The fields are not in argument order: 2, 1 and 40 come from AddDownloaded(10, 2, 40, 1), and
    // the zeros are the half that was never set.
    EXPECT_EQ(entry, (LocationDatabaseEntry{10, 2, 1, 0, 0, 0, 40}));
    ASSERT_TRUE(map.GetEntryAt(1, entry));
    EXPECT_EQ(entry, (LocationDatabaseEntry{20, 3, 0, 6, 0, 110, 50}));
    const LocationDatabaseEntry before = entry;
    // An index past the end returns false and must leave the caller's entry untouched.
    EXPECT_FALSE(map.GetEntryAt(2, entry));
    EXPECT_EQ(entry, before);
}

TEST(DeviceUnits, DegreesAndUnitsConvertAsTheFirstGenerationUnitCountsThem) {
    // One degree is 6000 units, and latitude is counted from 49 degrees.
    EXPECT_EQ(LatitudeToDeviceUnits(49), 0);
    EXPECT_EQ(LatitudeToDeviceUnits(50), 6000);
    EXPECT_DOUBLE_EQ(DeviceUnitsToLatitude(6000), 50);
    // In areas 0 and 1 the units are the distance from 2 degrees east: -1 lies 3 degrees away and
    // gives 18000. In area 2 the east longitude 1.5 counts from zero and gives 9000, while -1 is
    // again measured from 2.
    const struct {
        double longitude;
        int area;
        int units;
    } toUnits[] = {{2, 0, 0},      {0, 0, 12000},  {-1, 0, 18000}, {3, 1, 6000},
                   {-1, 1, 18000}, {1.5, 2, 9000}, {-1, 2, 18000}};
    for (const auto& c : toUnits) {
        EXPECT_EQ(LongitudeToDeviceUnits(c.longitude, c.area), c.units)
            << c.longitude << " in area " << c.area;
    }
    EXPECT_DOUBLE_EQ(DeviceUnitsToLongitude(18000, 0), -1);
    EXPECT_DOUBLE_EQ(DeviceUnitsToLongitude(0, 0), 2);
    EXPECT_DOUBLE_EQ(DeviceUnitsToLongitude(6000, 1), 3);
    EXPECT_DOUBLE_EQ(DeviceUnitsToLongitude(18000, 1), 5) << "a west longitude of area 1 does not come back";
    EXPECT_DOUBLE_EQ(DeviceUnitsToLongitude(9000, 2), 1.5);
}

TEST(DeviceUnits, ADownloadItemPacksHeadingAreaAndSpeedZoneIntoItsFlags) {
    const DownloadLocationItem item = MakeDownloadLocationItem(50.0f, 2.0f, 5, 0, 70);
    // Coordinates are stored low byte first. Latitude 50 is 6000 units, 0x1770, hence 0x70, 0x17;
    // longitude 2 in area 0 is 0. The last two bytes are the flags.
    EXPECT_EQ(item, (DownloadLocationItem{0x70, 0x17, 0x00, 0x00, 0x71, 0x00}));
}

TEST(SunriseDay, EveryMonthCountsThirtyDays) {
    // Noon, with daylight saving left for mktime to decide, keeps an hour's shift from moving the
    // time into another day.
    const auto day = [](int month, int dayOfMonth) {
        std::tm local{};
        local.tm_year = 2021 - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = dayOfMonth;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        return SunriseDayOfYear(std::mktime(&local));
    };
    EXPECT_EQ(day(1, 1), 1);
    // Two months of 30 days plus 1 give 61, where the calendar has 60. Likewise 31 December is 11
    // * 30 + 31 = 361.
    EXPECT_EQ(day(3, 1), 61);
    EXPECT_EQ(day(12, 31), 361);
}

// A kind-1 record: header, point entries, 12-byte entries, description.
std::vector<BYTE> AddedRecord(std::vector<std::vector<BYTE>> points, int fixedEntries,
                              const std::string& description) {
    // Builds the 20-byte header first. Byte 1 is the kind, bytes 2 to 5 the serial number with the
    // low byte first, 14 the country code and 15 the speed zone. The counts at 16 and 17 and the
    // description length at 19 are single bytes, so none may exceed 255.
    std::vector<BYTE> record(20, 0);
    record[1] = 1;
    record[2] = 0x2A;
    record[3] = 0x30;
    record[4] = 0x07;
    record[5] = 0x4D;
    record[14] = 44;
    record[15] = 100;
    record[16] = static_cast<BYTE>(points.size());
    record[17] = static_cast<BYTE>(fixedEntries);
    record[19] = static_cast<BYTE>(description.size());
    for (const auto& point : points) {
        record.insert(record.end(), point.begin(), point.end());
    }
    record.insert(record.end(), static_cast<std::size_t>(fixedEntries) * 12, 0xEE);
    record.insert(record.end(), description.begin(), description.end());
    return record;
}

std::vector<BYTE> PointEntry(float latitude, float longitude) {
    std::vector<BYTE> entry(10, 0); // bytes 0 and 1 zero: no further bytes
    // The floats start at offsets 2 and 6, so they are copied bytewise, in the byte order of the
    // machine running the test.
    std::memcpy(entry.data() + 2, &latitude, 4);
    std::memcpy(entry.data() + 6, &longitude, 4);
    return entry;
}

TEST(UserUpdateRecord, VariableEntriesAreMeasuredOneAfterAnother) {
    std::vector<BYTE> entries(28 + 10, 0);
    entries[0] = 0x03;
    entries[1] = 0x10;
    // An entry whose first two bytes are zero takes 10 bytes. The second entry is such a one, so
    // the first takes 18, and 18 + 10 gives 28. An entry's size is known only from its own bytes,
    // so they must be walked in order.
    EXPECT_EQ(SizeOfVariableEntries(entries, 2), 28u);
    EXPECT_EQ(SizeOfVariableEntries(entries, 3), 38u) << "the third starts at 28";
    EXPECT_EQ(SizeOfVariableEntries(entries, 0), 0u);
    // Three entries use up all 38 bytes. Running out gives no value, which differs from the 0
    // returned for a count of zero.
    EXPECT_EQ(SizeOfVariableEntries(entries, 4), std::nullopt) << "the fourth runs past the end";
    EXPECT_EQ(SizeOfFixedEntries(3), 36u);
}

TEST(UserUpdateRecord, AnAddedLocationGivesItsPositionAndItsDescriptionUpToAZero) {
    // The explicit length of 10 keeps the zero byte and what follows it in the string. Those bytes
    // count towards the size of the record but are not part of the parsed description.
    const std::vector<BYTE> record =
        AddedRecord({PointEntry(51.5f, -0.25f)}, 2, std::string("Speed\0junk", 10));
    const std::optional<UserUpdate> update = ParseUserUpdate(record);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->kind, 1);
    EXPECT_EQ(update->serialNumber, 0x4D07302Au);
    EXPECT_EQ(update->countryCode, 44);
    EXPECT_EQ(update->speedZone, 100);
    EXPECT_FLOAT_EQ(update->latitude, 51.5f);
    EXPECT_FLOAT_EQ(update->longitude, -0.25f);
    EXPECT_EQ(update->description, "Speed");
}

TEST(UserUpdateRecord, ARecordShorterThanWhatItSaysIsRefused) {
    const std::vector<BYTE> whole = AddedRecord({PointEntry(1, 2)}, 1, "abc");
    EXPECT_TRUE(ParseUserUpdate(whole));
    // The whole record is 20 + 10 + 12 + 3 = 45 bytes. The cuts fall in the description at 44, in
    // the 12-byte entry at 35, in the point entry at 29 and in the header at 19 and 5.
    for (std::size_t length :
         {whole.size() - 1, std::size_t{35}, std::size_t{29}, std::size_t{19}, std::size_t{5}}) {
        EXPECT_FALSE(ParseUserUpdate(std::span(whole).first(length))) << length << " bytes";
    }
    std::vector<BYTE> runaway = whole;
    // Byte 20 is the first byte after the header, and 72 bytes from there run past the 45
    // available.
    runaway[20] = 0x1F; // a point entry of 72 bytes
    EXPECT_FALSE(ParseUserUpdate(runaway));

    std::vector<BYTE> deleted(10, 0);
    // A record of kind 2 needs only 10 bytes. The location number sits in bytes 6 to 9, low byte
    // first: 0x39, 0x30 is 0x3039, or 12345.
    deleted[1] = 2;
    deleted[6] = 0x39;
    deleted[7] = 0x30;
    ASSERT_TRUE(ParseUserUpdate(deleted));
    EXPECT_EQ(ParseUserUpdate(deleted)->deletedLocation, 12345u);
    EXPECT_FALSE(ParseUserUpdate(std::span(deleted).first(9)));
    std::vector<BYTE> nothing(6, 0);
    // Kind 3 carries no further data, so 6 bytes are enough.
    nothing[1] = 3;
    EXPECT_TRUE(ParseUserUpdate(nothing));
}

// Points the user data folder at a temporary one for each test. The log's path is derived from
// that variable, so it must be set before the first append.
class InetDebugLogTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", m_home.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }
    [[nodiscard]] std::string LogPath() const { return m_home.path() + "/Corvantis/InetDebug.txt"; }

    testing_support::TempFolder m_home;
};

TEST_F(InetDebugLogTest, AppendsLinesToAPrivateFileInTheLogFolder) {
    EXPECT_EQ(AppendInetDebugLog("first"), 1);
    EXPECT_EQ(AppendInetDebugLog("second"), 1);
    EXPECT_EQ(testing_support::readFile(LogPath()), "first\r\nsecond\r\n");
    struct stat status {};
    ASSERT_EQ(stat(LogPath().c_str(), &status), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(InetDebugLogTest, ALinkInTheFilesPlaceIsNotFollowed) {
    // The first append creates the folder and the file. The file is then swapped for a link, so
    // that only the link can cause the refusal below.
    ASSERT_EQ(AppendInetDebugLog("make the folder"), 1);
    ASSERT_EQ(unlink(LogPath().c_str()), 0);
    const std::string target = m_home.file("elsewhere.txt");
    testing_support::writeFile(target, "kept");
    ASSERT_EQ(symlink(target.c_str(), LogPath().c_str()), 0);
    EXPECT_EQ(AppendInetDebugLog("refused"), 0);
    // The return value alone would not show whether something was written through the link, so the
    // target is read as well.
    EXPECT_EQ(testing_support::readFile(target), "kept");
}

} // namespace
