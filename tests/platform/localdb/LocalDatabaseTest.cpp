/*
 * Checks the life of a local database file and the text form of its times. The fixture only names
 * a path in a fresh folder, so each test decides whether a database, some other file or nothing is
 * there before it calls create or open. Writes go through WriteTransaction, which must be begun
 * and then committed to last. What reached the disk is read back with the sqlite3 tool, and tests
 * that need it are skipped at that point when it is missing.
 */
#include "platform/localdb/LocalDatabase.h"

#include "platform/localdb/LocalDateTime.h"
#include "tests/platform/localdb/SqliteTool.h"
#include "tests/support/FileMode.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform::localdb;
using testing::ElementsAre;
using testing_support::modeOf;

namespace {

class LocalDatabaseTest : public testing::Test {
protected:
    [[nodiscard]] std::string database() const { return m_folder.file("Data.mdb"); }

    testing_support::TempFolder m_folder;
};

TEST_F(LocalDatabaseTest, CreatesAPrivateFileWithTheTablesTheToolAccepts) {
    ASSERT_TRUE(LocalDatabase::create(database()).ok());
    EXPECT_EQ(modeOf(database()), 0600u);

    // One call asks for everything, so the lines come in the order of the statements. The key flag
    // follows a bar: ID_Device|1 is the primary key of Devices, SerialNumber|0 is not.
    const auto lines = localdb_testing::runSqliteTool(
        database(), "PRAGMA integrity_check; SELECT name FROM pragma_table_info('Points'); "
                    "SELECT name FROM pragma_index_info('Points_ByDeviceAndTime'); "
                    "SELECT name, pk FROM pragma_table_info('Devices');");
    if (!lines)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    EXPECT_THAT(*lines, ElementsAre("ok", "ID_Point", "ID_Device", "Latitude", "Longitude", "DateTime",
                                    "StartOfJourney", "TrackFlag", "JourneyType", "Address", "Note",
                                    "ID_Device", "DateTime", "ID_Device|1", "SerialNumber|0"));
}

TEST_F(LocalDatabaseTest, CreateRefusesAnExistingFileAndLeavesItAlone) {
    testing_support::writeFile(database(), "not ours");
    const DbStatus created = LocalDatabase::create(database());
    EXPECT_EQ(created.code, platform::ERROR_ALREADY_EXISTS) << created.text;
    EXPECT_EQ(testing_support::readFile(database()), "not ours");
}

TEST_F(LocalDatabaseTest, AFileThatIsNoDatabaseIsReportedAndKept) {
    // The text lacks the header that begins each SQLite file. SQLite looks at the content only
    // when a statement needs it, so the failure shows at the laying out of the tables and not at
    // the opening of the file.
    testing_support::writeFile(database(), std::string(4096, 'x'));
    LocalDatabase db;
    const DbStatus opened = LocalDatabase::open(database(), Access::ReadWrite, kDefaultBusyWait, db);
    EXPECT_EQ(opened.code, platform::ERROR_BADDB);
    EXPECT_EQ(opened.text, "laying out the tables of " + database() + ": file is not a database");
    EXPECT_EQ(testing_support::readFile(database()), std::string(4096, 'x'));
}

TEST_F(LocalDatabaseTest, OpeningNeverCreatesTheFile) {
    // Both kinds of access are tried, as SQLite can create a missing file when it opens one for
    // writing.
    for (Access access : {Access::ReadOnly, Access::ReadWrite}) {
        LocalDatabase db;
        EXPECT_EQ(LocalDatabase::open(database(), access, kDefaultBusyWait, db).code,
                  platform::ERROR_CANTOPEN);
    }
    struct stat info {};
    EXPECT_NE(stat(database().c_str(), &info), 0);
}

TEST_F(LocalDatabaseTest, AWriteNotCommittedIsRolledBack) {
    ASSERT_TRUE(LocalDatabase::create(database()).ok());
    LocalDatabase db;
    ASSERT_TRUE(LocalDatabase::open(database(), Access::ReadWrite, kDefaultBusyWait, db).ok());
    {
        // Leaving the block without a commit must undo the insert.
        WriteTransaction transaction(db);
        ASSERT_TRUE(transaction.begin().ok());
        ASSERT_TRUE(db.execute("INSERT INTO Devices(SerialNumber) VALUES('lost')", "adding").ok());
    }
    {
        // A second write on the same connection shows that the first was really ended: SQLite
        // refuses to begin a transaction inside another.
        WriteTransaction transaction(db);
        ASSERT_TRUE(transaction.begin().ok());
        ASSERT_TRUE(db.execute("INSERT INTO Devices(SerialNumber) VALUES('kept')", "adding").ok());
        ASSERT_TRUE(transaction.commit().ok());
    }
    db.close();
    const auto lines = localdb_testing::runSqliteTool(database(), "SELECT SerialNumber FROM Devices");
    if (!lines)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    EXPECT_THAT(*lines, ElementsAre("kept"));
}

TEST_F(LocalDatabaseTest, ALockedDatabaseIsReportedBusy) {
    ASSERT_TRUE(LocalDatabase::create(database()).ok());
    LocalDatabase holder;
    ASSERT_TRUE(LocalDatabase::open(database(), Access::ReadWrite, kDefaultBusyWait, holder).ok());
    WriteTransaction held(holder);
    ASSERT_TRUE(held.begin().ok());

    LocalDatabase db;
    // Opening succeeds although the other connection holds its write; only the start of a second
    // write meets the lock.
    ASSERT_TRUE(LocalDatabase::open(database(), Access::ReadWrite, std::chrono::milliseconds(20), db).ok());
    WriteTransaction transaction(db);
    // begin must claim the right to write at once. If it put that off, it would succeed here and
    // the first statement would fail instead.
    const DbStatus begun = transaction.begin();
    EXPECT_EQ(begun.code, platform::ERROR_BUSY);
    EXPECT_THAT(begun.text, testing::HasSubstr("starting the write"));
}

TEST(LocalDateTimeTest, FixedWidthLocalTextRoundTrips) {
    // timegm takes its fields as UTC while formatLocalDateTime writes local time, so the two agree
    // only where the local zone is UTC.
    testing_support::IsolatedEnvironment utc;
    std::tm fields{};
    // tm counts years from 1900 and months from 0, so 108 and 2 mean March 2008. The values of one
    // digit show that each field is padded to two.
    fields.tm_year = 2008 - 1900;
    fields.tm_mon = 2;
    fields.tm_mday = 5;
    fields.tm_hour = 4;
    fields.tm_min = 7;
    fields.tm_sec = 9;
    fields.tm_isdst = -1;
    const std::time_t time = timegm(&fields);
    ASSERT_EQ(formatLocalDateTime(time), "2008-03-05 04:07:09");

    const auto parsed = parseLocalDateTime("2008-03-05 04:07:09");
    ASSERT_TRUE(parsed);
    // timegm may adjust the fields it is given, so it gets a copy of the constant result.
    std::tm back = *parsed;
    EXPECT_EQ(timegm(&back), time);
}

// The valid form has 19 characters. The list tries lengths of 18 and 20, wrong separators and
// fields out of range, and also +3 and -1, which fit the width and which a lenient number parser
// would take.
TEST(LocalDateTimeTest, AnyOtherTextIsRefused) {
    for (const char* text :
         {"", "2008-03-05 04:07:0", "2008-03-05 04:07:099", "2008/03/05 04:07:09", "2008-03-05T04:07:09",
          "2008-13-05 04:07:09", "2008-00-05 04:07:09", "2008-03-32 04:07:09", "2008-03-05 24:07:09",
          "2008-03-05 04:60:09", "2008-03-05 04:07:61", "2008-+3-05 04:07:09", "2008-03-05 04:07:-1",
          "20x8-03-05 04:07:09"})
        EXPECT_FALSE(parseLocalDateTime(text)) << text;
}

} // namespace
