/*
 * Merges a unit's settings into its database row on the test server and checks which columns
 * change. The fixture reads the row, writes it back and derives from it a unit record with altered
 * fields, so that whatever the merge takes shows as a changed column. MergedColumns compares the
 * row before and after the merge, and the parameterized cases match the names it returns against
 * fixed lists. The last test looks at the bytes of the sound table and at the record the unit gets
 * back.
 */
#include "database/SettingsMerge.h"
#include "database/SettingsRead.h"
#include "database/SettingsWrite.h"
#include "records/SettingsFields.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using ::testing::ElementsAreArray;

// A 1 in this element tells the merge that the user changed settings on the unit, a 0 that the
// user did not.
constexpr std::size_t kUserModified = 3; // of SpareSettings

// An unsigned value at its maximum wraps to 0, which still differs from the value before.
void Change(std::integral auto& value) {
    ++value;
}
void Change(float& value) {
    value += 0.5f;
}
// A string is also a range, but this plain function is preferred over the template below.
// Appending changes even an empty string, where stepping through its characters would change
// nothing.
void Change(std::string& text) {
    text += "U";
}
// Every element moves up by one, so a table filled with 0x5A becomes one filled with 0x5B.
void Change(std::ranges::range auto& bytes) {
    for (auto& byte : bytes) {
        ++byte;
    }
}

// The record with every member the unit's block holds changed, so that each
// one the merge takes from the unit shows in the database row.
TorvaIISettings ChangedOnTheUnit(TorvaIISettings record) {
    for (const SettingsField& field : kSettingsFields) {
        // The visit unpacks the pointer to member, and the member's own type then selects the
        // Change overload. The record was passed by value, so the caller's stays as it was.
        std::visit([&](auto member) { Change(record.*member); }, field.member);
    }
    return record;
}

class SettingsMergeTest : public ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        // Starts every test with the unit's settings allowed; a case that wants them ignored sets
        // the mark itself, after SetUp.
        Run("UPDATE dbo.torvaiisettings SET ignoredevicesettingsupdate = 0");
        ResetSettingsRecord(m_database);
        ASSERT_TRUE(ReadSettings(m_db, kUnitWithSettings, m_database, FALSE));
        // The row as the suite writes it, so that only what the merge takes shows.
        std::string errorText;
        ASSERT_TRUE(WriteSettings(m_db, kUnitWithSettings, m_database, errorText)) << errorText;
        // Taken from the record just written, so unit and row differ only by the changes made
        // here.
        m_unit = ChangedOnTheUnit(m_database);
        // Has to follow the changes, so that no spare element, the user's mark among them, is set
        // unless a test sets it.
        m_unit.SpareSettings.fill(0);
        // The details name the row to merge into and carry the firmware version, which is taken
        // from here and not from the settings record.
        m_details.dwSerialNumber = kUnitWithSettings;
        m_details.dwFirmwareMajor = 2;
        m_details.dwFirmwareMinor = 6;
    }
    // Each column of the unit's settings row and its value as text.
    [[nodiscard]] std::map<std::string, std::string> SettingsRow() {
        std::map<std::string, std::string> row;
        // The row is turned into JSON and then into one key and value per column, so a column
        // added to the table is compared without being named here.
        for (const std::string& pair :
             Rows("SELECT key || '=' || COALESCE(value, 'NULL') FROM dbo.torvaiisettings t, "
                  "json_each_text(row_to_json(t))")) {
            // Splits at the first equals sign, because a value may contain more of them:
            // "email=a=b" gives the column email and the value "a=b".
            const std::size_t equals = pair.find('=');
            row.emplace(pair.substr(0, equals), pair.substr(equals + 1));
        }
        return row;
    }
    // The columns the merge changed, in name order.
    [[nodiscard]] std::vector<std::string> MergedColumns() {
        // Taken inside this call, after any change the test made to the row, so such a change is
        // not counted as the merge's.
        const std::map<std::string, std::string> before = SettingsRow();
        std::string errorText;
        // Writes to the database and also replaces m_unit with the merged settings, so a test that
        // needs the unit as it was must copy it first.
        EXPECT_TRUE(MergeSettings(m_db, m_unit, m_details, 0, errorText)) << errorText;
        std::vector<std::string> changed;
        // Reads the row again after the merge. The map yields columns in byte order, which the
        // expected lists must follow: "k_sensitivity" comes before "ka_sensitivity" because the
        // underscore sorts before the letter a.
        for (const auto& [column, value] : SettingsRow()) {
            if (before.at(column) != value) {
                changed.push_back(column);
            }
        }
        return changed;
    }

    // The row's contents before the merge, serving only as the base for m_unit; the merge is not
    // given it.
    TorvaIISettings m_database;
    TorvaIISettings m_unit;
    DevDetails m_details;
};

// What every merge takes from the unit, and the firmware from its details.
const std::vector<std::string> kAlwaysMerged{"bussinesstotal", "communtingtotal", "firmware", "privatetotal",
                                             "topspeed"};
// ... and the database's mark to ignore the unit, cleared.
const std::vector<std::string> kMergedIgnoringTheUnit{"bussinesstotal", "communtingtotal",
                                                      "firmware",       "ignoredevicesettingsupdate",
                                                      "privatetotal",   "topspeed"};
