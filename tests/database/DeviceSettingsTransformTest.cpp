/*
 * Tests how TransformDeviceSettings turns a settings row into the 160-byte block sent to a unit.
 * The row supplies most values, the country table the dial numbers, and the sunrise table the
 * times of the day, with the row's own numbers and times as the fallback. The top speed the unit
 * left in the block is logged and then cleared. Expected builds the whole resulting block for
 * comparison, and Events reads the reported problems from the log daemon. SetUp prepares the row,
 * block and clock that the tests then vary.
 */
#include "database/DeviceSettingsTransform.h"
#include "platform/clock/Clock.h"
#include "platform/odbc/DbError.h"
#include "tests/database/LocalNoon.h"
#include "tests/database/ServerFixture.h"
#include "tests/support/LogSocketReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>

namespace {

using Block = std::array<BYTE, kTorvaSettingsSize>;

// Fills the block beforehand, so a byte written by mistake shows up in the comparison. It is 165,
// which as offset plus 50 would mean offset 115, and the table below has no such entry.
constexpr BYTE kUntouched = 0xA5;

// The event source is registered once per process, so one daemon serves every test.
testing_support::LogSocketReceiver& sharedDaemon() {
    static testing_support::LogSocketReceiver daemon;
    return daemon;
}

// The row fields the block keeps in a byte each, and where. Each gets a value
// of its own: its offset plus 50.
using R = DeviceSettingsRow;
// SetUp and Expected both use this table, so a field added here is set and checked together. The
// highest offset gives 137 + 50 = 187, which still fits a byte.
const std::pair<int R::*, std::size_t> kByteFieldOffsets[] = {
    {&R::Volume, 0},     {&R::GrnDay, 1},          {&R::RedDay, 2},          {&R::AmberDay, 3},
    {&R::GrnNight, 4},   {&R::RedNight, 5},        {&R::AmberNight, 6},      {&R::TestProg, 11},
    {&R::CountDown, 32}, {&R::StealthSpeed, 33},   {&R::Sats, 37},           {&R::Packet, 38},
    {&R::Range, 39},     {&R::SpeedSensitive, 40}, {&R::RadarMuteSpeed, 72}, {&R::Use9, 122},
    {&R::Stolen, 124},   {&R::X_Threshold, 135},   {&R::K_Threshold, 136},   {&R::Ka_Threshold, 137},
};

// Stores the low byte first: 1060 is 0x0424 and becomes 0x24, 0x04.
void PutWord(Block& block, std::size_t offset, int value) {
    block[offset] = static_cast<BYTE>(value);
    block[offset + 1] = static_cast<BYTE>(value >> 8);
}

void PutText(Block& block, std::size_t offset, const std::string& text) {
    std::memcpy(block.data() + offset, text.data(), text.size());
}

// Four characters of command, the number and the two line-end characters share 20 bytes, which
// leaves 14 for the number. A shorter one is padded with spaces after the line end. A longer one
// would be cut by the resize, so callers pass at most 14 characters.
std::string DialString(const std::string& number) {
    std::string dial = "ATDT" + number + "\r\n";
    dial.resize(20, ' ');
    return dial;
}

class DeviceSettingsTransformTest : public ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        m_clock.set(LocalNoon(2021, 3, 1)); // day 60 of the year
        // The daemon is shared by the tests, so events left by an earlier one must be drained
        // before this test counts its own.
        while (!m_daemon.isEmpty()) {
        }
        Run("INSERT INTO dbo.devices (id_device, serialnumber, score) VALUES (77, '4242', 9)");
        // A country with one number of the two.
        Run("INSERT INTO dbo.countries (id_country, name, code, phonenumbera) "
            "VALUES (60, 'Bare', 6, '06 1')");
        m_block.fill(kUntouched);
        // The speed the unit recorded. It differs from the row's TopSpeed of 200, so the logged
        // value shows which of the two was used.
        m_block[114] = 130;
        m_block[116] = 1;
        m_row.SerialNumber = "4242";
        m_row.CountryCode = 3;
        for (const auto& [field, offset] : kByteFieldOffsets) {
            m_row.*field = static_cast<int>(offset) + 50;
        }
        // Unlike the sunrise values 360 and 1060, so a test can tell which source filled the
        // block.
        m_row.Dawn = 400;
        m_row.Dusk = 1300;
        m_row.X_Band = m_row.K_BandSound = m_row.Ka_Band = 1; // bits 1, 2, 5
        m_row.TopSpeed = 200;
        m_row.NextUser = 0x1234;
        m_row.PhoneA = "0800 1";
        m_row.PhoneB = "0800 2";
    }

    // The block the row gives, with the two dial strings (nothing: as they were).
    Block Expected(std::optional<std::string> dialA, std::optional<std::string> dialB, int dawn,
                   int dusk) const {
        Block block;
        block.fill(kUntouched);
        for (const auto& fieldAt : kByteFieldOffsets) {
            block[fieldAt.second] = static_cast<BYTE>(fieldAt.second + 50);
        }
        PutWord(block, 7, dawn);
        PutWord(block, 9, dusk);
        block[71] = 0b100110;
        // Neither the unit's 130 nor the row's 200 remains here; the recorded speed is cleared for
        // the next call.
        block[114] = 0;
        block[116] = 0;
        PutWord(block, 125, 0x1234);
        PutWord(block, 127, 60);
        // Without a number the 20 bytes must keep their fill, so a refused number may not leave
        // part of a dial string behind.
        if (dialA) {
            PutText(block, 12, DialString(*dialA));
        }
        if (dialB) {
            PutText(block, 41, DialString(*dialB));
        }
        return block;
    }

    // The ids of the next count events; none may follow.
    std::vector<std::string> Events(std::size_t count) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < count; ++i) {
            const auto datagram = m_daemon.receive();
            if (!datagram) {
                // A missing event ends the wait, and the caller's comparison then fails on the
                // shorter list.
                break;
            }
            const std::size_t at = datagram->find("Event ID: ");
            // The marker is 10 characters long, and so is an id such as 0xc0020070. A datagram
            // without the marker is returned whole, so the failed comparison shows its text.
            ids.push_back(at == std::string::npos ? *datagram : datagram->substr(at + 10, 10));
        }
        EXPECT_TRUE(m_daemon.isEmpty()) << "more events than expected";
        return ids;
    }

    testing_support::LogSocketReceiver& m_daemon = sharedDaemon();
    platform::ManualClock m_clock{0};
    platform::ScopedClock m_useClock{m_clock};
    DeviceSettingsRow m_row;
    Block m_block{};
};

