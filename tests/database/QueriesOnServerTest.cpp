// Every query class's statement, as its opener fills it, runs on the server
// and returns the columns the class binds.

#include "database/DeviceQueries.h"
#include "database/LocationQueries.h"
#include "database/MapQueries.h"
#include "database/SettingsQueries.h"
#include "platform/text/StringFormat.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

namespace {

using platform::formatString;

// OpenAndCount opens the recordset with the statement it holds at that moment and walks it to the
// end, so no row is current afterwards. A test that wants the members' values opens again or does
// without the helper.
class QueriesOnServerTest : public ServerDatabaseTest {
protected:
    // Opens as the openers do and counts the rows.
    template <class Recordset>
    int OpenAndCount(Recordset& recordset, UINT openType = ServerRecordset::forwardOnly,
                     DWORD options = ServerRecordset::kQueryOptions) {
        recordset.Open(openType, nullptr, options);
        int rows = 0;
        // Open already stands on the first row, so the first MoveNext comes after counting it; an
        // empty result gives 0.
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            ++rows;
        }
        return rows;
    }
};

TEST_F(QueriesOnServerTest, TheSettingsProgramsListsAndSelectionsRun) {
    namespace s = settings_statements;
    CSelectCountries countries(&m_db);
    countries.m_strSQL = s::kAllCountries;
    EXPECT_EQ(OpenAndCount(countries, ServerRecordset::AFX_DB_USE_DEFAULT_TYPE, ServerRecordset::none), 5);
    countries.m_strSQL = formatString(s::kCountryById, 13u);
    ASSERT_EQ(OpenAndCount(countries), 1);
    countries.m_strSQL = formatString(s::kCountriesNotChosen, kUnitWithSettings);
    EXPECT_EQ(OpenAndCount(countries), 3) << "all but codes 3 and 40";

    CSelectLocationTypes types(&m_db);
    types.m_strSQL = s::kAllLocationTypes;
    EXPECT_EQ(OpenAndCount(types), 251);
    types.m_strSQL = formatString(s::kLocationTypesNotChosen, kUnitWithSettings);
    // The unit has chosen three of the 251 types, which leaves 248.
    EXPECT_EQ(OpenAndCount(types), 248);
}

TEST_F(QueriesOnServerTest, TheTableFormSelectsTheBoundColumnsWithTheFilter) {
    CSunrise sunrise(&m_db);
    // The day is put in as text with a leading zero; the server reads 061 as the number 61.
    sunrise.m_strFilter = formatString(device_statements::kSunriseFilter, "061");
    // The class names just a table: the SELECT is built from its bound columns, and m_strFilter is
    // appended as the WHERE clause.
    sunrise.Open();
    ASSERT_FALSE(sunrise.IsEOF());
    EXPECT_EQ(sunrise.GetSQL(),
              "SELECT [ID_Sunrise],[DayOfYear],[Sunrise],[Sunset] FROM [dbo].[Sunrise] WHERE "
              "DayOfYear = 061");
    EXPECT_EQ(sunrise.m_DayOfYear, 61);
    EXPECT_EQ(sunrise.m_Sunrise, 361);
    EXPECT_EQ(sunrise.m_Sunset, 1061);
    sunrise.m_strFilter = formatString(device_statements::kSunriseFilter, "365");
    sunrise.Open();
    EXPECT_TRUE(sunrise.IsEOF()) << "no row for a day past 360";
}

TEST_F(QueriesOnServerTest, MessagesAndFirmwareImagesComeAsBytes) {
    namespace d = device_statements;
    Run("UPDATE dbo.torvaiisettings SET message = '\\x0102'");
    // Both images are for the same country and device type, so the version has to set them apart.
    // The first holds 3,000,000 bytes, more than the 2,097,152 its member takes.
    Run("INSERT INTO dbo.firmware (id_country, devicetype, version, data, message) "
        "VALUES (13, 3, 2.5, decode(repeat('ab', 3000000), 'hex'), '\\x00'), (13, 3, 2.6, '\\x01', '\\x02')");
    CSelectMess message(&m_db);
    const std::pair<std::string, std::vector<BYTE>> cases[] = {
        {formatString(d::kKtMessage, 7u), {'K', 'T'}},
        {formatString(d::kUnitMessage, kUnitWithSettings), {1, 2}},
        {formatString(d::kCountryMessage, 3u), {'M', '3'}},
    };
    for (const auto& [statement, bytes] : cases) {
        message.m_strSQL = statement;
        ASSERT_EQ(OpenAndCount(message), 1) << statement;
        // Counting has moved past the row, so the statement is opened again to check the bytes.
        message.m_strSQL = statement;
        message.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
        EXPECT_EQ(message.m_Message, bytes);
    }

    CSelFir firmware(&m_db);
    firmware.m_strFilter = formatString(d::kFirmwareFilter, 2.5, 3u, 13);
    firmware.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    ASSERT_FALSE(firmware.IsEOF());
    EXPECT_EQ(firmware.m_Data, std::vector<BYTE>(2097152, 0xAB)) << "cut to its 2 MB";
    EXPECT_FLOAT_EQ(firmware.m_Version, 2.5f);
    firmware.MoveNext();
    EXPECT_TRUE(firmware.IsEOF());
}

