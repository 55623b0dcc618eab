/*
 * Checks how journey settings are loaded from and saved to the registry, and the unit and local
 * time helpers. Settings lie in two places: a program key shared by all devices, and a key below
 * it named after the device's serial number. The fixture tests prepare values with setDword() or
 * Save(), load them into a fresh JourneySettings, and look at single values with dword(). The time
 * zone tests change TZ for the whole process, so each puts the earlier value back at its end.
 */
#include "LODRUN/document/JourneySettings.h"
#include "LODRUN/document/LocalTimes.h"
#include "LODRUN/document/SerialKeyName.h"
#include "LODRUN/document/UnitConversions.h"
#include "Varlok/CRegKey.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class JourneySettingsTest : public registry_testing::RegistryFixture {
protected:
    // Creates the key if needed. A failed ASSERT leaves only this helper, not the test that called
    // it.
    static void setDword(const char* key, const char* name, DWORD value) {
        CRegKey opened;
        ASSERT_EQ(opened.Create(HKEY_LOCAL_MACHINE, key, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, nullptr),
                  0);
        ASSERT_EQ(opened.SetValue(value, name), 0);
    }
    // A missing key and a missing value both give nullopt, so a comparison with an expected number
    // fails plainly instead of seeing 0.
    static std::optional<DWORD> dword(const char* key, const char* name) {
        CRegKey opened;
        DWORD value = 0;
        if (opened.Open(HKEY_LOCAL_MACHINE, key, KEY_READ) != 0 || opened.QueryValue(value, name) != 0)
            return std::nullopt;
        return value;
    }

    testing_support::IsolatedEnvironment m_environment;
};

TEST_F(JourneySettingsTest, AFirstStartHasEveryDefaultAndTheFirstSaveWritesBothKeys) {
    // Nothing is stored yet, and Load() still succeeds with the defaults.
    JourneySettings settings;
    ASSERT_TRUE(settings.Load("C00100001"));
    EXPECT_EQ(settings.OdoOffset, 0);
    EXPECT_EQ(settings.B + settings.C + settings.P + settings.U, 4u);
    EXPECT_EQ(settings.JCW[0], 125u);
    EXPECT_EQ(settings.PCW[5], 115u);
    EXPECT_EQ(settings.JC[13], 1u);
    EXPECT_TRUE(settings.ShowsEverything());

    // The offset is stored as a whole number with its fraction cut off, not rounded: 160934.9
    // becomes 160934.
    settings.OdoOffset = 160934.9f;
    settings.Units = 1;
    settings.LSI = 77;
    ASSERT_TRUE(settings.Save("C00100001"));
    // The two reads show where values go: the offset under the serial's key, RW under the shared
    // program key.
    EXPECT_EQ(dword("Software\\Corvantis\\Lodrun\\C00100001", "OdoOffset"), 160934u);
    EXPECT_EQ(dword("Software\\Corvantis\\Lodrun", "RW"), 125u);

    // A second object is used so that the values can come only from the registry and not from the
    // one just saved.
    JourneySettings again;
    ASSERT_TRUE(again.Load("C00100001"));
    EXPECT_EQ(again.OdoOffset, 160934);
    EXPECT_EQ(again.Units, 1u);
    EXPECT_EQ(again.LSI, 77u);
    EXPECT_EQ(again.S, "C00100001");
}

TEST_F(JourneySettingsTest, APartialKeyKeepsTheDefaultsOfWhatItLacks) {
    // RW comes from the program key, the others from the serial's key. Values found there replace
    // the defaults one by one, so a stored 0 counts as a value while absent ones keep their
    // default.
    setDword("Software\\Corvantis\\Lodrun", "RW", 200);
    setDword("Software\\Corvantis\\Lodrun\\123456", "Units", 1);
    setDword("Software\\Corvantis\\Lodrun\\123456", "P", 0);
    JourneySettings settings;
    ASSERT_TRUE(settings.Load("123456"));
    EXPECT_EQ(settings.Units, 1u);
    EXPECT_EQ(settings.P, 0u);
    EXPECT_EQ(settings.B, 1u);
    EXPECT_EQ(settings.RW, 200u);
    EXPECT_EQ(settings.LSI, 0u);
}

// The serial becomes part of a registry path, so a text with backslashes or dots could name
// another key. The accepted samples are C, M or R with eight digits, or a plain number of up to
// ten digits; seven digits, another letter, eleven digits or a trailing space are refused.
TEST_F(JourneySettingsTest, ASerialInNoSerialFormNamesNoKey) {
    for (const char* serial :
         {"C001\\..\\x", "", "..", "C0010000", "Q00100001", "12345678901", "C00100001 "}) {
        EXPECT_FALSE(IsSerialNumberText(serial)) << serial;
        JourneySettings settings;
        EXPECT_FALSE(settings.Save(serial)) << serial;
    }
    for (const char* serial : {"C00100001", "M12345678", "R00000000", "4294967295", "7"})
        EXPECT_TRUE(IsSerialNumberText(serial)) << serial;
    // The refused saves must not have created even the shared program key.
    CRegKey key;
    EXPECT_NE(key.Open(HKEY_LOCAL_MACHINE, "Software\\Corvantis\\Lodrun", KEY_READ), 0);
}

