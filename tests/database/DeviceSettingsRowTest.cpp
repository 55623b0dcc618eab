/*
 * Tests reading a unit's settings row and writing it back after a call. ReadDeviceSettingsRow
 * finds the unit by serial number, creates it with defaults if it is unknown, and replaces dawn
 * and dusk with the sunrise times of the current day. WriteDeviceSettingsRow may first take values
 * from the unit's 160-byte block into the row, then stores the row. A manual clock fixes both the
 * sunrise day and the time stamps, so the tests set it before reading.
 */
#include "database/DeviceSettingsRow.h"
#include "platform/clock/Clock.h"
#include "tests/database/LocalNoon.h"
#include "tests/database/ServerFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class DeviceSettingsRowTest : public ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        // The day numbers here fit months of 30 days each: 1 March gives 2 × 30 + 1 = 61, and 31
        // December gives 11 × 30 + 31 = 361.
        m_clock.set(LocalNoon(2021, 3, 1)); // day 61
    }
    // A first-generation unit with settings, its radar columns filled.
    void AddUnitWithRadarSettings() {
        Run("INSERT INTO dbo.devices (id_device, serialnumber, score) VALUES (77, '4242', 9)");
        // Country key 13 is read back as code 3. The zero in x_band and the value 4 in x_threshold
        // differ from the defaults 1 and 2, so a stored setting cannot be mistaken for a default.
        Run("INSERT INTO dbo.devicesettings (id_device, id_country, volume, topspeed, updatecounter, "
            "radarmutespeed, "
            "stealthspeed, x_threshold, x_band, ka_bandsound, firmware, phonea, phoneb, updatedby) "
            "VALUES (77, 13, 40, 100, 6, 25, 15, 4, 0, 0, 3, '0800 1', '0800 2', 'Someone')");
    }

    platform::ManualClock m_clock{0};
    // Built from m_clock, so it must be declared after it; members are destroyed in reverse order,
    // which keeps the clock alive for as long as it is in use.
    platform::ScopedClock m_useClock{m_clock};
    DeviceSettingsRow m_row;
};

TEST_F(DeviceSettingsRowTest, AnUnknownUnitIsCreatedWithTheDefaultsAndTodaysSunrise) {
    ASSERT_TRUE(ReadDeviceSettingsRow(12345, m_row, m_db));
    DeviceSettingsRow expected;
    // The database assigns this key, so it is read back rather than assumed.
    expected.ID_Setting = std::stoi(Value("SELECT id_setting FROM dbo.devicesettings"));
    expected.ID_Country = 10; // the key of country code 0
    expected.CountryCode = 0;
    expected.SerialNumber = "12345";
    expected.Volume = 30;
    expected.GrnDay = expected.RedDay = expected.AmberDay = 114;
    expected.GrnNight = expected.RedNight = expected.AmberNight = 13;
    expected.Dawn = 361; // the sunrise row of day 61, not the created 310
    expected.Dusk = 1061;
    expected.CountDown = 1;
    expected.Range = 6;
    expected.UserMax = 2499;
    expected.PacketSize = 40;
    expected.LastUpdate = m_clock.now();
    expected.UpdatedBy = "System";
    expected.UpdatePurpose = "Created";
    // Created without radar settings: their defaults.
    expected.StealthSpeed = 10;
    expected.X_Threshold = 2;
    expected.X_Band = expected.X_BandSound = expected.K_Band = expected.K_BandSound = 1;
    expected.Ka_Band = expected.Ka_BandSound = 1;
    EXPECT_EQ(m_row, expected);
    // The table keeps the created times: the sunrise values go into the row in memory and are not
    // written by the read.
    EXPECT_EQ(Value("SELECT dawn || ',' || dusk FROM dbo.devicesettings"), "310,1193");
}

TEST_F(DeviceSettingsRowTest, AStoredRowIsCopiedWithItsRadarSettings) {
    AddUnitWithRadarSettings();
    ASSERT_TRUE(ReadDeviceSettingsRow(4242, m_row, m_db));
    EXPECT_EQ(m_row.CountryCode, 3);
    EXPECT_EQ(m_row.Volume, 40);
    EXPECT_EQ(m_row.RadarMuteSpeed, 25);
    EXPECT_EQ(m_row.StealthSpeed, 15);
    EXPECT_EQ(m_row.X_Threshold, 4);
    EXPECT_EQ(m_row.X_Band, 0);
    EXPECT_EQ(m_row.Firmware, 3);
    EXPECT_EQ(m_row.PhoneA, "0800 1");
    EXPECT_EQ(m_row.UpdatedBy, "Someone");
    EXPECT_EQ(m_row.Dawn, 361);
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.call_log"), "0") << "nothing created";
}

TEST_F(DeviceSettingsRowTest, ADayWithoutASunriseRowLeavesDawnAndDusk) {
    AddUnitWithRadarSettings();
    m_clock.set(LocalNoon(2021, 12, 31)); // day 361
    m_row.Dawn = 1;
    m_row.Dusk = 2;
    // The table and m_row hold the same times, so any other result would have to come from a
    // sunrise row or a default.
    Run("UPDATE dbo.devicesettings SET dawn = 1, dusk = 2");
    ASSERT_TRUE(ReadDeviceSettingsRow(4242, m_row, m_db));
    EXPECT_EQ(m_row.Dawn, 1);
    EXPECT_EQ(m_row.Dusk, 2);
}

