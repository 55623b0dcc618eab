/*
 * Checks the parser that turns a script's text into steps, one step to a line, and the script used
 * by default. The parser gives either the steps or a message, and the tests look at both: the
 * bytes, split and label of good steps, and the wording for bad ones. Commands with a body are
 * stored complete, padded to their fixed size.
 */
#include "sim/server/ServerScript.h"

#include <gtest/gtest.h>

namespace sim_tests {
namespace {

sim::ServerScript parsed(std::string_view text) {
    auto result = sim::parseServerScript(text);
    // Reports the parser's message first; the std::get below then throws, which ends the test.
    if (auto* problem = std::get_if<std::string>(&result))
        ADD_FAILURE() << *problem;
    return std::get<sim::ServerScript>(result);
}

TEST(ServerScript, BuildsEachKindOfStep) {
    const auto script = parsed("# a session\n"
                               "\n"
                               "LOC\n"
                               "VER text=KT 4.2 beta\n"
                               "REG hex=01 02\n"
                               "KTV split=1/20\n"
                               "raw text=XYZ\r\n"
                               "pause 250\n"
                               "silent\n");
    // Nine lines give seven steps: the comment and the blank line count for nothing.
    ASSERT_EQ(script.size(), 7u);
    EXPECT_EQ(script[0].bytes, sim::bytesOf("LOC"));
    ASSERT_EQ(script[1].bytes.size(), 3u + 275u) << "the body is zero-filled to its size";
    // 3 letters of the command and 11 of the text make the 14 bytes compared.
    EXPECT_EQ(std::string(script[1].bytes.begin(), script[1].bytes.begin() + 14), "VERKT 4.2 beta");
    EXPECT_EQ(script[1].bytes.back(), 0);
    ASSERT_EQ(script[2].bytes.size(), 3u + 258u);
    EXPECT_EQ(script[2].bytes[3], 0x01);
    EXPECT_EQ(script[2].bytes[4], 0x02);
    // split=1/20 means pieces of 1 byte with 20 ms between them.
    EXPECT_EQ(script[3].split.pieceSize, 1u);
    EXPECT_EQ(script[3].split.gap.count(), 20);
    EXPECT_EQ(script[4].kind, sim::StepKind::Raw);
    // The line ends in CR LF; the CR must not end up in the bytes sent.
    EXPECT_EQ(script[4].bytes, sim::bytesOf("XYZ"));
    EXPECT_EQ(script[5].label(), "pause 250");
    EXPECT_EQ(script[6].kind, sim::StepKind::Silent);
}

// Each script has one fault, and the expected text need only occur somewhere in the message. Line
// numbers count from 1.
TEST(ServerScript, NamesTheLineThatIsWrong) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"LOC\nXYZ\n", "line 2: unknown step XYZ"},
        {"LOC hex=01\n", "LOC takes a body of at most 0 bytes"},
        {"MSG hex=0G\n", "hex= needs pairs"},
        {"SYN\nLOC\n", "line 2: nothing may follow SYN"},
        {"reset\nLOC\n", "nothing may follow reset"},
        {"pause soon\n", "pause MS"},
        {"raw\n", "raw needs text= or hex="},
        {"KTV split=0/5\n", "split=BYTES/MS"},
        {"KTV colour=red\n", "unknown option colour=red"},
        {"# nothing\n", "no steps"},
    };
    for (const auto& [text, expected] : cases) {
        auto result = sim::parseServerScript(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << text;
        EXPECT_NE(std::get<std::string>(result).find(expected), std::string::npos)
            << std::get<std::string>(result);
    }
}

// Joining the labels checks both the choice of steps and their order in one comparison.
TEST(ServerScript, DefaultRunsASynchronisation) {
    std::string labels;
    for (const auto& step : sim::defaultServerScript())
        labels += step.label() + " ";
    EXPECT_EQ(labels, "LOC VER KTV SER FIR RIN MSG SYN ");
}

} // namespace
} // namespace sim_tests