TEST_F(DeviceSettingsTransformTest, TheRowsSettingsTheCountrysNumbersAndTodaysSunriseFillTheBlock) {
    EXPECT_TRUE(TransformDeviceSettings(m_block, m_row, m_db));
    EXPECT_EQ(m_block, Expected("03 100", "03 101", 360, 1060)); // the sunrise row of day 60
    EXPECT_TRUE(m_daemon.isEmpty());
    // The recorded speed goes to the unit's device key 77 with the clock's time.
    EXPECT_EQ(Value("SELECT concat_ws(',', id_device, speed, datetimestamp) FROM dbo.topspeed"),
              "77,130,2021-03-01 12:00:00");
}

TEST_F(DeviceSettingsTransformTest, WithoutTodaysSunriseRowTheRowsOwnTimesStand) {
    m_clock.set(LocalNoon(2021, 12, 31)); // day 365, past the table's last row
    ASSERT_TRUE(TransformDeviceSettings(m_block, m_row, m_db));
    Block expected = Expected("03 100", "03 101", 400, 1300);
    // The day number is written even though no sunrise row exists for it.
    PutWord(expected, 127, 365);
    EXPECT_EQ(m_block, expected);
}

TEST_F(DeviceSettingsTransformTest, NoRecordedTopSpeedIsLogged) {
    // Both values mean that no speed was recorded: nothing is logged, but the byte is still
    // cleared.
    for (const BYTE speed : {BYTE{0}, BYTE{0xFF}}) {
        m_block[114] = speed;
        ASSERT_TRUE(TransformDeviceSettings(m_block, m_row, m_db));
        EXPECT_EQ(m_block[114], 0);
    }
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.topspeed"), "0");
}

TEST_F(DeviceSettingsTransformTest, DialNumbersComeFromTheCountryOrTheRowAndThoseThatDoNotFitAreReported) {
    // Spaces count towards the length: 5 + 1 + 5 + 1 + 2 is 14, the longest number that fits.
    const std::string fourteen = "01234 56789 01";
    const std::string fifteen = fourteen + "2";
    struct Case {
        const char* description;
        LONG countryCode;
        std::string countryA; // Bare's first number, for country code 6
        std::string ownA;
        std::string ownB;
        std::optional<std::string> dialA;
        std::optional<std::string> dialB;
        std::vector<std::string> events;
    };
    // With one number missing, the country is passed over for both, and the row's numbers are used
    // after event 0xc0020070. An own number that is empty or too long gives 0xc0020061, once for
    // each. In the last case the country has both numbers, so its overlong first one gives
    // 0xc0020060 and the row's empty numbers are not consulted.
    const Case cases[] = {
        {"country numbers", 3, "06 1", "0800 1", "0800 2", "03 100", "03 101", {}},
        {"own numbers", 6, "06 1", "0800 1", fourteen, "0800 1", fourteen, {"0xc0020070"}},
        {"own numbers too long or empty",
         6,
         "06 1",
         fifteen,
         "",
         std::nullopt,
         std::nullopt,
         {"0xc0020070", "0xc0020061", "0xc0020061"}},
        {"a country that is not there", 99, "06 1", "0800 1", "0800 2", "0800 1", "0800 2", {"0xc0020070"}},
        {"a country number too long", 6, fifteen, "", "", std::nullopt, "06 2", {"0xc0020060"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // The second number is present only in the case with the overlong first one; otherwise it
        // is NULL, which makes the country incomplete.
        Run("UPDATE dbo.countries SET phonenumbera = '" + c.countryA +
            "', phonenumberb = " + (c.countryA == fifteen ? "'06 2'" : "NULL") + " WHERE code = 6");
        // Clears the dial strings of the previous case, which would otherwise hide a number that
        // was not written.
        m_block.fill(kUntouched);
        m_row.CountryCode = c.countryCode;
        m_row.PhoneA = c.ownA;
        m_row.PhoneB = c.ownB;
        // True needs both dial strings. The comparison that follows shows that the other settings
        // are filled in even when the result is false.
        EXPECT_EQ(TransformDeviceSettings(m_block, m_row, m_db), c.dialA && c.dialB);
        EXPECT_EQ(m_block, Expected(c.dialA, c.dialB, 360, 1060));
        EXPECT_THAT(Events(c.events.size()), testing::ElementsAreArray(c.events));
    }
}

TEST_F(DeviceSettingsTransformTest, ADatabaseFailureLeavesTheBlockAndLogsNoTopSpeed) {
    // The sunrise query fails after the block was prepared by SetUp, so an unchanged block shows
    // that nothing is written before the database reads have succeeded.
    MakeQueriesFail("sunrise", 1, 1);
    const Block before = m_block;
    EXPECT_THROW((void)TransformDeviceSettings(m_block, m_row, m_db), DbError);
    EXPECT_EQ(m_block, before);
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.topspeed"), "0");
}

} // namespace