TEST_F(QueriesOnServerTest, ALongBinaryColumnComesWhole) {
    // These 200,000 bytes have to arrive complete, where the binary input of an upload stops at
    // 8,000.
    Run("INSERT INTO dbo.ktmessages VALUES (8, decode(repeat('cd', 200000), 'hex'))");
    CSelectMessage message(&m_db);
    message.m_strSQL = "select Message from KtMessages where ID_Message = 8";
    message.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    ASSERT_FALSE(message.IsEOF());
    EXPECT_EQ(message.m_Message, std::vector<BYTE>(200000, 0xCD));
}

TEST_F(QueriesOnServerTest, TheSerialOfACircuitBoardComesInItsLetterForm) {
    CSelectSnWithPCB serial(&m_db);
    serial.m_PCBSerialNumber = 987654;
    serial.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    ASSERT_FALSE(serial.IsEOF());
    // The same board gives 1292316714 as a number, which is 77 * 16777216 + 7 * 65536 + 12330: 77
    // is the character code of M, and the rest appears as 007 and 12330.
    EXPECT_EQ(serial.m_SerialNumber, "M00712330");
}

TEST_F(QueriesOnServerTest, TheLocationAndRoadQueriesRunAndBooleansComeAsNumbers) {
    Run("INSERT INTO dbo.locations (id_location, id_type, id_country, id_locationstatus, description, "
        "variablespeed, "
        "speedzone) VALUES (500, 1019, 13, 10, 'Bridge', true, 50)");
    Run("INSERT INTO dbo.positions (id_location, latitude, longitude) VALUES (500, 51.5, -0.25)");
    Run("INSERT INTO dbo.specialproperties VALUES (500, 3, 4, 5, 6, 7)");
    // The bus query finds the location as type 19, while the two queries after it ask for 1019, so
    // the type is changed for one query and then put back.
    Run("UPDATE dbo.locations SET id_type = 19 WHERE id_location = 500");
    CTorvaBusLocations bus(&m_db);
    EXPECT_EQ(OpenAndCount(bus), 1);
    Run("UPDATE dbo.locations SET id_type = 1019 WHERE id_location = 500");

    CSelectGatsos gatsos(&m_db);
    gatsos.m_TypeId = 1019;
    // The location was stored with country key 13; the query takes that country's code, 3.
    gatsos.m_CountryCode = 3;
    gatsos.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    ASSERT_FALSE(gatsos.IsEOF());
    EXPECT_EQ(gatsos.m_VariableSpeed, TRUE);
    EXPECT_EQ(gatsos.m_Description, "Bridge");
    EXPECT_FLOAT_EQ(gatsos.m_Latitude, 51.5f);

    CSelectSpecs specs(&m_db);
    specs.m_TypeId = 1019;
    specs.m_CountryCode = 3;
    EXPECT_EQ(OpenAndCount(specs), 1);
    // No rows match these queries, so 0 just shows that the server accepts each statement; one it
    // refused would surface as DbError.
    CSelectRoads roads(&m_db);
    EXPECT_EQ(OpenAndCount(roads), 0);
    CSelectLegs legs(&m_db);
    EXPECT_EQ(OpenAndCount(legs), 0);
    CSelectPeriods periods(&m_db);
    EXPECT_EQ(OpenAndCount(periods), 0);
    CSelectTimes times(&m_db);
    EXPECT_EQ(OpenAndCount(times), 0);
    CSelectLocForDev forDevices(&m_db);
    EXPECT_EQ(OpenAndCount(forDevices), 0);
    CLocationsForDownload download(&m_db);
    // This class comes with its statement already set, so the order is appended where other tests
    // assign m_strSQL.
    download.m_strSQL += " ORDER BY l.ID_Location";
    EXPECT_EQ(OpenAndCount(download), 0) << "no type is chosen for device type 5";
}

} // namespace
