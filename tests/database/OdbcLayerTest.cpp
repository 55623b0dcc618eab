// What the recordsets rely on of the ODBC layer, shown on the test server.

#include "database/AccessLevelCall.h"
#include "database/DownloadProcedures.h"
#include "database/LocationProcedures.h"
#include "database/ReadTorvaIISettings.h"
#include "database/RegistrationProcedures.h"
#include "database/SettingsProcedures.h"
#include "database/SettingsQueries.h"
#include "database/UnitProcedures.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using ::testing::HasSubstr;

class OdbcLayerTest : public ServerDatabaseTest {};

TEST_F(OdbcLayerTest, ReturnValueAndOutputsComeBackAndAnUnsetOutputKeepsItsValue) {
    // Serial number and board number are looked up on the server by this call: 987654 belongs to
    // the seeded unit 1292316714, and the procedure hands that back as an output, with 0 for a
    // match and 1 for none.
    CCallUpdateFirmwareInTorvaIISettings known(&m_db);
    known.m_PCBSerialNumber = "987654";
    known.m_Firmware = 2.75f;
    ASSERT_TRUE(known.Execute());
    EXPECT_EQ(known.m_RETURN_VALUE, 0);
    EXPECT_EQ(known.m_SerialNumber, "1292316714");
    EXPECT_TRUE(known.IsBOF() && known.IsEOF());
    EXPECT_EQ(Value("SELECT firmware FROM dbo.torvaiisettings"), "2.75");

    CCallUpdateFirmwareInTorvaIISettings unknown(&m_db);
    unknown.m_PCBSerialNumber = "1";
    // The marker makes an untouched output visible: the procedure assigns no serial number for an
    // unknown board, and neither binding the parameter nor the call may clear the member.
    unknown.m_SerialNumber = "as it was";
    ASSERT_TRUE(unknown.Execute());
    EXPECT_EQ(unknown.m_RETURN_VALUE, 1);
    EXPECT_EQ(unknown.m_SerialNumber, "as it was");
}

TEST_F(OdbcLayerTest, AReturnValueTheProcedureLeavesUnsetKeepsItsInitialValue) {
    CCallReadTorvaIISettings read(&m_db);
    read.m_SerialNumber = "1";
    // Serial number 1 has no settings to read, so the marker 77 has to survive the call while the
    // return value and the key stay at their initial 0.
    read.m_Volume = 77;
    ASSERT_TRUE(read.Execute());
    EXPECT_EQ(read.m_RETURN_VALUE, 0);
    EXPECT_EQ(read.m_ID_TorvaIISetting, 0);
    EXPECT_EQ(read.m_Volume, 77);
}

TEST_F(OdbcLayerTest, InputTextsReachTheServerCutToTheirLengthInCharacters) {
    CCallIsValidSerialNumber check(&m_db); // Text 51
    check.m_SerialNumber = std::string(60, '7');
    ASSERT_TRUE(check.Execute());
    CCallDoesSerialNumberExist exists(&m_db); // Text 50
    exists.m_SerialNumber = std::string(60, '8');
    ASSERT_TRUE(exists.Execute());
    std::string accented;
    for (int i = 0; i < 60; ++i) {
        // One character takes two bytes in UTF-8, so the text is 60 characters in 120 bytes. A cut
        // counted in bytes would stop at byte 51, in the middle of the 26th character.
        accented += "\xC3\xA9"; // é
    }
    CCallIsValidSerialNumber wide(&m_db);
    wide.m_SerialNumber = accented;
    ASSERT_TRUE(wide.Execute());

    const std::vector<std::string> calls = Rows("SELECT arguments FROM dbo.call_log ORDER BY id");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::string(51, '7'));
    EXPECT_EQ(calls[1], std::string(50, '8'));
    EXPECT_EQ(calls[2], accented.substr(0, 51 * 2));
}

TEST_F(OdbcLayerTest, OutputTextsAndBytesArriveCutToTheirBuffers) {
    // Each stored value is longer than what its member accepts: 40 digits against 32, 20 bytes
    // against 12 and 25 accented letters against 19.
    Run("UPDATE dbo.torvaiisettings SET dialupnumber = repeat('1234567890', 4), "
        "radarbandflags = decode(repeat('ab', 20), 'hex'), firstname = repeat(U&'\\00e9', 25)");
    CCallReadTorvaIISettings read(&m_db);
    read.m_SerialNumber = "1292316714";
    ASSERT_TRUE(read.Execute());
    EXPECT_EQ(read.m_DialupNumber, std::string("12345678901234567890123456789012")); // Text 33: 32 characters
    // Bytes fill the whole length of 12, whereas an output text gives up one place of its length.
    EXPECT_EQ(read.m_RadarBandFlags, std::vector<BYTE>(12, 0xAB));
    std::string accented;
    for (int i = 0; i < 19; ++i) {
        accented += "\xC3\xA9";
    }
    EXPECT_EQ(read.m_FirstName, accented); // Text 20: 19 characters
    EXPECT_EQ(read.m_SndAddr, std::vector<BYTE>(200, 0x5A));
}

