// The settings pages' tables, the texts built on them and the download choices.

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/document/DownloadSelection.h"
#include "KT_SETTINGS/document/SettingsTexts.h"
#include "KT_SETTINGS/document/SheetPrompt.h"
#include "resource_ids/SettingsIds.h"

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

using namespace quorlan;

// A value goes to the nearer step and an exact midpoint goes up: 44 becomes 40, 45 becomes 50. The
// mph table ends at 70, so 75 comes down to it. Values such as 7, 8 and 9 pass through as they
// are, while 11 is already lifted to 20.
TEST(SnapToTable, GoesToTheNearerStepWithMidpointsUpAndKeepsSmallValues) {
    struct Case {
        unsigned value;
        unsigned expected;
    };
    for (const Case& c :
         {Case{44, 40}, {45, 50}, {75, 70}, {0, 0}, {7, 7}, {8, 8}, {11, 20}, {9, 9}, {21, 20}})
        EXPECT_EQ(SnapToTable(c.value, kWarningSpeedsMph), c.expected) << c.value;
    EXPECT_EQ(SnapToTable(48, kWarningSpeedsKmh), 50u);
    EXPECT_EQ(SnapToTable(112, kMuteSpeedsKmh), 120u);
}

// A step counts here when it is less than five away. 44 is four from 40 and gives index 3; 45 is
// five from both 40 and 50, so the result falls back to 0. On the same km/h table SnapToTable
// turns 112 into 120, but 120 is eight away, so no index is found for it.
TEST(FindSpeedIndex, TakesTheFirstStepNearerThanFiveElseTheFirst) {
    EXPECT_EQ(FindSpeedIndex(70, kMuteSpeedsMph), 6);
    EXPECT_EQ(FindSpeedIndex(44, kMuteSpeedsMph), 3);
    EXPECT_EQ(FindSpeedIndex(45, kMuteSpeedsMph), 0);
    EXPECT_EQ(FindSpeedIndex(112, kMuteSpeedsKmh), 0);
}

TEST(PercentSliders, SnapToTensWithAHalfGoingUp) {
    EXPECT_EQ(SnapPercentPosition(25), 30);
    EXPECT_EQ(SnapPercentPosition(15), 20);
    EXPECT_EQ(SnapPercentPosition(14), 10);
    // The subtraction from 100 is done by the caller; FormatPercent writes the number as it gets
    // it.
    EXPECT_EQ(FormatPercent(100 - 30), "70 %");
}

// The two directions treat bad input differently. An offset without an entry, such as 2, gives
// index 0, the same answer as for -48, so the index alone does not tell them apart. An index
// outside 0 to 74 gives no offset at all.
TEST(TimeZones, IndexAndOffsetAreBoundedAndZeroIsTheSecondGmt) {
    EXPECT_EQ(TimeZoneIndex(0), 26);
    EXPECT_EQ(TimeZoneIndex(2), 0);
    EXPECT_EQ(TimeZoneIndex(-48), 0);
    EXPECT_EQ(TimeZoneIndex(52), 74);
    EXPECT_EQ(TimeZoneIndex(-28), 5);
    EXPECT_EQ(TimeZoneOffset(0), -48);
    EXPECT_EQ(TimeZoneOffset(26), 0);
    EXPECT_EQ(TimeZoneOffset(74), 52);
    EXPECT_EQ(TimeZoneOffset(-1), std::nullopt);
    EXPECT_EQ(TimeZoneOffset(75), std::nullopt);
}

// The codes have gaps, so a list position must be translated before it is stored. An unknown code
// gives -1, the index of an empty selection, and a position outside 0 to 4 gives nullopt.
TEST(DisplayCodes, MapBothWaysAndAnUnknownCodeSelectsNothing) {
    const int codes[] = {1, 2, 4, 9, 11};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(DisplayIndexToCode(index), codes[index]);
        EXPECT_EQ(DisplayCodeToIndex(codes[index]), index);
    }
    EXPECT_EQ(DisplayCodeToIndex(3), -1);
    EXPECT_EQ(DisplayIndexToCode(-1), std::nullopt);
    EXPECT_EQ(DisplayIndexToCode(5), std::nullopt);
}

