/*
 * Checks how numbers, lengths and texts pass between a dialog's controls and its variables,
 * without a window. A fake exchange made with true saves from control to variable, and one made
 * with false loads the other way. The functions under test read and write its map of texts, and a
 * refused input leaves a message in it and throws DataExchangeFailure. Tests then compare the map,
 * the messages and the variable.
 */
#include "common/DataExchange.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Controls as texts by id, and the messages the user would have seen.
class FakeExchange : public CDataExchange {
public:
    using CDataExchange::CDataExchange;
    // Reading an id that was not set creates an empty text, so an unset control behaves like an
    // empty one.
    std::map<int, std::string> controls;
    std::vector<std::string> messages;
    // Counts calls and not changes, so writing the same text again would show.
    int writes = 0;

    std::string GetControlText(int id) override { return controls[id]; }
    void SetControlText(int id, const std::string& text) override {
        controls[id] = text;
        ++writes;
    }
    void PrepareEditCtrl(int) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

constexpr int kControl = 1001;

std::string shownLength(float metres) {
    FakeExchange load(false);
    DDX_FeetInches(&load, kControl, metres, 0);
    return load.controls[kControl];
}

// 1.8 m is 5.906 feet: 5 whole feet, and 0.906 of a foot is 10.87 inches, shown as 11. 10 m is
// 32.81 feet, and the 9.7 inches left become 10.
TEST(FeetInches, LoadShowsWholeFeetAndRoundedUpInches) {
    EXPECT_EQ(shownLength(1.8f), "5' 11\"");
    EXPECT_EQ(shownLength(0.0f), "0' 0\"");
    EXPECT_EQ(shownLength(0.3048f), "1' 0\"");
    EXPECT_EQ(shownLength(10.0f), "32' 10\"");
}

// 0.3046 m is 11.992 inches and 1.8286 m is 5 feet 11.992. Rounding the inches alone would show 12
// of them, so the feet must go up by one.
TEST(FeetInches, ElevenPointNineNineInchesCarryIntoTheFeet) {
    EXPECT_EQ(shownLength(0.3046f), "1' 0\"");
    EXPECT_EQ(shownLength(1.8286f), "6' 0\"");
}

// 71 inches times 0.0254 is 1.8034 m. The blank between the parts, the closing inch mark and a
// leading blank are optional, but the foot mark is not; without it the variable keeps its 7.
TEST(FeetInches, SaveReadsBothFormsAndRefusesOthers) {
    for (const char* typed : {"5' 11\"", "5'11\"", " 5' 11"}) {
        FakeExchange save(true);
        save.controls[kControl] = typed;
        float metres = 0;
        DDX_FeetInches(&save, kControl, metres, 0);
        EXPECT_NEAR(metres, 1.8034f, 1e-5) << typed;
    }
    FakeExchange save(true);
    save.controls[kControl] = "5 11";
    float metres = 7;
    EXPECT_THROW(DDX_FeetInches(&save, kControl, metres, 35000), DataExchangeFailure);
    EXPECT_EQ(save.messages.size(), 1u);
    EXPECT_EQ(metres, 7);
}

// 5 lies within 0 to 10 and passes silently, while 10.5 gives one message and throws.
TEST(FeetInches, RangeCheckFailsOutsideTheBoundsOnly) {
    FakeExchange dx(true);
    const float inside = 5.0f, outside = 10.5f;
    DDV_FeetInches(&dx, inside, 0.0f, 10.0f, 35001);
    EXPECT_TRUE(dx.messages.empty());
    EXPECT_THROW(DDV_FeetInches(&dx, outside, 0.0f, 10.0f, 35001), DataExchangeFailure);
    EXPECT_EQ(dx.messages.size(), 1u);
}

TEST(TextDecimals, LoadShowsFixedDecimalsAndRewritesOnlyChanges) {
    FakeExchange load(false);
    float value = 2.26f;
    DDX_TextDecimals(&load, kControl, value, 1);
    EXPECT_EQ(load.controls[kControl], "2.3");
    DDX_TextDecimals(&load, kControl, value, 1);
    EXPECT_EQ(load.writes, 1);

    FakeExchange save(true);
    save.controls[kControl] = " 3.75 ";
    DDX_TextDecimals(&save, kControl, value, 1);
    EXPECT_FLOAT_EQ(value, 3.75f);
    save.controls[kControl] = "3.7x";
    EXPECT_THROW(DDX_TextDecimals(&save, kControl, value, 1), DataExchangeFailure);
    EXPECT_EQ(save.messages, std::vector<std::string>{"Please enter a number."});
}

} // namespace

// The 99 shows whether a refused input left the variable alone. 4294967295 is the largest 32-bit
// unsigned value and too big for an int, one more is too big for both, and -3 must be refused as
// unsigned instead of wrapping round.
TEST(NumberExchange, SavingTakesOnlyNumbersOfTheKindAndKeepsTheValueOtherwise) {
    struct Case {
        std::string typed;
        bool unsignedTaken;
        UINT unsignedValue;
        bool signedTaken;
        int signedValue;
    };
    const Case cases[] = {
        {"25", true, 25, true, 25},         {" 7 ", true, 7, true, 7},
        {"-3", false, 0, true, -3},         {"4294967295", true, 4294967295u, false, 0},
        {"4294967296", false, 0, false, 0}, {"12a", false, 0, false, 0},
        {"", false, 0, false, 0},           {"2.5", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        FakeExchange save(true);
        save.controls[kControl] = c.typed;
        UINT whole = 99;
        int number = 99;
        if (c.unsignedTaken) {
            DDX_Text(&save, kControl, whole);
            EXPECT_EQ(whole, c.unsignedValue) << c.typed;
        } else {
            EXPECT_THROW(DDX_Text(&save, kControl, whole), DataExchangeFailure) << c.typed;
            EXPECT_EQ(whole, 99u);
        }
        if (c.signedTaken) {
            DDX_Text(&save, kControl, number);
            EXPECT_EQ(number, c.signedValue) << c.typed;
        } else {
            EXPECT_THROW(DDX_Text(&save, kControl, number), DataExchangeFailure) << c.typed;
            EXPECT_EQ(number, 99);
        }
    }
}

// The float nearest to 2.6 is slightly below it, about 2.5999999, so printing too many digits
// would show. The comparison is exact on purpose.
TEST(NumberExchange, AFloatShowsItsShortestFormAndReadsBackTheSameValue) {
    float firmware = 2.6f;
    FakeExchange load(false);
    DDX_Text(&load, kControl, firmware);
    EXPECT_EQ(load.controls[kControl], "2.6");
    FakeExchange save(true);
    save.controls[kControl] = load.controls[kControl];
    float read = 0;
    DDX_Text(&save, kControl, read);
    EXPECT_EQ(read, firmware);
}

// The first text is five bytes of UTF-8 but three characters, so it just fits. When loading, the
// limit is not applied.
TEST(NumberExchange, TooLongATextFailsCountingCharactersNotBytes) {
    FakeExchange save(true);
    EXPECT_NO_THROW(DDV_MaxChars(&save, "\xc3\xa9t\xc3\xa9", 3));
    EXPECT_THROW(DDV_MaxChars(&save, "abcd", 3), DataExchangeFailure);
    EXPECT_EQ(save.messages, std::vector<std::string>{"Please enter no more than 3 characters."});
    FakeExchange load(false);
    EXPECT_NO_THROW(DDV_MaxChars(&load, "abcd", 3));
}