// A 160-byte block that asks for its values to be taken over.
std::array<BYTE, kTorvaSettingsSize> TakeOverBlock() {
    std::array<BYTE, kTorvaSettingsSize> block{};
    // Byte 116 is the take-over flag; the tests clear it to have the other values ignored.
    block[116] = 1;
    // One above the highest volume that is written unchanged, so the row and the table end up
    // different.
    block[0] = 61;
    for (int i = 1; i <= 6; ++i) {
        // Bytes 1 to 6 get 10 to 60, a different value for each brightness, so swapped fields
        // would show.
        block[i] = static_cast<BYTE>(i * 10);
    }
    block[11] = 7;
    block[32] = 2;
    block[33] = 20;
    block[37] = 5;
    block[38] = 6;
    block[39] = 8;
    block[40] = 1;
    block[71] = 0b101010; // X band, K band, Ka band on; their sounds off
    block[72] = 30;
    block[114] = 120;
    block[122] = 1;
    block[124] = 1;
    // The low byte comes first: 0x34, 0x12 is 0x1234, which the table shows as 4660.
    block[125] = 0x34;
    block[126] = 0x12;
    block[135] = 3;
    block[136] = 4;
    block[137] = 5;
    return block;
}

TEST_F(DeviceSettingsRowTest, TheUnitsBlockIsTakenIntoTheRowAndWritten) {
    AddUnitWithRadarSettings();
    ASSERT_TRUE(ReadDeviceSettingsRow(4242, m_row, m_db));
    // Moves the clock on to 13:00, so the time of the write can be told from the time of the read.
    m_clock.advance(std::chrono::seconds(3600));
    ASSERT_TRUE(WriteDeviceSettingsRow(TakeOverBlock(), m_db, m_row));
    EXPECT_EQ(m_row.Volume, 61);
    EXPECT_EQ(m_row.AmberNight, 60);
    EXPECT_EQ(m_row.NextUser, 0x1234);
    EXPECT_EQ(m_row.X_BandSound, 0);
    EXPECT_EQ(m_row.X_Band, 1);
    EXPECT_EQ(m_row.Ka_Band, 1);
    EXPECT_EQ(m_row.TopSpeed, 120);
    EXPECT_EQ(m_row.UpdateCounter, 6) << "the row keeps its counter";
    // Two columns differ from the row in memory: volume 61 is stored as 50, and the update counter
    // goes from 6 to 7. The country key 13 is found again from code 3.
    EXPECT_EQ(
        Value("SELECT concat_ws(',', id_country, volume, grnday, testprog, countdown, stealthspeed, sats, "
              "speedsensitive, x_band, x_bandsound, k_band, ka_band, radarmutespeed, use9, stolen, nextuser, "
              "x_threshold, ka_threshold, topspeed, updatedby, updatepurpose, updatecounter) "
              "FROM dbo.devicesettings"),
        "13,50,10,7,2,20,5,1,1,0,1,1,30,1,1,4660,3,5,120,Dialup,Dialup,7");
    EXPECT_EQ(Value("SELECT lastupdate FROM dbo.devicesettings"), "2021-03-01 13:00:00")
        << "the time of the write";
}

TEST_F(DeviceSettingsRowTest, WithoutTheTakeOverFlagOnlyAHigherTopSpeedIsTaken) {
    AddUnitWithRadarSettings();
    ASSERT_TRUE(ReadDeviceSettingsRow(4242, m_row, m_db));
    std::array<BYTE, kTorvaSettingsSize> block = TakeOverBlock();
    block[116] = 0;
    const struct {
        // As a plain number 0xFF is 255 and would beat 100, so this case shows it is not taken as
        // a speed. 0 and 90 are not higher than 100; 150 is, and replaces it.
        BYTE speed;
        int topSpeed;
    } cases[] = {{0xFF, 100}, {0, 100}, {90, 100}, {150, 150}};
    for (const auto& c : cases) {
        // Each case has to start from 100, because a speed taken over stays in the row.
        m_row.TopSpeed = 100;
        block[114] = c.speed;
        ASSERT_TRUE(WriteDeviceSettingsRow(block, m_db, m_row));
        EXPECT_EQ(m_row.TopSpeed, c.topSpeed) << int{c.speed};
        EXPECT_EQ(m_row.Volume, 40);
    }
}

TEST_F(DeviceSettingsRowTest, AVolumeAboveSixtyIsWrittenAsFifty) {
    AddUnitWithRadarSettings();
    ASSERT_TRUE(ReadDeviceSettingsRow(4242, m_row, m_db));
    // With byte 116 at zero nothing is taken over, so the volume written is the one set in m_row.
    std::array<BYTE, kTorvaSettingsSize> block{};
    for (const auto& [volume, written] : {std::pair{60, "60"}, std::pair{61, "50"}}) {
        m_row.Volume = volume;
        ASSERT_TRUE(WriteDeviceSettingsRow(block, m_db, m_row));
        EXPECT_EQ(Value("SELECT volume FROM dbo.devicesettings"), written);
    }
}

TEST_F(DeviceSettingsRowTest, ACountryMissingFromTheDatabaseFailsTheWriteAndWritesNothing) {
    AddUnitWithRadarSettings();
    ASSERT_TRUE(ReadDeviceSettingsRow(4242, m_row, m_db));
    // No country has code 99. The write looks up the country's key first, so it gives up before
    // calling a procedure and the stored row keeps key 13.
    m_row.CountryCode = 99;
    EXPECT_FALSE(WriteDeviceSettingsRow(TakeOverBlock(), m_db, m_row));
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(Value("SELECT id_country FROM dbo.devicesettings"), "13");
}

} // namespace