// Code 1 keeps index 1, but from code 3 on the index is one less than the code: 3 gives 2 and 6
// gives 5. Storing a list index directly would therefore write the wrong language.
TEST(LanguageCodes, SkipCodeTwo) {
    EXPECT_EQ(LanguageCodeToIndex(1), 1);
    EXPECT_EQ(LanguageCodeToIndex(3), 2);
    EXPECT_EQ(LanguageCodeToIndex(6), 5);
    EXPECT_EQ(LanguageCodeToIndex(2), std::nullopt);
    EXPECT_EQ(LanguageCodeToIndex(7), std::nullopt);
    EXPECT_EQ(LanguageIndexToCode(2), 3);
    EXPECT_EQ(LanguageIndexToCode(-1), std::nullopt);
    EXPECT_EQ(LanguageIndexToCode(6), std::nullopt);
}

TEST(ChipName, NamesTheThreeReportedVersionsAndNoOther) {
    EXPECT_STREQ(ChipName(' '), "2e");
    EXPECT_STREQ(ChipName('"'), "LP");
    EXPECT_STREQ(ChipName('#'), "LP2");
    // In ASCII '!' lies in the gap between the known versions 32 and 34, and '$' comes right after
    // the last one, 35.
    for (const char other : {'\0', '!', '$', 'A'})
        EXPECT_STREQ(ChipName(other), "undefined") << static_cast<int>(other);
}

// Position 0 is a real step too: a stored interval of 7 is shown as the 240 that
// TrackIntervalAt(0) returns.
TEST(TrackSteps, PositionsOfValuesNotInTheTableAreZero) {
    EXPECT_EQ(TrackIntervalIndex(7), 0);
    EXPECT_EQ(TrackScaleIndex(40), 0);
    EXPECT_EQ(TrackIntervalIndex(1), 8);
    EXPECT_EQ(TrackScaleIndex(16), 9);
    EXPECT_EQ(TrackIntervalAt(0), 240);
    EXPECT_EQ(TrackScaleAt(9), 16);
}

// Texts as a translation of the suite would word them.
std::string englishText(UINT id) {
    // Passed to the formatters as their text source. Some singular texts have no %d, others keep
    // it, so a formatter must cope with both. An id that is not listed yields "?", which shows up
    // in the compared text.
    switch (id) {
    case IDS_ONE_MILE:
        return "1 mile";
    case IDS_INTERVAL_SECONDS:
        return "%d seconds";
    case IDS_INTERVAL_ONE_SECOND:
        return "%d second";
    case IDS_INTERVAL_MINUTES:
        return "%d minutes";
    case IDS_INTERVAL_ONE_MINUTE:
        return "%d minute";
    case IDS_ONE_DAY:
        return "1 day";
    case IDS_DAYS:
        return "%d days";
    case IDS_ONE_HOUR:
        return "1 hour";
    case IDS_HOURS:
        return "%d hours";
    case IDS_ONE_MINUTE:
        return "1 minute";
    case IDS_MINUTES:
        return "%d minutes";
    case IDS_ONE_SECOND:
        return "1 second";
    case IDS_SECONDS:
        return "%d seconds";
    case IDS_SCALE_MILES:
        return "%.1f miles";
    case IDS_SCALE_KM:
        return "%.0f km";
    default:
        return "?";
    }
}

// One unit of interval stands for 12288 seconds: 3 hours, 24 minutes and 48 seconds. 240 units
// make 2949120 seconds, which is 34 days, 3 hours and 12 minutes with no seconds left, so that
// line is dropped. With 0 every part is dropped and the text is empty.
TEST(FormatDuration, NamesEachPartThatIsNotZeroOnALineOfItsOwn) {
    EXPECT_EQ(FormatDuration(1, englishText), "3 hours\n24 minutes\n48 seconds\n");
    EXPECT_EQ(FormatDuration(240, englishText), "34 days\n3 hours\n12 minutes\n");
    EXPECT_EQ(FormatDuration(0, englishText), "");
    EXPECT_EQ(FormatTrackInterval(1, englishText), "1 second");
    EXPECT_EQ(FormatTrackInterval(30, englishText), "30 seconds");
    EXPECT_EQ(FormatTrackInterval(60, englishText), "1 minute");
    EXPECT_EQ(FormatTrackInterval(240, englishText), "4 minutes");
}

