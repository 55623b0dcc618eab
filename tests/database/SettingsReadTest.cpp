/*
 * Checks what ReadSettings makes of the rows a fixture database holds for one unit. FixtureRecord
 * spells out, field by field, the record a full read must give. SetUp resets m_record; a test then
 * changes the tables with SQL or makes chosen queries fail, calls ReadSettings, and compares the
 * record or the program log. The database assigns ID_Device, so a test that expects the whole
 * fixture record takes that key from UnitId first. The parameterised tests at the end walk through
 * the steps of the read and check that each is tried twice at most.
 */
#include "database/SettingsRead.h"
#include "tests/database/ServerFixture.h"
#include "tests/support/TestApplication.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

// std::tm counts years from 1900 and months from 0, so 1 June 2021 becomes tm_year 121 and tm_mon
// 5. The -1 lets mktime work out whether summer time held on that day; a fixed 0 would put summer
// dates an hour off in zones that observe it.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The record the fixture's settings row reads into, from a reset record.
TorvaIISettings FixtureRecord() {
    TorvaIISettings r;
    ResetSettingsRecord(r);
    // In decimal this is 1292316714, the serial number UnitId looks up. Its top byte, 0x4D, is the
    // letter 'M', which goes with the device type 3 set next.
    r.SerialNumber = 0x4D07302A;
    r.DeviceType = 3;
    r.DatabaseVersion = LocalTime(2021, 6, 1, 10, 20, 30);
    r.ProtocolTimeout = 20;
    r.Flags = 'A';
    r.WarningRange = 1.25f;
    r.HeadingSensitive = 101;
    r.Volume = 102;
    r.FirstBeep = 103;
    r.Units = 104;
    r.SpeedSensitive = 105;
    r.AudioWarningStart = 106;
    r.AutoRange = 107;
    r.MuteOnTouch = 108;
    r.ContrastAdjust = 109;
    r.ShowDebugInfo = 110;
    r.DayLightSaving = 111;
    r.TimeOffsetFromGMT = 112;
    r.TrackInterval = 113;
    r.Language = 114;
    r.SpeedType = 115;
    r.PositionFormat = 116;
    r.DialupNumber = "0845 1234567";
    r.DialUpPrefix = '9';
    r.UseInternationalDial = 117;
    r.InternationalDialCode = "00";
    r.HomeCountryDialCode = "44";
    r.InitFlag = 118;
    r.CountryCode = 3;
    r.FreeMemory = 119;
    r.ForceToDeleteDatabase = 120;
    r.ForceToDownloadDataInterval = 121;
    r.Stolen = 122;
    r.LastUpdate = LocalTime(2022, 2, 3, 4, 5, 6);
    r.IgnoreDeviceSettingsUpdate = 123;
    r.Firmware = 2.5f;
    r.TrackDisplayScale = 124;
    r.Mode = 125;
    r.UserSelectedCountry = 126;
    r.RadarBandFlags = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    r.X_Sensitivity = 127;
    r.Ku_Sensitivity = 128;
    r.K_Sensitivity = 129;
    r.Ka_Sensitivity = 130;
    r.RadarGeneralFlags = 131;
    r.StealthSpeed = 132;
    r.RadarMuteSpeed = 133;
    r.DefaultOnlineDisplay = 134;
    r.DefaultOfflineDisplay = 135;
    r.BacklightBrightness = 136;
    r.BacklightOnatNightOnly = 137;
    r.TopSpeedLogEnable = 138;
    r.TopSpeed = 187.5f;
    r.RadarEnable = 139;
    r.StickySelections = 140;
    r.Odometer = 12345.5f;
    r.PcbSerialNumber = 987654;
    r.PreferredFirmware = 2.6f;
    r.ResetOdoTo0 = 141;
    r.VehicleProfile = 142;
    r.VehicleHeight = 2.5f;
    r.TravelManagerFlags = 1; // the low byte of 257
    r.BussinessTotal = 100.25f;
    r.CommuntingTotal = 200.5f;
    r.PrivateTotal = 300.75f;
    r.ID_Country = 13;
    r.FirstName = "Ann";
    r.Surname = "Owner";
    r.Address = "1 High Street";
    r.Postcode = "AB1 2CD";
    r.DayPhone = "0123 456";
    r.EvePhone = "0123 789";
    r.MobPhone = "07700 900";
    r.Email = "ann@example.org";
    r.SndAddr.fill(0x5A);
    r.SoundFlags = 2; // the low byte of 258
    r.SoundType = 3;
    r.WarningSpeed = 143;
    r.WarningFlag = 'W';
    r.AverageSpeed = 144;
    r.AverageSpeedCount = 145;
    r.LaserFlags = 'L';
    r.LaserStealthSpeed = 146;
    r.LaserMuteSpeed = 147;
    r.LaserWarningTime = 148;
    r.LaserMuteTime = 149;
    r.RadarMuteTime = 150;
    r.ChipVersion = 151;
    r.TTFF = 152;
    r.AverageTTFF = 153;
    r.TTFFCount = 154;
    r.BacklightColour = 155;
    r.LocationsNum = 156;
    r.AlarmBacklightColour = 157;
    r.CarriedByte1 = 17;
    r.CarriedByte2 = 34;
    r.VariableSpeedLimitWarningSpeed = 56;
    // Countries 3 (with maps) and 40; location types 1 (warn) and 5; the fixed slots.
    r.CountryFlags.assign(41, 0);
    // The array is indexed by country code, so code 40 needs 41 entries. Bit 0x80 marks a chosen
    // country and bit 0x01 adds its maps, which makes 0x81 for country 3 and 0x80 for country 40.
    r.CountryFlags[3] = 0x81;
    r.CountryFlags[40] = 0x80;
    r.LocationTypeFlags.assign(256, 0);
    // Code 1 sits in slot 0 and code 2 in slot 1, while from code 3 on slot and code agree, which
    // leaves slot 2 without a code. Bit 1 means chosen and bit 2 a warning, so 3 is both and 1 is
    // chosen without a warning.
    r.LocationTypeFlags[0] = 3;
    r.LocationTypeFlags[5] = 1;
    r.LocationTypeFlags[2] = 3;
    // Slots 246 to 255 hold 3 whatever the unit chose, just as slot 2 does; a save does not send
    // them.
    std::fill(r.LocationTypeFlags.begin() + 246, r.LocationTypeFlags.end(), BYTE{3});
    return r;
}

