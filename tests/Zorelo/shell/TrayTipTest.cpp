#include "Zorelo/shell/TrayTip.h"

#include <gtest/gtest.h>

namespace {

std::string repeated(const std::string& character, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += character;
    return text;
}

// Counted in characters, so a tip in any script is cut between two of them.
TEST(TrayTip, HoldsAtMost127CharactersWhateverTheirBytes) {
    const struct {
        const char* character;
        std::size_t count;
        std::size_t kept;
    } cases[] = {
        {"a", 127, 127},
        {"a", 200, 127},
        {"\xC3\xA9", 127, 127},         // é, two bytes
        {"\xC3\xA9", 128, 127},         // 256 bytes, cut after the 127th
        {"\xE2\x82\xAC", 130, 127},     // €, three bytes
        {"\xF0\x9F\x9A\x97", 128, 127}, // a car, four bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayTip(repeated(c.character, c.count)), repeated(c.character, c.kept))
            << c.character << " x " << c.count;
    }
    EXPECT_EQ(TrayTip(""), "");
}

} // namespace