TEST_F(OdbcLayerTest, BinaryInputsAreCutToTheirLength) {
    CCallInsertUploadedLocation upload(&m_db);
    upload.m_SerialNumber = "1292316714";
    upload.m_Data.assign(9000, 0x01);
    // A zero first byte shows that the data goes by its length: handled as a C string it would end
    // before it began.
    upload.m_Data[0] = 0x00;
    ASSERT_TRUE(upload.Execute());
    EXPECT_EQ(Value("SELECT length(data) FROM dbo.uploadedlocations"), "8000");
    EXPECT_EQ(Value("SELECT get_byte(data, 0) || ',' || get_byte(data, 7999) FROM dbo.uploadedlocations"),
              "0,1");
}

TEST_F(OdbcLayerTest, TimesTravelAsLocalDateAndTime) {
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean 3 November 2002, 23:30.
    // With tm_isdst at -1, mktime works out itself whether daylight saving time applies.
    local.tm_year = 2002 - 1900;
    local.tm_mon = 10;
    local.tm_mday = 3;
    local.tm_hour = 23;
    local.tm_min = 30;
    local.tm_isdst = -1;
    CCallUpdateDbVersion stamp(&m_db);
    stamp.m_SerialNumber = "1292316714";
    stamp.m_DatabaseVersion = std::mktime(&local);
    ASSERT_TRUE(stamp.Execute());
    // The column holds the local wall clock time. This late in the evening, even a shift of one
    // hour forward would change the date as well.
    EXPECT_EQ(Value("SELECT databaseversion FROM dbo.torvaiisettings"), "2002-11-03 23:30:00");

    CCallReadTorvaIISettings read(&m_db);
    read.m_SerialNumber = "1292316714";
    ASSERT_TRUE(read.Execute());
    EXPECT_EQ(read.m_DatabaseVersion, stamp.m_DatabaseVersion);
}

TEST_F(OdbcLayerTest, AnExceptionRaisedByTheServerArrivesAsDbErrorWithItsText) {
    InjectFailure("setflagstozero", 1, 1);
    CCallSetFlagsToZero reset(&m_db);
    reset.m_SerialNumber = "1292316714";
    try {
        reset.Execute();
        FAIL() << "no DbError";
    } catch (const DbError& error) {
        EXPECT_THAT(error.m_strError, HasSubstr("injected failure in setflagstozero"));
        // P0001 is the state PostgreSQL gives by default to an exception raised by a procedure's
        // own RAISE.
        EXPECT_THAT(error.m_strStateNativeOrigin, HasSubstr("State:P0001"));
    }
    EXPECT_TRUE(reset.Execute()) << "the same recordset runs again";
}

TEST_F(OdbcLayerTest, AQueryWithFewerColumnsThanBoundFailsAndExtraColumnsAreIgnored) {
    CSelectCountryDbToDownload tooFew(&m_db);
    // The class binds DownloadMaps as well as Code, so one column cannot fill it and Open throws
    // instead of leaving a member stale.
    tooFew.m_strSQL = "SELECT Code FROM Countries";
    EXPECT_THROW(tooFew.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions), DbError);

    CSelectCountryDbToDownload extra(&m_db);
    // Columns go to members by position, not by name: the literal 7 lands in m_DownloadMaps, and
    // Name, third in the row, has no member to go to.
    extra.m_strSQL = "SELECT Code, 7, Name FROM Countries WHERE Code = 40";
    extra.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    ASSERT_FALSE(extra.IsEOF());
    EXPECT_EQ(extra.m_Code, 40);
    EXPECT_EQ(extra.m_DownloadMaps, 7);
    extra.MoveNext();
    EXPECT_TRUE(extra.IsEOF());
}

TEST_F(OdbcLayerTest, AnEmptyResultIsAtItsEndAtOnceAndFillsNoMember) {
    CSelectCountries none(&m_db);
    none.m_strSQL = "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, DialupNumber, DialUpPrefix, "
                    "InternationalDialCode, HomeCountryDialCode FROM dbo.Countries WHERE (ID_Country = 999)";
    // Open leaves the members alone when there is no row, so callers have to ask IsEOF before they
    // use one.
    none.m_Name = "unchanged";
    none.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    EXPECT_TRUE(none.IsEOF());
    EXPECT_EQ(none.m_Name, "unchanged");
}

TEST_F(OdbcLayerTest, TextsAreUtf8HereAndWindows1252InTheDatabase) {
    CCallUpdateNoteInSNCU note(&m_db);
    note.m_SerialNumber = "1292316714";
    note.m_Note = "caf\xC3\xA9 \xE2\x82\xAC"; // "café €"
    ASSERT_TRUE(note.Execute());
    EXPECT_EQ(Value("SELECT note FROM dbo.sn_cu"), note.m_Note);
    // The text has six characters in nine UTF-8 bytes (3 + 2 + 1 + 3), and Windows-1252 has a
    // single byte for each, the euro sign included.
    EXPECT_EQ(Value("SELECT octet_length(convert_to(note, 'WIN1252')) FROM dbo.sn_cu"), "6");
}

