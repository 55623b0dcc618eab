/*
 * Checks the conversion of UTF-8 bytes to UTF-16 text from both sides. One table pairs valid
 * sequences of one to four bytes with their result, the other lists malformed input that has to be
 * refused as a whole. Empty input is valid and gives an empty string, which is not the same as a
 * refusal.
 */
#include "common/Utf8ToUtf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8ToUtf16, ConvertsEveryLengthOfSequence) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
    };
    // The last two code points lie above U+FFFF, so each becomes a surrogate pair of two UTF-16
    // units.
    const Case cases[] = {
        {"", u""},
        {"SyncMemory", u"SyncMemory"},
        {"\xC3\xBC", u"\u00FC"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), std::u16string(c.utf16)) << c.utf8;
}

TEST(Utf8ToUtf16, RefusesTextThatIsNotWellFormed) {
    for (const std::string_view bad : {
             "\x80",             // continuation without a lead
             "\xC3",             // cut short
             "\xE2\x82",         // cut short
             "\xC3\x28",         // lead followed by no continuation
             "\xC0\xAF",         // overlong '/'
             "\xE0\x80\xAF",     // overlong '/'
             "\xED\xA0\x80",     // a surrogate
             "\xF4\x90\x80\x80", // above U+10FFFF
             "\xF8\x88\x80\x80\x80",
             "\xFF",
         })
        EXPECT_FALSE(Utf8ToUtf16(bad)) << testing::PrintToString(std::string(bad));
}

} // namespace
