// The dormant device routines' look-ups and procedures against the test server.

#include "database/ServerDeviceDatabase.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using Bytes = std::vector<BYTE>;

constexpr DWORD kFixturePcb = 987654;

class ServerDeviceDatabaseTest : public ServerDatabaseTest {
protected:
    // Rows 1 and 3 share type and version and differ in country, so a filter that ignored the
    // country would find two rows for type 5. Rows 1 and 2 differ in type within country 13. The
    // doubled backslash leaves the server a hex byte string: '\x4d' is the single byte 'M'.
    void AddFirmware() {
        Run("INSERT INTO dbo.firmware (id_rec, id_country, devicetype, version, data, message) VALUES "
            "(1, 13, 5, 2.4, '\\x01020304', '\\x4d'), (2, 13, 6, 2.5, '\\x05', NULL), "
            "(3, 11, 5, 2.4, '\\x06', NULL)");
    }

    // Built before SetUp opens m_db, so it works on the fixture's connection and can be used only
    // once SetUp has run.
    ServerDeviceDatabase m_access{m_db};
};

TEST_F(ServerDeviceDatabaseTest, MessagesComeFromTheirTablesAndAMissingPictureGivesNothing) {
    EXPECT_EQ(m_access.StoredMessage(7), Bytes({'K', 'T'}));
    EXPECT_EQ(m_access.StoredMessage(8), std::nullopt);
    EXPECT_EQ(m_access.CountryMessage(3), Bytes({'M', '3'}));
    EXPECT_EQ(m_access.CountryMessage(1), std::nullopt) << "a NULL picture";

    EXPECT_EQ(m_access.DeviceMessage(kUnitWithSettings), std::nullopt);
    // No WHERE is needed, as the table holds one settings row; the unit without settings therefore
    // still has no message afterwards.
    Run("UPDATE dbo.torvaiisettings SET message = '\\x0102'");
    EXPECT_EQ(m_access.DeviceMessage(kUnitWithSettings), Bytes({1, 2}));
    EXPECT_EQ(m_access.DeviceMessage(kUnitWithoutSettings), std::nullopt);

    EXPECT_TRUE(m_access.SetForceToDeleteDatabase(kUnitWithSettings));
    EXPECT_EQ(Value("SELECT forcetodeletedatabase FROM dbo.torvaiisettings"), "1");
}

TEST_F(ServerDeviceDatabaseTest, FirmwareIsChosenByVersionTypeAndCountry) {
    AddFirmware();
    EXPECT_EQ(m_access.CountryOfPcb(kFixturePcb), 13);
    EXPECT_EQ(m_access.CountryOfPcb(1), std::nullopt);
    EXPECT_EQ(m_access.PreferredFirmwareOfPcb(kFixturePcb), 2.6f);
    EXPECT_EQ(m_access.FirmwareVersion(6, 13), 2.5f);
    EXPECT_EQ(m_access.FirmwareVersion(7, 13), std::nullopt);

    // 2.405 is asked for as 2.4 and finds row 1, which an exact comparison of the two numbers
    // would miss.
    const std::vector<FirmwareRow> rows = m_access.FirmwareRows(2.405f, 5, 13);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID_Rec, 1);
    EXPECT_EQ(rows[0].ID_Country, 13);
    EXPECT_EQ(rows[0].DeviceType, 5u);
    EXPECT_FLOAT_EQ(rows[0].Version, 2.4f);
    EXPECT_EQ(rows[0].Data, Bytes({1, 2, 3, 4}));
    EXPECT_EQ(rows[0].Message, Bytes({'M'}));
    // The version is asked for with one decimal, as the filter always named it.
    EXPECT_EQ(m_access.FirmwareRows(2.44f, 5, 13).size(), 1u) << "2.44 is 2.4";
    // Rounding up to 2.5 finds nothing because the only 2.5 row is of type 6.
    EXPECT_TRUE(m_access.FirmwareRows(2.46f, 5, 13).empty()) << "2.46 is 2.5";

    // The result is the serial number, in decimal text, of the unit that holds the board:
    // 1292316714 is 0x4D07302A.
    EXPECT_EQ(m_access.UpdateFirmwareInTorvaIISettings(kFixturePcb, 2.5f), "1292316714");
    EXPECT_EQ(Value("SELECT firmware FROM dbo.torvaiisettings"), "2.5");
}

