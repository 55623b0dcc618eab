/*
 * Runs both location readers against a server database and checks what they tell a unit to delete
 * and to add. The fixture sets up one country with an older, downloaded database and a newer one,
 * and each test changes a choice or a record before reading. Results land in the fixture's
 * members, which start with stale values so that a reader that fails to clear them is noticed.
 * Time comes from a manual clock that moves only when a keep-alive is sent, which makes the number
 * of keep-alives predictable.
 */
#include "common/Utility.h"
#include "database/LocationDataReader.h"
#include "platform/clock/Clock.h"
#include "tests/database/ServerFixture.h"
#include "tests/support/TestApplication.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value lets mktime decide whether summer time applies on that date; zero would
    // shift summer times by an hour in zones that have it.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Gives every test the same starting point: the old database holds locations 1, 2 and 3 of the
// chosen types, the new one 1, 3 and 4.
class LocationReaderTest : public ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        // The reset has to come before the assignments below, or it would undo them.
        ResetSettingsRecord(m_settings);
        m_settings.SerialNumber = kUnitWithSettings;
        m_settings.ID_Device = 1;
        // Clears all 256 slots first, so the two set next are the only types chosen. The readers
        // list them in slot order, which gives 2,1 and not 1,2.
        m_settings.LocationTypeFlags.assign(256, 0);
        m_settings.LocationTypeFlags[0] = 1; // code 2
        m_settings.LocationTypeFlags[1] = 1; // code 1
        // Country 13 (code 3): database 1 was downloaded with maps; database 2 is the newest.
        Run("INSERT INTO dbo.locationdatabases VALUES (1, '2021-01-01', 13), (2, '2021-06-01', 13)");
        Run("INSERT INTO dbo.dbdownloaded VALUES (1, 13, '2021-03-01', 1)");
        Run("INSERT INTO dbo.locationtypesdownloaded VALUES (1, 1001, NULL), (1, 1002, NULL)");
        Run("INSERT INTO dbo.locations (id_location, id_type) VALUES (1, 1001), (2, 1001), (3, 1002), (4, "
            "1001), "
            "(5, 1005)");
        // Location 1 changes, 2 goes, 3 stays, 4 comes; 5 is of a type not chosen.
        Run("INSERT INTO dbo.locationdata2download (id_database, id_location, data, headingonlydata) VALUES "
            "(1, 1, '\\x0a', '\\xa0'), (1, 2, '\\x0b', '\\xb0'), (1, 3, '\\x0c', '\\xc0'), (1, 5, '\\x0e', "
            "'\\xe0'), "
            "(2, 1, '\\x1a', '\\xa1'), (2, 3, '\\x0c', '\\xc0'), (2, 4, '\\x1d', '\\xd1'), (2, 5, '\\x1e', "
            "'\\xe1')");
        // Takes country 50 out of the choices so that it adds no databases to the results.
        Run("DELETE FROM dbo.db2download WHERE id_country = 50");
    }

    BOOL ReadPlain() {
        return ReadTorvaIILocationData(m_deleteIds, m_addItems, m_map, m_db, m_settings, m_typeList);
    }
    BOOL ReadAlive() {
        // The callback counts its calls and moves the clock on by one second, so time passes for
        // the reader only through keep-alives. Its answer can be set by the test.
        return ReadLocDataAlive(m_deleteIds, m_addItems, m_map, m_db, m_settings, m_typeList, [this] {
            ++m_keepAlives;
            m_clock.advance(std::chrono::seconds(1));
            return m_keepAliveAnswers;
        });
    }
    // The keys of the items, each with the first byte of its data.
    [[nodiscard]] std::vector<std::string> Items() const {
        // Location 1 from database 2 with data 1a reads 1@2:26, so one string shows which database
        // supplied the item and whether full or heading data was used.
        std::vector<std::string> items;
        for (const LocationDataItem& item : m_addItems) {
            items.push_back(std::to_string(item.ID_Location) + "@" + std::to_string(item.ID_Database) + ":" +
                            (item.Data.empty() ? std::string("-") : std::to_string(item.Data.front())));
        }
        return items;
    }
    [[nodiscard]] std::string LogText() const {
        std::string text = m_application.logText();
        // Removes only the carriage return of each pair, leaving plain newlines. Each pass
        // destroys the pair it found, so the loop ends.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
            text.erase(at, 1);
        }
        return text;
    }

    testing_support::TestApplication m_application;
    platform::ManualClock m_clock{LocalTime(2021, 7, 1, 12, 0)};
    // Declared after the clock it refers to, and so destroyed before it.
    platform::ScopedClock m_useClock{m_clock};
    TorvaIISettings m_settings;
    std::vector<LONG> m_deleteIds{99};
    std::vector<LocationDataItem> m_addItems{{9, 9, {9}}};
    LocationDatabaseMap m_map;
    std::string m_typeList = "old";
    int m_keepAlives = 0;
    BOOL m_keepAliveAnswers = TRUE;
};

