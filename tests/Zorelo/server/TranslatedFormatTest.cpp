// Translated texts used as formats: a string table is data, so a text is
// taken only when its conversions are those of the arguments.

#include "Zorelo/server/TranslatedFormat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* text;
    const char* kinds;
    bool taken;
};

TEST(TranslatedFormat, ATextIsTakenOnlyWithTheConversionsOfItsArguments) {
    const FormatCase cases[] = {
        {"Connection to the server failed: error %d, %s", "ds", true},
        {"Verbindung fehlgeschlagen (%u): %s", "ds", true},
        {"100%% failed: error %5d", "d", true},
        {"failed: %s", "d", false},        // a text where a number goes
        {"failed: %d %s %s", "ds", false}, // one argument too many
        {"failed", "d", false},            // an empty or shortened table
        {"failed: %ld", "d", false},       // a length modifier
        {"failed: %*d", "d", false},       // a width argument
        {"failed: %1$d", "d", false},      // a positional argument
        {"failed: %n", "", false},
        {"failed: %", "", false},
    };
    for (const FormatCase& c : cases) {
        const std::string used = CheckedFormat(232, c.text, c.kinds, "built-in %d");
        EXPECT_EQ(used == c.text, c.taken) << c.text;
        if (!c.taken) {
            EXPECT_EQ(used, "built-in %d") << c.text;
        }
    }
}

} // namespace