TEST_F(ServerDeviceDatabaseTest, SerialNumbersAreLookedUpBothWaysAndStored) {
    EXPECT_EQ(m_access.PcbSerialOfUnit(kUnitWithSettings), kFixturePcb);
    EXPECT_EQ(m_access.PcbSerialOfUnit(kUnitWithoutSettings), std::nullopt);
    EXPECT_EQ(m_access.UnitSerialOfPcb(kFixturePcb), kUnitWithSettings);
    EXPECT_EQ(m_access.UnitSerialOfPcb(1), std::nullopt);

    m_access.UpdatePCBSerialNumber(kUnitWithoutSettings, 4242);
    EXPECT_EQ(CallLog().back(), "updatepcbserialnumber: 1124139009,4242");
    EXPECT_EQ(Value("SELECT pcbserialnumber FROM dbo.devices WHERE serialnumber = '1124139009'"), "4242");
}

TEST_F(ServerDeviceDatabaseTest, AUserUpdateIsStoredOrRefused) {
    // Byte 1 is the kind, bytes 2 to 5 hold the unit's serial number and the location starts at
    // byte 6, low byte first: 0x39, 0x30 is 0x3039, or 12345.
    Bytes deleted(10, 0);
    deleted[1] = 2;
    std::memcpy(deleted.data() + 2, &kUnitWithSettings, 4);
    deleted[6] = 0x39;
    deleted[7] = 0x30;
    EXPECT_TRUE(m_access.StoreUserUpdate(deleted));
    EXPECT_EQ(Value("SELECT id_location FROM dbo.deletedlocations"), "12345");
    // Only the kind changes, so the refusal can come from nothing else in the record. It is
    // reported as false, not as an exception.
    deleted[1] = 4;
    EXPECT_FALSE(m_access.StoreUserUpdate(deleted)) << "an unknown kind";
}

TEST_F(ServerDeviceDatabaseTest, AFailingDatabaseGivesNothingToLookUpsAndThrowsFromProcedures) {
    // The rows are added first so that the firmware look-ups have something to find, and their
    // empty answers can only come from the failing queries.
    AddFirmware();
    for (const char* table : {"ktmessages", "countries", "firmware", "torvaiisettings", "devices"}) {
        // The range is far wider than the number of queries made here, so no look-up gets past it
        // by trying again.
        MakeQueriesFail(table, 1, 1000);
    }
    // Apart from the device message, which starts out NULL, these look-ups use arguments that find
    // a value when the database works.
    EXPECT_EQ(m_access.StoredMessage(7), std::nullopt);
    EXPECT_EQ(m_access.CountryMessage(3), std::nullopt);
    EXPECT_EQ(m_access.DeviceMessage(kUnitWithSettings), std::nullopt);
    EXPECT_FALSE(m_access.SetForceToDeleteDatabase(kUnitWithSettings));
    EXPECT_EQ(m_access.CountryOfPcb(kFixturePcb), std::nullopt);
    EXPECT_EQ(m_access.PreferredFirmwareOfPcb(kFixturePcb), std::nullopt);
    EXPECT_EQ(m_access.FirmwareVersion(6, 13), std::nullopt);
    EXPECT_TRUE(m_access.FirmwareRows(2.4f, 5, 13).empty());
    EXPECT_EQ(m_access.PcbSerialOfUnit(kUnitWithSettings), std::nullopt);
    EXPECT_EQ(m_access.UnitSerialOfPcb(kFixturePcb), std::nullopt);

    // Procedures are made to fail by their own name, separately from the tables. Their errors
    // reach the caller, whereas a failed look-up is indistinguishable from one that found nothing.
    InjectFailure("updatefirmwareintorvaiisettings", 1, 1);
    InjectFailure("updatepcbserialnumber", 1, 1);
    EXPECT_THROW((void)m_access.UpdateFirmwareInTorvaIISettings(kFixturePcb, 2.5f), std::exception);
    EXPECT_THROW(m_access.UpdatePCBSerialNumber(kUnitWithSettings, 4242), std::exception);
}

} // namespace
