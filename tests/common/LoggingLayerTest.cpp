/*
 * Checks what reaches the application's log: which lines pass the trace level, whether long
 * formatted text stays whole, how level names parse and how level changes are reported. The trace
 * level outlives a single test, so the fixture takes the old one first and puts it back at the
 * end.
 */
#include "common/Utility.h"

#include "tests/support/TestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::Not;

namespace {

class LoggingLayerTest : public testing::Test {
protected:
    ~LoggingLayerTest() override { StoreTraceLevel(m_previous); }

    // Declared before the application, so it is read before the application is made and holds the
    // level from before the test.
    int m_previous = CurrentTraceLevel();
    testing_support::TestApplication application;
};

TEST_F(LoggingLayerTest, LinesAtOrBelowTheTraceLevelAreWritten) {
    struct Case {
        int traceLevel;
        int lineLevel;
        bool written;
    };
    // A line is written when its level is not above the trace level: 3 passes at 3, and 4 does
    // not. There is no lower limit, so 0 and -5 pass too.
    const Case cases[] = {{3, 3, true}, {3, 4, false}, {7, 1, true}, {7, 7, true},
                          {1, 0, true}, {1, -5, true}, {1, 2, false}};
    int n = 0;
    for (const Case& c : cases) {
        StoreTraceLevel(c.traceLevel);
        // The counter gives each case its own text, so the search cannot hit a line from an
        // earlier case.
        const std::string line = "line-" + std::to_string(n++);
        EXPECT_EQ(LogMessage(line, c.lineLevel), 0);
        EXPECT_EQ(application.logText().find(line) != std::string::npos, c.written)
            << c.traceLevel << "/" << c.lineLevel;
    }
}

TEST_F(LoggingLayerTest, FormattedLinesKeepTheirWholeTextAndLevel) {
    StoreTraceLevel(TRACE_INFO);
    const std::string longTail(3000, 'x');
    LogFormat(TRACE_INFO, "%s: %u bytes, %s", "Reader", 42u, longTail.c_str());
    LogFormat(TRACE_DEBUG1, "%s: above the trace level", "Reader");
    const std::string log = application.logText();
    EXPECT_THAT(log, HasSubstr("Reader: 42 bytes, " + longTail));
    EXPECT_THAT(log, Not(HasSubstr("above the trace level")));
}

TEST_F(LoggingLayerTest, TraceLevelNamesParseExactly) {
    // Names are case-sensitive, and an unknown or empty one gives 7, the same as TRACE_DEBUG4. The
    // number alone cannot tell a match from a fallback, so the log is checked for the complaint as
    // well.
    const std::pair<const char*, int> cases[] = {
        {"TRACE_ERROR", 1},  {"TRACE_WARNING", 2}, {"TRACE_INFO", 3},
        {"TRACE_DEBUG1", 4}, {"TRACE_DEBUG2", 5},  {"TRACE_DEBUG3", 6},
        {"TRACE_DEBUG4", 7}, {"trace_debug2", 7},  {"", 7},
        {"TRACE_DEBUG9", 7},
    };
    for (auto [name, level] : cases)
        EXPECT_EQ(ParseTraceLevel(name), level) << name;
    const std::string log = application.logText();
    EXPECT_THAT(log, HasSubstr("bad trace descriptor: trace_debug2 - perhaps bad in registry?"));
    EXPECT_THAT(log, HasSubstr("bad trace descriptor:  - perhaps bad in registry?"));
    EXPECT_THAT(log, Not(HasSubstr("bad trace descriptor: TRACE_DEBUG2 ")));
}

TEST_F(LoggingLayerTest, WithoutALogNothingIsWritten) {
    application.SetLogAvailable(false);
    const std::string before = application.logText();
    EXPECT_EQ(LogMessage("lost line", TRACE_ERROR), 0);
    // The log is back before the comparison, which shows that the line was dropped and not held
    // for later.
    application.SetLogAvailable(true);
    EXPECT_EQ(application.logText(), before);
}

TEST_F(LoggingLayerTest, TraceLevelChangesAreLoggedOnce) {
    StoreTraceLevel(3);
    // SetTraceLevel returns the level it replaces, so 3 comes back first and then 7. The second
    // call changes nothing and must add no line.
    EXPECT_EQ(application.SetTraceLevel(7, "test"), 3);
    EXPECT_EQ(application.SetTraceLevel(7, "test"), 7);
    EXPECT_EQ(application.GetTraceLevel(), 7);
    const std::string log = application.logText();
    EXPECT_THAT(log, HasSubstr("test: trace level changed from 3 to 7"));
    EXPECT_THAT(log, Not(HasSubstr("from 7 to 7")));
}

} // namespace