TEST_F(LocationReaderTest, AUnitWithNothingChosenOrDownloadedGetsNothing) {
    Run("TRUNCATE dbo.db2download, dbo.dbdownloaded");
    m_settings.LocationTypeFlags.assign(256, 0);
    // The type list is filled even though no country is left to read.
    m_settings.LocationTypeFlags[0] = 1;
    EXPECT_TRUE(ReadPlain());
    EXPECT_EQ(m_map.GetCount(), 0);
    EXPECT_TRUE(m_deleteIds.empty());
    EXPECT_TRUE(m_addItems.empty());
    EXPECT_EQ(m_typeList, "2") << "slot 0 stands for code 2";
    m_settings.LocationTypeFlags.assign(256, 0);
    // Even a value other than 1 in this slot adds nothing to the list.
    m_settings.LocationTypeFlags[2] = 3;
    EXPECT_TRUE(ReadPlain());
    EXPECT_EQ(m_typeList, "") << "slot 2 stands for no type";
}

TEST_F(LocationReaderTest, AnUpdatedDatabaseSendsItsDeletedChangedAndNewLocations) {
    ASSERT_TRUE(ReadPlain());
    EXPECT_EQ(m_typeList, "2,1");
    LocationDatabaseEntry entry;
    ASSERT_TRUE(m_map.GetEntryAt(0, entry));
    EXPECT_EQ(entry.ID_Country, 13);
    EXPECT_EQ(entry.DownloadedDatabase, 1);
    EXPECT_EQ(entry.NewDatabase, 2);
    EXPECT_EQ(entry.NewMaps, 1);
    EXPECT_EQ(entry.DownloadedIssued, LocalTime(2021, 1, 1, 0, 0));
    // A changed location appears in both lists: the unit drops its old copy and then receives the
    // new one. Location 3 is the same in both databases and appears in neither.
    EXPECT_THAT(m_deleteIds, ElementsAre(2, 1)) << "the deleted one, then the changed one";
    EXPECT_THAT(Items(), ElementsAre("1@2:26", "4@2:29")) << "the changed and the new, with their full data";
    EXPECT_EQ(m_settings.DatabaseVersion, LocalTime(2002, 11, 3, 23, 30));
}

TEST_F(LocationReaderTest, ACountryNoLongerChosenHasAllItsLocationsDeleted) {
    Run("TRUNCATE dbo.db2download");
    ASSERT_TRUE(ReadPlain());
    // With nothing chosen, the whole downloaded database goes. Location 5 is missing because its
    // type is not in the list.
    EXPECT_THAT(m_deleteIds, ElementsAre(1, 2, 3));
    EXPECT_TRUE(m_addItems.empty());
}

TEST_F(LocationReaderTest, AChangedMapsChoiceReplacesEveryLocation) {
    // The unit downloaded with maps and now wants none, so even the unchanged location 3 has to be
    // replaced.
    Run("UPDATE dbo.db2download SET downloadmaps = 0");
    ASSERT_TRUE(ReadPlain());
    EXPECT_THAT(m_deleteIds, ElementsAre(1, 2, 3));
    // The bytes are a1, c0 and d1 from the heading column, against 1a, 0c and 1d in the full data.
    EXPECT_THAT(Items(), ElementsAre("1@2:161", "3@2:192", "4@2:209")) << "heading data only";
}

