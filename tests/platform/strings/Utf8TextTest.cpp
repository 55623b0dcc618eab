#include "platform/strings/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::isValidUtf8;
using platform::utf8Length;
using platform::utf8Prefix;

TEST(Utf8Text, AcceptsWellFormedTextOfEveryLength) {
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("\xC2\xAC gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x9A\x97 \xF4\x8F\xBF\xBF"));
}

TEST(Utf8Text, RefusesMalformedSequences) {
    const char* const cases[] = {
        "\x80",             // continuation without a lead
        "\xC3",             // cut short at the end
        "\xC3(",            // lead without its continuation
        "\xC0\xAF",         // overlong '/'
        "\xE0\x80\xAF",     // overlong three-byte form
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // lead byte that never starts a sequence
        "\xE2\x82(",        // third byte not a continuation
    };
    for (const char* text : cases)
        EXPECT_FALSE(isValidUtf8(text)) << testing::PrintToString(std::string(text));
}

TEST(Utf8Text, CountsAndCutsByCharacters) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97z"; // a é € 🚗 z
    EXPECT_EQ(utf8Length(text), 5u);
    EXPECT_EQ(utf8Prefix(text, 0), "");
    EXPECT_EQ(utf8Prefix(text, 2), "a\xC3\xA9");
    EXPECT_EQ(utf8Prefix(text, 4), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x97");
    EXPECT_EQ(utf8Prefix(text, 5), text);
    EXPECT_EQ(utf8Prefix(text, 99), text);
}

} // namespace