class SettingsReadTest : public ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        ResetSettingsRecord(m_record);
        // A read that finds the unit's row must replace this zero with the key UnitId gives, or
        // the whole-record comparisons fail.
        m_record.ID_Device = 0;
    }
    // The program log with its line ends as written here.
    [[nodiscard]] std::string LogText() const {
        std::string text = m_application.logText();
        // Drops the CR of each CR LF pair and keeps the LF, so that expected texts can be written
        // with a plain line feed. A CR on its own stays.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
            text.erase(at, 1);
        }
        return text;
    }
    // The device key the fixture gave the unit.
    [[nodiscard]] LONG UnitId() {
        // stoi throws when the text holds no number, so a unit that is missing stops the test
        // here.
        return std::stoi(Value("SELECT id_device FROM dbo.devices WHERE serialnumber = '1292316714'"));
    }

    testing_support::TestApplication m_application;
    TorvaIISettings m_record;
};

TEST_F(SettingsReadTest, ReadsTheFixtureRowWithItsScalingTrimmedTextsAndDownloadArrays) {
    ASSERT_TRUE(ReadSettings(m_db, kUnitWithSettings, m_record, FALSE)) << LogText();
    TorvaIISettings expected = FixtureRecord();
    expected.ID_Device = UnitId();
    EXPECT_EQ(m_record, expected);
}

TEST_F(SettingsReadTest, AUnitWithoutSettingsLeavesTheRecordAsItWas) {
    // Having no row is not a failure, so the read still returns true. These values are put in by
    // hand so that a read which cleared the record before finding no row would be caught.
    m_record.Volume = 42;
    m_record.CountryFlags = {1, 2};
    const TorvaIISettings before = m_record;
    EXPECT_TRUE(ReadSettings(m_db, kUnitWithoutSettings, m_record, TRUE));
    EXPECT_EQ(m_record, before);
}

TEST_F(SettingsReadTest, TheHomeCountryFillsOnlyTheDialTextsThatCameBackBlank) {
    // Spaces alone and an empty text both count as blank and give way to country 10's texts. The
    // international code is left at "00" in the row, so it has to win over the country's.
    Run("UPDATE dbo.torvaiisettings SET dialupnumber = '   ', homecountrydialcode = '', id_country = 10");
    ASSERT_TRUE(ReadSettings(m_db, kUnitWithSettings, m_record, TRUE));
    EXPECT_EQ(m_record.DialupNumber, "0845 000 111"); // trimmed at both ends
    EXPECT_EQ(m_record.HomeCountryDialCode, "44");
    EXPECT_EQ(m_record.InternationalDialCode, "00"); // the unit's own
}