TEST_F(OdbcLayerTest, AResultRowIsReadBeforeTheRemainingResultsArePassedOver) {
    platform::odbc::OdbcStatement statement = m_db.newStatement();
    LONG level = 0;
    const platform::odbc::BoundField column{"[AccessLevel]",
                                            platform::odbc::FieldKind::Long,
                                            0,
                                            platform::odbc::Direction::Column,
                                            platform::odbc::TextType::Varchar,
                                            &level};
    // Three statements in one text give three results. The row belongs to the first, so it is
    // fetched and read before finishResults moves on past the other two.
    statement.executeDirect("SELECT accesslevel FROM dbo.users WHERE username = 'staff'; SELECT 1; SELECT 2");
    ASSERT_TRUE(statement.fetch());
    statement.readColumns({&column, 1});
    EXPECT_EQ(level, 3);
    EXPECT_NO_THROW(statement.finishResults());
}

// The driver would hand the level to the return value and show no row.
TEST_F(OdbcLayerTest, AProcedureThatAlsoReturnsARowBringsBackTheRowAndTheReturnValue) {
    CCallGetAccessLevel known(&m_db);
    EXPECT_EQ(known.GetDefaultSQL(), "{? = CALL GetAccessLevel (?)}");
    // The two parameters are the return value and the user name; the level is counted as a field
    // since it arrives in a row.
    EXPECT_EQ(known.m_nParams, 2);
    EXPECT_EQ(known.m_nFields, 1);
    known.m_UserName = "level3";
    known.m_RETURN_VALUE = 7;
    ASSERT_TRUE(known.Execute());
    EXPECT_EQ(known.m_RETURN_VALUE, 0);
    EXPECT_EQ(known.m_AccessLevel, 3);
    EXPECT_TRUE(known.IsBOF() && known.IsEOF());

    CCallGetAccessLevel unknown(&m_db);
    unknown.m_UserName = "nobody";
    // NULL in a returned row overwrites the member, unlike an output parameter left unset or a
    // result without rows, which keep the old value.
    unknown.m_AccessLevel = 5;
    ASSERT_TRUE(unknown.Execute());
    EXPECT_EQ(unknown.m_RETURN_VALUE, 1);
    EXPECT_EQ(unknown.m_AccessLevel, 0) << "a NULL column reads as 0";
    ASSERT_TRUE(known.Execute()) << "the same recordset runs again";
    // One entry for each Execute proves that getting both the row and the return value costs a
    // single call of the procedure.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"getaccesslevel: level3", "getaccesslevel: nobody",
                                                   "getaccesslevel: level3"}));
}

TEST_F(OdbcLayerTest, AProcedureThatAlsoReturnsARowFailsAsACallDoes) {
    InjectFailure("getaccesslevel", 1, 1);
    CCallGetAccessLevel call(&m_db);
    call.m_UserName = "level3";
    EXPECT_THROW(call.Execute(), DbError);
    EXPECT_TRUE(call.Execute());
    EXPECT_EQ(call.m_AccessLevel, 3);
}

// Handles stay allocated while pooled, so a reused one cannot be a new
// allocation at the same address.
TEST_F(OdbcLayerTest, AStatementForTheSameTextIsReusedOnceFreeAndStillRuns) {
    using platform::odbc::PooledStatement;
    const std::string text = "SELECT 1";
    std::set<SQLHSTMT> returned;
    {
        PooledStatement first(m_db, text);
        PooledStatement second(m_db, text);
        EXPECT_NE(first.statement().handle(), second.statement().handle()) << "one in use is not shared";
        first.statement().executeDirect(text);
        // The cursor is still open when the block ends, so the pool takes the statement back in
        // that state. It must be closed before reuse, or executeDirect on the reused handle would
        // fail.
        ASSERT_TRUE(first.statement().fetch()) << "handed back with its cursor open";
        returned = {first.statement().handle(), second.statement().handle()};
    }
    // Both earlier handles are free by now, so a pool that ignored the text would hand out one of
    // them.
    PooledStatement other(m_db, "SELECT 2");
    EXPECT_FALSE(returned.contains(other.statement().handle())) << "another text's handle";
    PooledStatement again(m_db, text);
    EXPECT_TRUE(returned.contains(again.statement().handle()));
    again.statement().executeDirect(text);
    EXPECT_TRUE(again.statement().fetch());
    EXPECT_FALSE(again.statement().fetch());
}

TEST_F(OdbcLayerTest, ARecordsetNeverOpensAConnectionOfItsOwn) {
    CCallSetFlagsToZero unconnected(nullptr);
    EXPECT_THROW(unconnected.Execute(), DbError);
    CCallInsertReg contentless(nullptr);
    EXPECT_THROW(contentless.Open(), DbError);
    // An OdbcConnection that is not open is refused just as a null pointer is, and Execute does
    // not open it on the way.
    platform::odbc::OdbcConnection closed;
    CCallSetFlagsToZero onClosed(&closed);
    EXPECT_THROW(onClosed.Execute(), DbError);
}

} // namespace
