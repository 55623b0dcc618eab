/*
 * Tests the exchange of locations between units and the database in both directions.
 * ReadLocationsForDownload builds the list a unit receives, chosen by the country and Euro fields
 * of its settings row. StoreUserLocation and StoreUserUpdate take binary records from a unit and
 * store them, which the tests confirm by reading tables or the log of procedure calls.
 * StoreLastAddress is checked at the end. Each test inserts the rows it needs on top of those the
 * server fixture supplies.
 */
#include "database/DeviceLocationRecords.h"
#include "tests/database/ServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

class DeviceLocationRecordsTest : public ServerDatabaseTest {
protected:
    // Live locations of type 1, which first-generation units download, in
    // countries 0 (home), 1 and 3; one of type 2, which they do not.
    void AddLocations() {
        Run("INSERT INTO dbo.locforeachdev VALUES (5, 1001)");
        // The country keys are the country codes plus 10, so 10, 11 and 13 stand for codes 0, 1
        // and 3. Location 5 matches location 1 in type and country but has status 1 instead of 10,
        // and the counts below show that it stays out of the lists.
        Run("INSERT INTO dbo.locations (id_location, id_type, id_country, id_locationstatus, tarheading, "
            "speedzone) "
            "VALUES (1, 1001, 10, 10, 5, 70), (2, 1001, 11, 10, 2, 30), (3, 1001, 13, 10, 1, 50), "
            "(4, 1002, 10, 10, 0, 40), (5, 1001, 10, 1, 0, 40)");
        Run("INSERT INTO dbo.positions (id_location, latitude, longitude) VALUES (1, 50, 2), (2, 53, -7), "
            "(3, 49.5, 3), (4, 50, 2), (5, 50, 2)");
    }
    std::vector<DownloadLocationItem> m_items;
    // Starts at a value no test expects, so a count of 0 shows that the call wrote it.
    DWORD m_count = 99;
};

TEST_F(DeviceLocationRecordsTest, TheDownloadListHoldsTheHomeCountrysLocationsBetweenZeroItems) {
    AddLocations();
    DeviceSettingsRow home;
    ASSERT_TRUE(ReadLocationsForDownload(m_db, m_items, home, m_count));
    ASSERT_EQ(m_count, 1u);
    // Sixteen zero items, one location and sixteen zero items make 33, which puts the first real
    // item at index 16.
    ASSERT_EQ(m_items.size(), 33u);
    EXPECT_EQ(m_items[16], MakeDownloadLocationItem(50, 2, 5, 0, 70));
    EXPECT_EQ(m_items[16][4], 0x71);
    EXPECT_EQ(m_items.front(), DownloadLocationItem{});
    EXPECT_EQ(m_items.back(), DownloadLocationItem{});
}

TEST_F(DeviceLocationRecordsTest, IrishUnitsGetTheirNeighboursAndEuropeanUnitsEverything) {
    AddLocations();
    DeviceSettingsRow irish;
    // Code 1 selects locations 2 and 3, from countries 1 and 3, and leaves out the home country's
    // location 1.
    irish.CountryCode = 1;
    ASSERT_TRUE(ReadLocationsForDownload(m_db, m_items, irish, m_count));
    ASSERT_EQ(m_count, 2u);
    EXPECT_EQ(m_items[16], MakeDownloadLocationItem(53, -7, 2, 1, 30)) << "Irish rows carry area 1";
    // Location 3 belongs to country 3, yet its item carries area 1, the unit's own code.
    EXPECT_EQ(m_items[17], MakeDownloadLocationItem(49.5f, 3, 1, 1, 50)) << "other rows the unit's area";

    m_items.clear();
    DeviceSettingsRow european;
    european.Euro = 1;
    ASSERT_TRUE(ReadLocationsForDownload(m_db, m_items, european, m_count));
    // Locations 1, 2 and 3 are counted; type 1002 and status 1 remain excluded.
    EXPECT_EQ(m_count, 3u);
}

TEST_F(DeviceLocationRecordsTest, AnEmptyListHoldsOnlyTheZeroItems) {
    DeviceSettingsRow home;
    ASSERT_TRUE(ReadLocationsForDownload(m_db, m_items, home, m_count));
    EXPECT_EQ(m_count, 0u);
    EXPECT_EQ(m_items, std::vector<DownloadLocationItem>(32));
}

TEST_F(DeviceLocationRecordsTest, AUnitsLocationRecordIsStoredWithTheKeysOfItsRow) {
    DeviceSettingsRow row;
    row.CountryCode = 0;
    row.SerialNumber = "1292316714";
    const BYTE record[kDeviceLocationRecordSize] = {0x70, 0x17, 0x70, 0x17, 0x73}; // 50 N, 1 E, zone 70
    ASSERT_TRUE(StoreUserLocation(record, m_db, row));
    // Country code 0 is stored as key 10, and the serial number is resolved to device key 1. The
    // new row gets status 1, the status that keeps location 5 out of the download lists above.
    EXPECT_EQ(
        Value(
            "SELECT concat_ws(',', l.id_type, l.id_country, l.id_sourcedevice, l.id_locationstatus, l.name, "
            "l.source, l.description, l.speedzone, p.latitude, p.longitude) FROM dbo.locations l "
            "JOIN dbo.positions p USING (id_location)"),
        "1008,10,1,1,None,User dial up,None,70,50,1");
}

