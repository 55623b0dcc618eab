// The application every windowed program makes, in a process of its own
// where no other test made one.

#include "common/ui/ProgramApplication.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Under a locale whose decimal separator is a comma, numbers in formats and
// parses keep their point, and the rest of the locale stays the user's.
TEST(ProgramApplication, KeepsNumbersInTheCLocaleAndTheRestAsTheEnvironmentHasIt) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup makes it)";
    std::setlocale(LC_ALL, "C");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    int argc = 1;
    char name[] = "program";
    char* argv[] = {name, nullptr};
    const auto application = MakeProgramApplication(argc, argv);

    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    char formatted[16];
    std::snprintf(formatted, sizeof formatted, "%.1f", 2.5);
    EXPECT_STREQ(formatted, "2.5");
    EXPECT_EQ(std::strtod("0.99", nullptr), 0.99);
    EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), "de_DE.UTF-8");
}

} // namespace
