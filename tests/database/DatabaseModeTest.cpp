// The settings program's database mode on the test server: its connection
// and the mode its user's access level gives.

#include "KT_SETTINGS/database/DatabaseAccessLevel.h"
#include "KT_SETTINGS/database/DatabaseConnect.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks that a user's access level, read over a real connection, becomes mode 1 or 2, and that
// connecting carries the configured values intact. FetchAccessLevel gives an optional, empty on a
// database error, and ModeFromAccessLevel turns it into the mode. The remaining tests cover the
// connect text that OpenDatabase relies on, then open connections with awkward passwords and user
// names and look at the error a refused login raises.
class DatabaseModeTest : public ServerDatabaseTest {};

// Runs both steps as one, so an empty fetch result goes straight into the mapping and comes out as
// mode 1.
LONG ModeOf(platform::odbc::OdbcConnection& database, const std::string& userName) {
    return ModeFromAccessLevel(FetchAccessLevel(database, userName));
}

TEST_F(DatabaseModeTest, OnlyAnOddLevelFetchedWithReturnValueZeroGivesMode2) {
    const std::pair<const char*, LONG> cases[] = {
        {"level4", 1}, {"level3", 2}, {"level0", 1}, {"level1", 2}, {"level2", 1}, {"nobody", 1},
    };
    for (const auto& [user, mode] : cases) {
        EXPECT_EQ(ModeOf(m_db, user), mode) << user;
    }
}

TEST_F(DatabaseModeTest, AnUnknownUserGivesMode1WhateverTheRegistrySaid) {
    CQuorlanConfig config;
    // Starting from 2 makes the final 1 prove that the stored mode was overwritten.
    config.Mode = 2;
    const std::optional<FetchedAccessLevel> fetched = FetchAccessLevel(m_db, "nobody");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->returnValue, 1);
    config.Mode = ModeFromAccessLevel(fetched);
    EXPECT_EQ(config.Mode, 1);
    // Level 3 alone would give 2; the return value 1 overrides it.
    EXPECT_EQ(ModeFromAccessLevel(FetchedAccessLevel{1, 3}), 1)
        << "a non-zero return value with an odd level";
}

TEST_F(DatabaseModeTest, ADatabaseErrorGivesMode1) {
    InjectFailure("getaccesslevel", 1, 1);
    EXPECT_FALSE(FetchAccessLevel(m_db, "level3"));
    EXPECT_EQ(ModeFromAccessLevel(std::nullopt), 1);
    // This connection was never opened, so the fetch has to fail without letting an exception out.
    platform::odbc::OdbcConnection closed;
    EXPECT_EQ(ModeOf(closed, "level3"), 1);
}

// The two names share their first 31 characters and differ in level.
TEST_F(DatabaseModeTest, TheWholeLoginNameReachesTheProcedure) {
    // A name cut to 31 characters would look the same in both calls, and one of the two modes
    // would then be wrong.
    EXPECT_EQ(ModeOf(m_db, "engineer.with.a.long.login.name.odd"), 2);
    EXPECT_EQ(ModeOf(m_db, "engineer.with.a.long.login.name.even"), 1);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"getaccesslevel: engineer.with.a.long.login.name.odd",
                                                   "getaccesslevel: engineer.with.a.long.login.name.even"}));
    EXPECT_FALSE(LoginName().empty());
}

TEST(DatabaseConnectText, AValueThatCouldEndOrOpenOneIsBracedWithItsClosingBracesDoubled) {
    // The semicolon calls for braces, and the brace inside is doubled: p}w;x becomes {p}}w;x}.
    EXPECT_EQ(DatabaseConnectText("CorvantisTest", "staff", "p}w;x"),
              "DSN=CorvantisTest;UID=staff;PWD={p}}w;x}");
    // An opening brace is kept single while the closing one is doubled, so {u} becomes {{u}}}. A
    // leading space also calls for braces.
    EXPECT_EQ(DatabaseConnectText("a;b", "{u}", " pw"), "DSN={a;b};UID={{u}}};PWD={ pw}");
    EXPECT_EQ(DatabaseConnectText("", "", ""), "DSN=;UID=;PWD=");
}

// Unquoted, "Database=postgres" would reach the driver as an attribute.
TEST_F(DatabaseModeTest, AValueHoldingASemicolonAddsNoAttribute) {
    // The second password tries to close the braces early, and the third already looks like a
    // braced value.
    for (const char* password : {"x;Database=postgres", "a}b;Database=postgres", "{x};Database=postgres"}) {
        CQuorlanConfig config;
        config.DSN = "CorvantisTest";
        config.Usr = "corvantis";
        config.Psw = password;
        ASSERT_NO_THROW(OpenDatabase(m_db, config)) << password;
        EXPECT_EQ(Value("SELECT current_database()"), "corvantis") << password;
    }
    CQuorlanConfig config;
    config.DSN = "CorvantisTest";
    config.Usr = "corvantis;Database=postgres";
    EXPECT_THROW(OpenDatabase(m_db, config), DbError) << "the whole text is the user's name";
}

TEST_F(DatabaseModeTest, AFailedConnectionNamesNeitherThePasswordNorTheConnectText) {
    CQuorlanConfig config;
    config.DSN = "CorvantisTest";
    config.Usr = "no-such-user";
    config.Psw = "secret-word";
    // The exception is caught by hand because its text is examined; FAIL covers the case where
    // nothing is thrown.
    try {
        OpenDatabase(m_db, config);
        FAIL() << "connected as an unknown user";
    } catch (const DbError& error) {
        EXPECT_THAT(error.m_strError, Not(HasSubstr("secret-word")));
        EXPECT_THAT(error.m_strError, Not(HasSubstr("PWD")));
        EXPECT_THAT(error.m_strStateNativeOrigin, Not(HasSubstr("secret-word")));
    }
}

} // namespace