TEST(FormatTrackScale, InKilometresAndInHalfMiles) {
    EXPECT_EQ(FormatTrackScale(32, 0, englishText), "1 mile");
    EXPECT_EQ(FormatTrackScale(32, 1, englishText), "2 km");
    EXPECT_EQ(FormatTrackScale(160, 0, englishText), "5.0 miles");
    EXPECT_EQ(FormatTrackScale(16, 0, englishText), "0.5 miles");
    EXPECT_EQ(FormatTrackScale(144, 0, englishText), "4.5 miles");
}

// The format comes from a translation and may not match its argument. It is filled when it holds
// one numeric conversion, with %% as a plain percent sign; a %s, a second conversion or none at
// all returns the format unchanged.
TEST(FormatNumber, FillsTheOneNumberAndNeverReadsMoreThanItIsGiven) {
    EXPECT_EQ(FormatNumber("%.2f miles", 0.9942), "0.99 miles");
    EXPECT_EQ(FormatNumber("%d %%", 70.0), "70 %");
    EXPECT_EQ(FormatNumber("%5.1f", 2), "  2.0");
    EXPECT_EQ(FormatNumber("%s km", 3), "%s km");
    EXPECT_EQ(FormatNumber("%d of %d", 3), "%d of %d");
    EXPECT_EQ(FormatNumber("no number", 3), "no number");
}

TEST(FormatText, FillsTheOneTextAndShowsAnyOtherFormatAsItStands) {
    EXPECT_EQ(FormatText("Remove %s?", "France"), "Remove France?");
    // The inserted text is not read as a format again: its "%d" stays, while the format's own %%
    // becomes one sign.
    EXPECT_EQ(FormatText("%s at 100 %%", "%d"), "%d at 100 %");
    EXPECT_EQ(FormatText("%d countries", "France"), "%d countries");
    EXPECT_EQ(FormatText("%s and %s", "France"), "%s and %s");
}

// Code 40 in an array of 32 grows it to 41 bytes, just enough to hold index 40. Codes 256 and -1
// are refused before any growth, so the size stays 41. Type code 0 is refused although slots[0]
// exists.
TEST(DownloadSelection, FlagsBeyondTheArrayGrowItAndCodesWithoutAByteChangeNothing) {
    std::vector<BYTE> countries(32, 0);
    EXPECT_TRUE(quorlan::SetCountryFlags(countries, 40, 0x81));
    ASSERT_EQ(countries.size(), 41u);
    EXPECT_EQ(countries[40], 0x81);
    EXPECT_FALSE(quorlan::SetCountryFlags(countries, 256, 0x80));
    EXPECT_FALSE(quorlan::SetCountryFlags(countries, -1, 0x80));
    EXPECT_EQ(countries.size(), 41u);

    std::vector<BYTE> slots(4, 0);
    EXPECT_FALSE(quorlan::SetTypeFlags(slots, 0, 3));
    EXPECT_EQ(slots, std::vector<BYTE>(4, 0));
    EXPECT_TRUE(quorlan::SetTypeFlags(slots, 10, 1));
    ASSERT_EQ(slots.size(), 11u);
    EXPECT_EQ(slots[10], 1);
}

TEST(DownloadSelection, NamesAreFoundByCodeNotByPosition) {
    const quorlan::CodeNames countries{{"Home", 0}, {"France", 3}, {"Far", 40}};
    ASSERT_NE(quorlan::NameOfCode(countries, 3), nullptr);
    EXPECT_EQ(*quorlan::NameOfCode(countries, 3), "France");
    EXPECT_EQ(*quorlan::NameOfCode(countries, 40), "Far");
    // France stands at position 1 but has code 3, so asking for code 1 must find nothing.
    EXPECT_EQ(quorlan::NameOfCode(countries, 1), nullptr);
}

// An empty part after the newline makes the status repeat the text before it. Without a newline
// there is no tool tip, and the status is nullopt instead of an empty text.
TEST(SheetPrompt, TheToolTipKeepsItsLastCharacterAndTheStatusFollowsTheNewline) {
    const SheetPrompt prompt = SplitSheetPrompt("Open the log\nLog");
    EXPECT_EQ(prompt.toolTip, "Open the log");
    EXPECT_EQ(prompt.status, "Log");
    EXPECT_EQ(SplitSheetPrompt("Open the log\n").status, "Open the log");
    const SheetPrompt plain = SplitSheetPrompt("Open the log");
    EXPECT_EQ(plain.toolTip, "");
    EXPECT_EQ(plain.status, std::nullopt);
}

} // namespace
