/*
 * Saves a settings record and checks which stored procedures the server was asked to run, in what
 * order and with which arguments, and what the row holds afterwards. SetUp fills m_record by
 * reading the fixture's unit, so a test starts from a record the server supplied and changes only
 * what it is about. The calls are read back from a log table through CallsOf and ProceduresCalled.
 * Failures injected by procedure name and call number exercise the single retry and the text it
 * leaves in m_errorText.
 */
#include "database/SettingsWrite.h"
#include "database/SettingsRead.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using ::testing::ElementsAreArray;
using ::testing::StartsWith;

class SettingsWriteTest : public ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        ResetSettingsRecord(m_record);
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to save a
        // half-read record.
        ASSERT_TRUE(ReadSettings(m_db, kUnitWithSettings, m_record, FALSE));
    }
    [[nodiscard]] std::vector<std::string> CallsOf(const std::string& procedure) {
        return Rows("SELECT arguments FROM dbo.call_log WHERE procedure = '" + procedure + "' ORDER BY id");
    }
    [[nodiscard]] std::vector<std::string> ProceduresCalled() {
        return Rows("SELECT procedure FROM dbo.call_log ORDER BY id");
    }

    TorvaIISettings m_record;
    std::string m_errorText;
};

// What one save of the fixture record asks of the server, in order.
std::vector<std::string> ExpectedSave(bool resetsFlags) {
    // A save of the fixture record comes to 287 calls: one for the row, 41 for country codes 0 to
    // 40, and 245 for location slots 0 to 245 without slot 2. The flag reset makes it 288 and has
    // to come straight after the row.
    std::vector<std::string> calls{"writetorvaiisettings2"};
    if (resetsFlags) {
        calls.emplace_back("setflagstozero");
    }
    for (int code = 0; code <= 40; ++code) {
        // A country that is not chosen gets a delete instead of being passed over, so a choice
        // stored earlier does not outlive the save.
        calls.emplace_back(code == 3 || code == 40 ? "updatedb2download" : "deletefromdb2download");
    }
    for (int slot = 0; slot <= 245; ++slot) {
        if (slot != 2) {
            calls.emplace_back(slot == 0 || slot == 5 ? "updatelocationtypes2download"
                                                      : "deletefromlocationtypes2download");
        }
    }
    return calls;
}

