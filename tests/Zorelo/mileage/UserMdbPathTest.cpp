/*
 * Checks how GetUserMDBPath gets from the journey program's key to a database it can write to, and
 * how it reports each way of failing. A good path yields a private UserData folder with the
 * database in it, made on first use and kept afterwards. A bad key or path gives a text for a
 * message box as well as a log line. Trouble with the folders or the file is logged, so callers
 * must test found and not rely on a message text.
 */
#include "Zorelo/mileage/UserMdbPath.h"

#include "platform/localdb/LocalDatabase.h"
#include "tests/Zorelo/mileage/MileageFixture.h"
#include "tests/platform/localdb/SqliteTool.h"
#include "tests/support/FileMode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using testing::HasSubstr;
using testing_support::modeOf;

namespace {

class UserMdbPathTest : public mileage_testing::MileageFixture {};

TEST_F(UserMdbPathTest, TheDatabaseLiesInUserDataTwoFoldersAboveTheProgramAndIsMadePrivate) {
    const UserMdbPath found = GetUserMDBPath(mileage_testing::kLodrunKey);
    ASSERT_TRUE(found.found);
    // The program is at Lodrun/Lodrun below the root; dropping the file name and its folder leaves
    // the root, to which UserData/Data.mdb is added.
    EXPECT_EQ(found.path, root() + "/UserData/Data.mdb");
    EXPECT_TRUE(found.messageBoxText.empty());
    EXPECT_EQ(modeOf(root() + "/UserData"), 0700u);
    EXPECT_EQ(modeOf(found.path), 0600u);
    EXPECT_THAT(log(), HasSubstr("GetUserMDBPath: attempting to open mdb: " + found.path));
    EXPECT_THAT(log(), HasSubstr("GetUserMDBPath: mdb writeable - OK"));

    // The tool prints the result of the integrity check first and then the table names in order. A
    // further table would fail the comparison, as would an AUTOINCREMENT column, for which SQLite
    // adds sqlite_sequence.
    const auto lines =
        localdb_testing::runSqliteTool(found.path, "PRAGMA integrity_check; SELECT name FROM "
                                                   "sqlite_master WHERE type = 'table' ORDER BY 1");
    if (!lines)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    EXPECT_THAT(*lines, testing::ElementsAre("ok", "Devices", "Points"));
}

TEST_F(UserMdbPathTest, AnExistingDatabaseKeepsItsRows) {
    const std::string path = makeDatabase();
    {
        platform::localdb::LocalDatabase db;
        ASSERT_TRUE(platform::localdb::LocalDatabase::open(path, platform::localdb::Access::ReadWrite,
                                                           platform::localdb::kDefaultBusyWait, db)
                        .ok());
        ASSERT_TRUE(db.execute("INSERT INTO Devices(SerialNumber) VALUES('C001-00042')", "adding").ok());
    }
    // The second call meets a database that already has its tables and must open it without making
    // it anew.
    ASSERT_TRUE(GetUserMDBPath(mileage_testing::kLodrunKey).found);
    EXPECT_EQ(mileage_testing::queryRows(path, "SELECT SerialNumber FROM Devices"),
              std::vector<std::string>{"C001-00042"});
}

TEST_F(UserMdbPathTest, KeyOrPathProblemsAreLoggedAndShown) {
    struct Case {
        const char* programPath; // null: no key at all
        const char* reason;
    };
    const Case cases[] = {
        {nullptr, "failed open LODRUN registry"},
        {"Lodrun.exe", "bad path in LODRUN registry"},
        {"Lodrun/Lodrun.exe", "bad path in LODRUN registry"},
        {"", "bad path in LODRUN registry"},
        // A backslash is part of a file name here, not a separator.
        {"C:\\Apps\\Suite\\Lodrun\\Lodrun.exe", "bad path in LODRUN registry"},
    };
    for (const Case& c : cases) {
        // The fixture's constructor has already set kLodrunKey, so the case without a key has to
        // ask for another name.
        const char* key = c.programPath ? mileage_testing::kLodrunKey : "Software\\Corvantis\\Missing";
        if (c.programPath)
            nameJourneyProgram(c.programPath);
        const UserMdbPath found = GetUserMDBPath(key);
        EXPECT_FALSE(found.found) << (c.programPath ? c.programPath : "no key");
        // The message box gets the bare reason, while the log line carries the function's name
        // before it.
        EXPECT_EQ(found.messageBoxText, c.reason);
        EXPECT_THAT(log(), HasSubstr(std::string("GetUserMDBPath: ") + c.reason));
    }
}

TEST_F(UserMdbPathTest, AMissingRootIsLoggedWithoutAMessageBoxAndNothingIsMade) {
    // This replaces the path set by the constructor with one whose installation folder does not
    // exist.
    nameJourneyProgram(root() + "/gone/Lodrun/Lodrun");
    const UserMdbPath found = GetUserMDBPath(mileage_testing::kLodrunKey);
    EXPECT_FALSE(found.found);
    EXPECT_TRUE(found.messageBoxText.empty());
    EXPECT_THAT(log(),
                HasSubstr("GetUserMDBPath: mdb doesn't exist or is not writeable: <no installation folder " +
                          root() + "/gone>"));
    struct stat info {};
    // The missing installation folder must not be created on the way to UserData.
    EXPECT_NE(stat((root() + "/gone").c_str(), &info), 0);
}

// The folder cannot be made, as the name is taken: that is the cause given,
// not a path that is not there.
TEST_F(UserMdbPathTest, AFileInPlaceOfUserDataIsNamedAsTheCause) {
    { std::ofstream(root() + "/UserData") << "not a folder"; }
    const UserMdbPath found = GetUserMDBPath(mileage_testing::kLodrunKey);
    EXPECT_FALSE(found.found);
    // The cause is returned in unusable, with the step and the path before the system's message,
    // and the log must contain the same text.
    EXPECT_THAT(found.unusable, HasSubstr("creating the folder " + root() +
                                          "/UserData: Cannot create a file when that file already exists."));
    EXPECT_THAT(log(), HasSubstr(found.unusable));
}

TEST_F(UserMdbPathTest, AFolderInPlaceOfTheDatabaseIsNotWriteable) {
    // mkdir makes one level at a time, so UserData comes first. It is a usable folder here, which
    // leaves the database's own name as the obstacle.
    ASSERT_EQ(mkdir((root() + "/UserData").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(databasePath().c_str(), 0700), 0);
    const UserMdbPath found = GetUserMDBPath(mileage_testing::kLodrunKey);
    EXPECT_FALSE(found.found);
    EXPECT_THAT(log(), HasSubstr("mdb doesn't exist or is not writeable"));
}

} // namespace