TEST_F(SettingsReadTest, TheSerialNumbersLetterGivesTheDeviceType) {
    // The 'C' unit gets a row of its own; a plain serial number leaves the type.
    Run("INSERT INTO dbo.torvaiisettings (id_device, countrycode) SELECT id_device, 0 FROM dbo.devices "
        "WHERE serialnumber = '1124139009'");
    Run("INSERT INTO dbo.devices (serialnumber) VALUES ('12345')");
    Run("INSERT INTO dbo.torvaiisettings (id_device) SELECT id_device FROM dbo.devices WHERE serialnumber = "
        "'12345'");
    // 1124139009 is 0x43010001, whose top byte 0x43 is 'C' and gives type 6. 12345 is 0x3039 with
    // a zero top byte, so there is no letter and the 9 set beforehand has to survive.
    ASSERT_TRUE(ReadSettings(m_db, kUnitWithoutSettings, m_record, FALSE));
    EXPECT_EQ(m_record.DeviceType, 6u);
    m_record.DeviceType = 9;
    ASSERT_TRUE(ReadSettings(m_db, 12345, m_record, FALSE));
    EXPECT_EQ(m_record.DeviceType, 9u);
}

TEST_F(SettingsReadTest, CodesOutsideTheDownloadArraysAreIgnored) {
    // A negative code would index before the start of its array, and 300 lies past the 256
    // location slots. As a country code, 300 must not stretch CountryFlags beyond its 41 entries
    // either.
    Run("INSERT INTO dbo.countries (id_country, code) VALUES (60, -5), (61, 300)");
    Run("INSERT INTO dbo.types (id_type, type_code) VALUES (1300, 300), (1301, -1)");
    Run("INSERT INTO dbo.db2download SELECT id_device, c, 1 FROM dbo.devices, (VALUES (60), (61)) v(c) "
        "WHERE serialnumber = '1292316714'");
    Run("INSERT INTO dbo.locationtypes2download SELECT id_device, t, 1 FROM dbo.devices, "
        "(VALUES (1300), (1301), (1246)) v(t) WHERE serialnumber = '1292316714'");
    ASSERT_TRUE(ReadSettings(m_db, kUnitWithSettings, m_record, FALSE));
    const TorvaIISettings expected = FixtureRecord();
    EXPECT_EQ(m_record.CountryFlags, expected.CountryFlags);
    EXPECT_EQ(m_record.LocationTypeFlags, expected.LocationTypeFlags);
}

// Each read step fails once and is retried, or fails twice and ends the read.
struct ReadStepFailure {
    // Also the suffix of the generated test's name, so it must be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    const char* table; // whose queries fail
    // Counted from 1 over the queries on that table, with a retry counting as a query of its own.
    int failingQuery;  // the step's query among the reads of the table
    const char* failureText;
};

class ReadStepRetry : public SettingsReadTest, public ::testing::WithParamInterface<ReadStepFailure> {};

TEST_P(ReadStepRetry, AFirstFailureIsRetriedAndASecondEndsTheRead) {
    const ReadStepFailure& step = GetParam();
    // First and last are equal, so one query fails. For Dates that is query 2 on torvaiisettings;
    // the retry is query 3 and succeeds, and the radar bands then follow as query 4.
    MakeQueriesFail(step.table, step.failingQuery, step.failingQuery);
    EXPECT_TRUE(ReadSettings(m_db, kUnitWithSettings, m_record, TRUE));
    TorvaIISettings expected = FixtureRecord();
    expected.ID_Device = UnitId();
    EXPECT_EQ(m_record, expected);
}

TEST_P(ReadStepRetry, TwoFailuresEndTheReadWithBothTexts) {
    const ReadStepFailure& step = GetParam();
    // For Dates, queries 2 and 3 both fail. The second error again carries the step's own text,
    // which shows that a retry repeats the step and does not restart the whole read.
    MakeQueriesFail(step.table, step.failingQuery, step.failingQuery + 1);
    EXPECT_FALSE(ReadSettings(m_db, kUnitWithSettings, m_record, TRUE));
    const std::string expected = std::string("ReadSettings: failed: ") + step.failureText +
                                 InjectedError(step.table, step.failingQuery) + "... Retrying." +
                                 step.failureText + InjectedError(step.table, step.failingQuery + 1);
    EXPECT_THAT(LogText(), HasSubstr(expected));
}

// The settings procedure reads torvaiisettings first, then the dates query, then the radar bands.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, ReadStepRetry,
    ::testing::Values(
        ReadStepFailure{"Settings", "torvaiisettings", 1, "\nCouldn't get device settings from db - "},
        ReadStepFailure{"Dates", "torvaiisettings", 2, "\nCouldn't get date from settings - "},
        ReadStepFailure{"Countries", "db2download", 1, "\nCouldn't get Db2Download - "},
        ReadStepFailure{"LocationTypes", "locationtypes2download", 1, "\nCouldn't get location types - "},
        ReadStepFailure{"RadarBands", "torvaiisettings", 3, "\nCouldn't get radar bands - "},
        ReadStepFailure{"Country", "countries", 2, "\nCouldn't get countries - "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