TEST_F(SettingsWriteTest, OneSaveWritesTheRowThenOneCallPerDownloadEntry) {
    // SetUp has already used the database for its read, so the log is emptied to leave just the
    // calls of this save.
    Run("TRUNCATE dbo.call_log");
    ASSERT_TRUE(WriteAllSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    EXPECT_EQ(m_errorText, "");
    EXPECT_THAT(ProceduresCalled(), ElementsAreArray(ExpectedSave(false)));
    EXPECT_EQ(CallsOf("updatedb2download"), (std::vector<std::string>{"1292316714,3,1", "1292316714,40,0"}));
    // The pattern takes in both the update and the delete procedure, so the entries follow the
    // slots. After the missing slot 2 the index falls one behind: slot 5 is at index 4.
    const std::vector<std::string> types =
        Rows("SELECT arguments FROM dbo.call_log WHERE procedure LIKE '%locationtypes2download' ORDER BY id");
    ASSERT_EQ(types.size(), 245u);
    EXPECT_EQ(types[0], "1292316714,1,1"); // slot 0: code 1, warns
    EXPECT_EQ(types[1], "1292316714,2");   // slot 1: code 2
    EXPECT_EQ(types[2], "1292316714,3");   // slot 3: code 3
    EXPECT_EQ(types[4], "1292316714,5,0"); // slot 5: chosen, no warning
    EXPECT_EQ(types.back(), "1292316714,245");
}

TEST_F(SettingsWriteTest, TheFlagResetRunsOnlyWhenFlagsIsZero) {
    m_record.Flags = 0;
    Run("TRUNCATE dbo.call_log");
    ASSERT_TRUE(WriteAllSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    EXPECT_THAT(ProceduresCalled(), ElementsAreArray(ExpectedSave(true)));
}

TEST_F(SettingsWriteTest, ReadWriteReadLeavesEveryFieldAsWritten) {
    TorvaIISettings& r = m_record;
    r.CountryCode = 1;
    r.DatabaseVersion += 86400;
    r.Flags = 'B';
    r.WarningRange = 2.75f;
    r.Volume = 7;
    r.TimeOffsetFromGMT = -4;
    r.DialupNumber = "1234567890123456789012345678901"; // 31 characters
    r.DialUpPrefix = '8';
    r.InternationalDialCode = "0011";
    r.HomeCountryDialCode = "61";
    // Above 2147483647, as AverageSpeedCount is further down, so the round trip covers the upper
    // half of the unsigned 32-bit range.
    r.FreeMemory = 4000000000u;
    r.RadarBandFlags = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    r.TopSpeed = 201.25f;
    r.Odometer = 999.5f;
    r.VehicleHeight = 1.15f;
    r.TravelManagerFlags = 0x81;
    r.FirstName = "Ren\xC3\xA9"; // René
    r.Email = "rene@example.org";
    r.SndAddr.fill(0xA5);
    r.SoundFlags = 1;
    r.WarningFlag = 'X';
    r.LaserFlags = 0;
    r.AverageSpeedCount = 3000000000u;
    r.CarriedByte1 = 0xFE;
    r.CarriedByte2 = 1;
    r.VariableSpeedLimitWarningSpeed = 200;
    r.CountryFlags[1] = 0x80;
    // Drops the maps but keeps the country. Together with the new country 1, the dropped location
    // type 5 and the new type 7, this makes the save both set and clear entries.
    r.CountryFlags[3] = 0x80;
    r.LocationTypeFlags[5] = 0;
    r.LocationTypeFlags[7] = 3;
    ASSERT_TRUE(WriteAllSettings(m_db, kUnitWithSettings, r, m_errorText)) << m_errorText;

    TorvaIISettings reread;
    ResetSettingsRecord(reread);
    ASSERT_TRUE(ReadSettings(m_db, kUnitWithSettings, reread, FALSE));
    TorvaIISettings expected = r;
    // ID_Country was still 13, the key of country code 3, when the record was saved; the reread
    // gives the key that belongs to the saved CountryCode.
    expected.ID_Country = 11; // the key of country code 1
    EXPECT_EQ(reread, expected);
}

TEST_F(SettingsWriteTest, TheVehicleHeightIsStoredInWholeCentimetresRounded) {
    // 1.15f is held as slightly less than 1.15, so cutting off the fraction could give 114. 2.999
    // metres is 299.9 centimetres and has to become 300, not 299.
    const std::pair<float, const char*> cases[] = {
        {2.5f, "250"}, {2.999f, "300"}, {1.15f, "115"}, {0.0f, "0"}};
    for (const auto& [metres, centimetres] : cases) {
        m_record.VehicleHeight = metres;
        ASSERT_TRUE(WriteSettings(m_db, kUnitWithSettings, m_record, m_errorText));
        EXPECT_EQ(Value("SELECT vehicleheight FROM dbo.torvaiisettings"), centimetres) << metres;
    }
}

TEST_F(SettingsWriteTest, OwnerTextsAreWrittenWithoutTheirLastCharacter) {
    // Twenty letters are stored as nineteen and ten digits as nine. The shorter first name in the
    // round trip above comes back whole, so the loss depends on the length.
    m_record.FirstName = "ABCDEFGHIJKLMNOPQRST";
    m_record.Postcode = "0123456789";
    ASSERT_TRUE(WriteSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    EXPECT_EQ(Value("SELECT firstname || '|' || postcode FROM dbo.torvaiisettings"),
              "ABCDEFGHIJKLMNOPQRS|012345678");
}

TEST_F(SettingsWriteTest, AWriteThatSucceedsOnItsRetryLeavesTheErrorTextAlone) {
    InjectFailure("writetorvaiisettings2", 1, 1);
    // Text put in beforehand shows that a row write rescued by its retry neither adds to the error
    // text nor clears it. A rescued selection does leave its text, as the last test shows.
    m_errorText = "earlier";
    EXPECT_TRUE(WriteAllSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    EXPECT_EQ(m_errorText, "earlier");
}

TEST_F(SettingsWriteTest, AWriteThatFailsTwiceGivesBothDescriptions) {
    InjectFailure("writetorvaiisettings2", 1, 2);
    EXPECT_FALSE(WriteAllSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    EXPECT_EQ(m_errorText, "\nCouldn't write settings - " + InjectedError("writetorvaiisettings2", 1) +
                               "... Retrying\nCouldn't write settings - " +
                               InjectedError("writetorvaiisettings2", 2));
}

TEST_F(SettingsWriteTest, AFlagResetThatFailsTwiceStartsWithTheRetryMark) {
    m_record.Flags = 0;
    InjectFailure("setflagstozero", 1, 2);
    EXPECT_FALSE(WriteAllSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    // Here the mark stands before both descriptions, whereas a failed row write has it between
    // them.
    EXPECT_EQ(m_errorText,
              "... Retrying\nCouldn't reset flags - Unexpected error" + InjectedError("setflagstozero", 1) +
                  "\nCouldn't reset flags - Unexpected error" + InjectedError("setflagstozero", 2));
    EXPECT_TRUE(CallsOf("updatedb2download").empty()) << "the selections are not written";
}

TEST_F(SettingsWriteTest, ARetriedSelectionStartsAgainAtItsFirstEntryAndKeepsWhatWasWritten) {
    // The fifth delete is country 5; the retry walks every country again.
    InjectFailure("deletefromdb2download", 5, 5);
    EXPECT_TRUE(WriteAllSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    const std::vector<std::string> countries = Rows("SELECT split_part(arguments, ',', 2) FROM dbo.call_log "
                                                    "WHERE procedure LIKE '%db2download' ORDER BY id");
    // Country 3 goes through the update procedure, so the deletes run 0, 1, 2, 4, 5 and the fifth
    // is country 5. The failed call leaves no log entry, hence five entries from the first pass
    // and 41 from the second.
    ASSERT_EQ(countries.size(), 5u + 41u);
    EXPECT_EQ((std::vector<std::string>(countries.begin(), countries.begin() + 6)),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "0"}));
    EXPECT_EQ(countries.back(), "40");
}

TEST_F(SettingsWriteTest, TheLocationTypeFailureTextFollowsAnEarlierRetriedSelection) {
    InjectFailure("deletefromdb2download", 1, 1);
    // Each pass over the location types begins with slot 0, which is an update, so updates 1 and 2
    // are the opening calls of the first pass and of its retry.
    InjectFailure("updatelocationtypes2download", 1, 2);
    EXPECT_FALSE(WriteAllSettings(m_db, kUnitWithSettings, m_record, m_errorText));
    EXPECT_EQ(m_errorText, "\nCouldn't set Db2Download - " + InjectedError("deletefromdb2download", 1) +
                               "... Retrying\nCouldn't set LocationTypes2Download - " +
                               InjectedError("updatelocationtypes2download", 1) +
                               "... Retrying\nCouldn't set LocationTypes2Download - " +
                               InjectedError("updatelocationtypes2download", 2));
}

} // namespace
