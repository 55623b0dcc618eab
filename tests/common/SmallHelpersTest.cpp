/*
 * Pins down small text and number helpers by feeding each one fixed inputs and comparing exact
 * results. Where a helper writes through a string argument, both its return value and the text
 * left behind are checked. The cases share no state, so they can run in any order.
 */
#include "common/SmallHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(CharClasses, CountCharactersDigitsPunctuationAndLetters) {
    // The expected value is a sum: 1 for more than one character, 2 for a digit, 4 for
    // punctuation, 8 for a letter. "ab1*" has all four and gives 15.
    const std::pair<const char*, int> cases[] = {
        {"", 0},     {" ", 0},      {"a", 8},      {"ab1*", 15},
        {"12", 3},   {"\u00A3", 4}, {"\u00E9", 0}, {"\u00E9\u00E9", 1},
        {"[x]", 13}, {"a b", 9},    {"'!", 1},     {"~", 4},
    };
    for (auto [text, classes] : cases)
        EXPECT_EQ(GetCharClasses(text), classes) << text;
}

TEST(RoundTo, HalvesGoUpwardAlsoBelowZero) {
    EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 3.0);
    // std::round would give -2.0 here, because it takes halves away from zero.
    EXPECT_DOUBLE_EQ(RoundTo(-1.5, 0), -1.0);
    EXPECT_DOUBLE_EQ(RoundTo(1.23456, 3), 1.235);
    EXPECT_DOUBLE_EQ(RoundTo(-2.6, 0), -3.0);
}

TEST(MakeFormatSafe, ReplacesPercentAndBackslash) {
    std::string text = "C:\\logs\\100%\n";
    // The result is the length of the text, not the number of characters replaced, which is three.
    EXPECT_EQ(MakeFormatSafe(text), 13);
    EXPECT_EQ(text, "C:.logs.100.\n");
}

TEST(SystemErrorText, FallsBackToUnknownError) {
    std::string text;
    EXPECT_TRUE(GetSystemErrorText(5, text));
    EXPECT_EQ(text, "Access is denied.\r\n");
    EXPECT_FALSE(GetSystemErrorText(99999, text));
    EXPECT_EQ(text, "Unknown error: 99999.");
}

TEST(HexDumpToString, FullLinesEndInCrLfOnlyWhenMoreThanOneLine) {
    BYTE bytes[20];
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<BYTE>('A' + i);
    EXPECT_EQ(HexDumpToString(bytes, 16),
              "0x00000000     41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50  ABCDEFGHIJKLMNOP");
    // The hex column of a full line is 47 characters wide. Four bytes fill 12 of them, so 35
    // spaces keep the text column aligned.
    EXPECT_EQ(HexDumpToString(bytes, 20),
              "0x00000000     41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50  ABCDEFGHIJKLMNOP\r\n"
              "0x00000010     51 52 53 54 " +
                  std::string(35, ' ') + "  QRST\r\n");
    const BYTE odd[] = {0x00, 0x7F, 0x80, '~'};
    EXPECT_EQ(HexDumpToString(odd, 4), "0x00000000     00 7f 80 7e " + std::string(35, ' ') + "  ...~\r\n");
}

} // namespace