TEST_F(DeviceLocationRecordsTest, ASerialNumberTextFromTheDatabaseIsBound) {
    DeviceSettingsRow row;
    // Spliced into the SQL text, this quote would make the condition true for existing devices and
    // yield a real key. Bound as a value it matches none, so the location is stored with source
    // device 0.
    row.SerialNumber = "x' OR '1' = '1";
    const BYTE record[kDeviceLocationRecordSize] = {};
    ASSERT_TRUE(StoreUserLocation(record, m_db, row));
    EXPECT_EQ(Value("SELECT id_sourcedevice FROM dbo.locations"), "0") << "no device has that serial number";
}

// A kind-1 update of the fixture's unit: one point entry, no 12-byte entries.
std::vector<BYTE> AddedUpdate(BYTE countryCode, BYTE speedZone, const std::string& description) {
    // The fixed part takes 30 bytes and the description follows without a terminator. Its length
    // goes into the single byte 19, so a caller must keep the description to 255 bytes or fewer.
    std::vector<BYTE> record(30 + description.size(), 0);
    record[1] = 1;
    const DWORD serial = 0x4D07302A;
    // Copied in the machine's own byte order; 0x4D07302A is 1292316714, the serial number seen in
    // the log.
    std::memcpy(record.data() + 2, &serial, 4);
    record[14] = countryCode;
    record[15] = speedZone;
    record[16] = 1;
    record[19] = static_cast<BYTE>(description.size());
    const float latitude = 51.5f;
    const float longitude = -0.25f;
    std::memcpy(record.data() + 22, &latitude, 4);
    std::memcpy(record.data() + 26, &longitude, 4);
    std::copy(description.begin(), description.end(), record.begin() + 30);
    return record;
}

TEST_F(DeviceLocationRecordsTest, AnAddedLocationIsStoredAndMilesPerHourBecomeKilometres) {
    const struct {
        BYTE countryCode;
        // A speed byte of 100 is logged as 62 for country code 0 and stays 100 for code 1. The
        // single Windows-1252 byte E9 reaches the procedure as the two UTF-8 bytes C3 A9.
        const char* logged;
    } cases[] = {{0, "1292316714,None,User dial up,Caf\xC3\xA9,62,51.5,-0.25,0,0"},
                 {1, "1292316714,None,User dial up,Caf\xC3\xA9,100,51.5,-0.25,0,1"}};
    for (const auto& c : cases) {
        const std::vector<BYTE> record = AddedUpdate(c.countryCode, 100, "Caf\xE9"); // Windows-1252
        ASSERT_TRUE(StoreUserUpdate(m_db, static_cast<DWORD>(record.size()), record.data()));
        // The log grows with each pass, so the newest entry is the one to compare.
        EXPECT_EQ(CallLog().back(), std::string("addktnewlocation: ") + c.logged);
    }
}

TEST_F(DeviceLocationRecordsTest, EachKindOfUpdateIsStoredOrRefused) {
    std::vector<BYTE> deleted(10, 0);
    deleted[1] = 2;
    const DWORD serial = 0x4D07302A;
    std::memcpy(deleted.data() + 2, &serial, 4);
    // The location key follows the serial number with its low byte first: 0x39, 0x30 is 0x3039, or
    // 12345.
    deleted[6] = 0x39;
    deleted[7] = 0x30;
    EXPECT_TRUE(StoreUserUpdate(m_db, 10, deleted.data()));
    EXPECT_EQ(Value("SELECT id_location FROM dbo.deletedlocations"), "12345");

    std::vector<BYTE> nothing = deleted;
    nothing[1] = 3;
    // Kind 3 needs just the 6 bytes that end with the serial number; it is accepted but stores
    // nothing.
    EXPECT_TRUE(StoreUserUpdate(m_db, 6, nothing.data()));
    std::vector<BYTE> unknown = deleted;
    unknown[1] = 4;
    // The length is sufficient here, so the refusal comes from the kind alone.
    EXPECT_FALSE(StoreUserUpdate(m_db, 10, unknown.data()));
    EXPECT_FALSE(StoreUserUpdate(m_db, 9, deleted.data())) << "too short for its location key";
    EXPECT_FALSE(StoreUserUpdate(m_db, 5, nothing.data())) << "too short for its serial number";
    const std::vector<BYTE> added = AddedUpdate(0, 100, "abc");
    // Byte 19 still promises three characters while the size passed leaves room for two. The
    // vector itself is complete, so the test reads no memory outside it.
    EXPECT_FALSE(StoreUserUpdate(m_db, static_cast<DWORD>(added.size() - 1), added.data()))
        << "shorter than its description";
    EXPECT_EQ(CallLog().size(), 1u) << "only the deletion was stored";
}

TEST_F(DeviceLocationRecordsTest, ADatabaseFailureOfAnUpdateGivesFalse) {
    // The failing procedure must show up as a false result, not as an exception.
    InjectFailure("addktdeletedlocation", 1, 1);
    std::vector<BYTE> deleted(10, 0);
    deleted[1] = 2;
    EXPECT_FALSE(StoreUserUpdate(m_db, 10, deleted.data()));
}

TEST_F(DeviceLocationRecordsTest, TheLastAddressIsStoredAsANumber) {
    // The key is looked up by serial number, so the test does not depend on the key the fixture's
    // unit was given.
    const std::string unit = Value("SELECT id_device FROM dbo.devices WHERE serialnumber = '1292316714'");
    EXPECT_TRUE(StoreLastAddress(std::stoi(unit), 123456, m_db));
    EXPECT_EQ(Value("SELECT lastaddress FROM dbo.devices WHERE serialnumber = '1292316714'"), "123456");
}

} // namespace
