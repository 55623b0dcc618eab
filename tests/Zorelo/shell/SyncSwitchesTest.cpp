/*
 * Tests how command-line arguments become the program's switches. Each case gives the arguments
 * that follow the program's path and the flags expected from them, and the test compares the flags
 * one by one. A switch has to be a whole argument, in upper or lower case, and anything else is
 * passed over without an effect.
 */
#include "Zorelo/shell/SyncSwitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SwitchCase {
    std::vector<std::string> arguments; // after the program's path
    SyncSwitches expected;
};

class SyncSwitchesTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(SyncSwitchesTest, SwitchesAreWholeArgumentsInEitherCase) {
    // The first element is the program's path, as in main's argv; it contains slashes too, but
    // must not set a flag.
    std::vector<std::string> argv{"/opt/corvantis/Zorelo"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const SyncSwitches got = EvaluateSyncSwitches(argv);
    const SyncSwitches& want = GetParam().expected;
    // Checked against a fixed false in every case, even with no arguments, and not against the
    // case's expected value.
    EXPECT_FALSE(got.serviceFlag) << "\"/a\" is always added";
    EXPECT_EQ(got.startService, want.startService);
    EXPECT_EQ(got.platformTest, want.platformTest);
    EXPECT_EQ(got.stopRequest, want.stopRequest);
    EXPECT_EQ(got.debug, want.debug);
}

// Builds the expected result with one flag set and the rest at their defaults; the pointer to
// member lets the caller name the flag.
SyncSwitches only(bool SyncSwitches::*flag) {
    SyncSwitches switches;
    switches.*flag = true;
    return switches;
}

// The paths and "/tt" show that a switch's letters at the start or the end of a longer argument do
// not count.
INSTANTIATE_TEST_SUITE_P(CommandLines, SyncSwitchesTest,
                         testing::Values(SwitchCase{{}, {}}, SwitchCase{{"/a"}, {}}, SwitchCase{{"/A"}, {}},
                                         SwitchCase{{"/s"}, only(&SyncSwitches::startService)},
                                         SwitchCase{{"/U"}, only(&SyncSwitches::platformTest)},
                                         SwitchCase{{"/t"}, only(&SyncSwitches::stopRequest)},
                                         SwitchCase{{"/T"}, only(&SyncSwitches::stopRequest)},
                                         SwitchCase{{"/D"}, only(&SyncSwitches::debug)},
                                         SwitchCase{{"/home/x/d"}, {}}, SwitchCase{{"/d/x"}, {}},
                                         SwitchCase{{"x/t"}, {}}, SwitchCase{{"/tt"}, {}},
                                         SwitchCase{{"/t", "/d"}, [] {
                                                        // Two switches in one command line must both take
                                                        // effect; the helper sets a single flag, so this
                                                        // result is put together in place.
                                                        SyncSwitches both;
                                                        both.stopRequest = true;
                                                        both.debug = true;
                                                        return both;
                                                    }()}));

} // namespace