TEST_F(LocationReaderTest, ANewlyChosenCountrySendsEveryCountrysWholeDatabase) {
    Run("INSERT INTO dbo.locationdatabases VALUES (3, '2021-02-01', 11)");
    Run("INSERT INTO dbo.locationdata2download (id_database, id_location, data, headingonlydata) "
        "VALUES (3, 4, '\\x33', '\\x30')");
    Run("INSERT INTO dbo.db2download VALUES (1, 11, 0)");
    ASSERT_TRUE(ReadPlain());
    // No single deletions are listed, since every chosen country is sent whole.
    EXPECT_TRUE(m_deleteIds.empty());
    EXPECT_THAT(Items(), ElementsAre("4@3:48", "1@2:26", "3@2:12", "4@2:29"))
        << "countries in ascending key: 11 with heading data, then 13";
    EXPECT_EQ(m_settings.ForceToDeleteDatabase, 0);
}

TEST_F(LocationReaderTest, TheKeepAliveReaderTakesANewCountryAloneAndKeepsTheUnitAwake) {
    Run("INSERT INTO dbo.locationdatabases VALUES (3, '2021-02-01', 11)");
    Run("INSERT INTO dbo.locationdata2download (id_database, id_location, data, headingonlydata) "
        "VALUES (3, 4, '\\x33', '\\x30')");
    Run("INSERT INTO dbo.db2download VALUES (1, 11, 0)");
    m_settings.ProtocolTimeout = 2; // a keep-alive at every check point
    m_keepAliveAnswers = FALSE;     // and the unit gone: the reader goes on
    ASSERT_TRUE(ReadAlive());
    // Country 11 comes whole, but country 13 still gets only its differences: 3@2 is missing here,
    // unlike in the plain reader's result.
    EXPECT_THAT(Items(), ElementsAre("4@3:48", "1@2:26", "4@2:29"));
    EXPECT_THAT(m_deleteIds, ElementsAre(2, 1));
    EXPECT_GT(m_keepAlives, 256) << "one after each type slot at least";
}

TEST_F(LocationReaderTest, TheKeepAliveReaderWaitsForTheTimeOutToNear) {
    // The clock stands still between keep-alives, so the 30 seconds never come near and only an
    // unconditional call can be counted.
    m_settings.ProtocolTimeout = 30;
    ASSERT_TRUE(ReadAlive());
    EXPECT_EQ(m_keepAlives, 1) << "only the one before the databases to download";
}

TEST_F(LocationReaderTest, ALaterStatementsFailureLeavesThePlainReaderAndEndsTheKeepAliveReader) {
    StoreTraceLevel(TRACE_DEBUG3);
    Run("UPDATE dbo.dbdownloaded SET hadmaps = 0"); // full set of the old database: S5
    m_settings.LocationTypeFlags.assign(256, 0);    // with an empty type list, which the server refuses
    // The plain reader lets this error through to its caller, while the keep-alive reader turns
    // the same one into FALSE and a log line.
    EXPECT_THROW(ReadPlain(), DbError);
    EXPECT_FALSE(ReadAlive());
    StoreTraceLevel(TRACE_INFO);
    EXPECT_THAT(LogText(), HasSubstr("ReadLocDataAlive error: ERROR: syntax error"));
}

TEST_F(LocationReaderTest, AFailureOfTheFirstStatementsEndsThePlainReaderWithALogLine) {
    StoreTraceLevel(TRACE_DEBUG3);
    MakeQueriesFail("locationtypesdownloaded", 1, 1);
    EXPECT_FALSE(ReadPlain());
    StoreTraceLevel(TRACE_INFO);
    EXPECT_THAT(LogText(),
                HasSubstr("ReadTorvaIILocationData error: " + InjectedError("locationtypesdownloaded", 1)));
    // The list is built from the settings before the failing statement runs.
    EXPECT_EQ(m_typeList, "2,1") << "what was gathered stays";
}

TEST_F(LocationReaderTest, TheUnitsDatabaseVersionIsStored) {
    m_settings.DatabaseVersion = LocalTime(2021, 5, 6, 7, 8);
    EXPECT_TRUE(StoreDatabaseVersion(m_db, m_settings));
    // LocalTime leaves the seconds at zero, hence the :00.
    EXPECT_EQ(Value("SELECT databaseversion FROM dbo.torvaiisettings"), "2021-05-06 07:08:00");
}

} // namespace