TEST_F(JourneySettingsTest, AWindowsLanguageCodeIsNormalisedAndWrittenBack) {
    ASSERT_EQ(CRegKey::SetValue(HKEY_LOCAL_MACHINE, kLodrunKey, "NLD", "Lang"), 0);
    JourneySettings settings;
    EXPECT_TRUE(settings.LoadLanguage());
    EXPECT_EQ(settings.Lang, "nld");
    // The second argument is the fallback. Getting nld back shows that LoadLanguage() rewrote the
    // stored NLD, while the trace level, which was not stored, returns its fallback.
    EXPECT_EQ(JourneySettings::ReadProgramString("Lang", "eng"), "nld");
    EXPECT_EQ(JourneySettings::ReadProgramString("strTraceLevel", "TRACE_DEBUG4"), "TRACE_DEBUG4");
}

TEST_F(JourneySettingsTest, DecimalsAreLocalised) {
    JourneySettings settings;
    settings.DecimalSeparator = ",";
    std::string text = "12.5 and 3.25";
    // Changes the text in place, every point in it, using the separator of these settings.
    settings.LocaliseDecimal(text);
    EXPECT_EQ(text, "12,5 and 3,25");
}

TEST(UnitConversionsTest, MetresAndMetresPerSecondInEitherUnit) {
    EXPECT_FLOAT_EQ(ConvertDistance(160934.4f, false, 0), 100.0f);
    EXPECT_FLOAT_EQ(ConvertDistance(1500, false, 1), 1.5f);
    // With true, miles become thousandths of a mile: 1000 m is 0.6213712 miles, so 621.3712.
    EXPECT_FLOAT_EQ(ConvertDistance(1000, true, 0), 621.3712f);
    EXPECT_FLOAT_EQ(ConvertSpeed(10, 0), 22.36936f);
    EXPECT_FLOAT_EQ(ConvertSpeed(10, 1), 36);
    // A unit other than 0 or 1 leaves the speed in metres per second.
    EXPECT_FLOAT_EQ(ConvertSpeed(10, 7), 10);
}

// A date at midnight joined to a time of day on the days the clocks change.
TEST(LocalTimesTest, ADateJoinsATimeOfDayAcrossTheClockChange) {
    const char* previous = std::getenv("TZ");
    // The text is copied because setenv() may invalidate the pointer from getenv(). Afterwards the
    // pointer only tells whether TZ was set at all.
    const std::string kept = previous ? previous : "";
    setenv("TZ", "Europe/London", 1);
    tzset();
    const std::time_t springDay = LocalTimeOf("2024-03-31 00:00:00");
    EXPECT_EQ(JoinDateAndTime(springDay, 12, 0, 0), LocalTimeOf("2024-03-31 12:00:00"));
    // The clocks go forward at 01:00 on this day, so noon is 11 hours after midnight. Adding 12
    // hours of seconds would give 13:00.
    EXPECT_EQ(JoinDateAndTime(springDay, 12, 0, 0) - springDay, 11 * 3600);
    const std::time_t autumnDay = LocalTimeOf("2024-10-27 00:00:00");
    // This day has 25 hours, so its last second is 89999 s after midnight and not 86399.
    EXPECT_EQ(JoinDateAndTime(autumnDay, 23, 59, 59), LocalTimeOf("2024-10-27 23:59:59"));
    EXPECT_LT(EarliestSearchTime(), LocalTimeOf("1984-01-02 00:00:00"));
    if (previous)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(LocalTimesTest, OnlyAnUnsetZoneIsPinnedToTheSystemsZoneFile) {
    const char* previous = std::getenv("TZ");
    const std::string kept = previous ? previous : "";
    unsetenv("TZ");
    tzset();
    // Taken before pinning, to compare with the same date text afterwards: naming the system's
    // zone file must not shift local times.
    const std::time_t unpinned = LocalTimeOf("2024-07-01 12:00:00");
    PinLocalZone();
    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    EXPECT_EQ(LocalTimeOf("2024-07-01 12:00:00"), unpinned);
    // A zone that is already set has to survive the call unchanged.
    setenv("TZ", "Europe/London", 1);
    PinLocalZone();
    EXPECT_STREQ(std::getenv("TZ"), "Europe/London");
    if (previous)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace
