/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(platform::utf8ToCp1252(platform::cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ConvertsTheHighControlRangeAndMarksTheUnmappable) {
    EXPECT_EQ(platform::cp1252ToUtf8("\x80\xAC\xE9"), "\u20AC\u00AC\u00E9");
    EXPECT_EQ(platform::utf8ToCp1252("\u20AC caf\u00E9 \u4E2D"), "\x80 caf\xE9 ?");
    // A lead byte with nothing after it becomes one question mark; FF and FE, which never occur in
    // UTF-8, become one each.
    EXPECT_EQ(platform::utf8ToCp1252("bad \xC3"), "bad ?");
    EXPECT_EQ(platform::utf8ToCp1252("\xFF\xFE"), "??");
}

} // namespace