// ... and what a unit the user changed adds when the database does not say to ignore it.
const std::vector<std::string> kUserSettingsMerged{"address",
                                                   "alarmbacklightcolour",
                                                   "audiowarningstart",
                                                   "autorange",
                                                   "averagespeed",
                                                   "averagespeedcount",
                                                   "averagettff",
                                                   "backlightbrightness",
                                                   "backlightcolour",
                                                   "backlightonatnightonly",
                                                   "bussinesstotal",
                                                   "chipversion",
                                                   "communtingtotal",
                                                   "contrastadjust",
                                                   "daylightsaving",
                                                   "dayphone",
                                                   "defaultofflinedisplay",
                                                   "defaultonlinedisplay",
                                                   "email",
                                                   "evephone",
                                                   "firmware",
                                                   "firstbeep",
                                                   "firstname",
                                                   "flags",
                                                   "freememory",
                                                   "headingsensitive",
                                                   "k_sensitivity",
                                                   "ka_sensitivity",
                                                   "ku_sensitivity",
                                                   "language",
                                                   "laserflags",
                                                   "lasermutespeed",
                                                   "lasermutetime",
                                                   "laserstealthspeed",
                                                   "locationsnum",
                                                   "mobphone",
                                                   "mode",
                                                   "muteontouch",
                                                   "odometer",
                                                   "positionformat",
                                                   "postcode",
                                                   "privatetotal",
                                                   "radarbandflags",
                                                   "radarenable",
                                                   "radargeneralflags",
                                                   "radarmutespeed",
                                                   "radarmutetime",
                                                   "showdebuginfo",
                                                   "sndaddr",
                                                   "soundflags",
                                                   "soundtype",
                                                   "speedsensitive",
                                                   "speedtype",
                                                   "stealthspeed",
                                                   "stickyselections",
                                                   "surname",
                                                   "timeoffsetfromgmt",
                                                   "topspeed",
                                                   "topspeedlogenable",
                                                   "trackdisplayscale",
                                                   "trackinterval",
                                                   "travelmanagerflags",
                                                   "ttff",
                                                   "ttffcount",
                                                   "units",
                                                   "useinternationaldial",
                                                   "userselectedcountry",
                                                   "vehicleheight",
                                                   "vehicleprofile",
                                                   "volume",
                                                   "warningflag",
                                                   "warningrange",
                                                   "warningspeed",
                                                   "x_sensitivity"};

struct MergeCase {
    const char* name;
    bool userModified;
    bool databaseIgnoresTheUnit;
    // A reference, so it must name a vector that outlives the tests, as the lists above do.
    const std::vector<std::string>& merged;
};
// GoogleTest finds this by argument type and prints the case's name in its messages; without it
// the parameter would appear as raw bytes.
void PrintTo(const MergeCase& merge, std::ostream* out) {
    *out << merge.name;
}

// The parameter is added in a class of its own so that SettingsMergeTest can still be used by
// tests without one.
class MergedColumnsTest : public SettingsMergeTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergedColumnsTest, TheUnitWinsItsUserSettingsOnlyWhenTheUserChangedThemAndTheDatabaseAllows) {
    m_unit.SpareSettings[kUserModified] = GetParam().userModified ? 1 : 0;
    if (GetParam().databaseIgnoresTheUnit) {
        // Sets the mark in the row alone, so the merge has to learn of it from the database. The
        // column goes from 1 to cleared and therefore counts as changed in this case.
        Run("UPDATE dbo.torvaiisettings SET ignoredevicesettingsupdate = 1");
    }
    EXPECT_THAT(MergedColumns(), ElementsAreArray(GetParam().merged));
}

// The ignored case also has the user's mark set, which shows that the database's refusal outweighs
// it: only the totals, top speed and firmware are taken, and the ignore mark is cleared.
INSTANTIATE_TEST_SUITE_P(EveryCase, MergedColumnsTest,
                         ::testing::Values(MergeCase{"UserModified", true, false, kUserSettingsMerged},
                                           MergeCase{"Unmodified", false, false, kAlwaysMerged},
                                           MergeCase{"IgnoredByTheDatabase", true, true,
                                                     kMergedIgnoringTheUnit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsMergeTest, TheUnitGivesTheFirstHundredBytesOfItsSoundTableAndGetsTheMergedRowBack) {
    // Without the user's mark the sound table would not be merged at all, as sndaddr is only in
    // the longest list.
    m_unit.SpareSettings[kUserModified] = 1;
    // Copied now because the merge overwrites m_unit.
    const TorvaIISettings unitBefore = m_unit;
    (void)MergedColumns();
    std::string hex;
    for (int i = 0; i < 200; ++i) {
        // The row holds 200 bytes of 0x5A and the unit 0x5B throughout, so the first hundred come
        // from the unit and the rest stay the database's.
        hex += i < 100 ? "5b" : "5a";
    }
    EXPECT_EQ(Value("SELECT encode(sndaddr, 'hex') FROM dbo.torvaiisettings"), hex);
    // Starts from the unit's record before the merge, so any member that a read leaves alone keeps
    // the unit's value and the whole records can be compared.
    TorvaIISettings reread = unitBefore;
    ASSERT_TRUE(ReadSettings(m_db, kUnitWithSettings, reread, TRUE));
    EXPECT_EQ(m_unit, reread);
}

} // namespace
