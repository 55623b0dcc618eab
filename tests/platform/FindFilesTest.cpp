/*
 * Checks the wildcard match on its own and then the search of a folder that uses patterns, with
 * its order, sizes and Windows error numbers.
 */
#include "platform/fs/FindFiles.h"
#include "platform/errors/Win32Errors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(Wildcards, MatchStarAndQuestionMarkOnly) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // Brackets stand for themselves, unlike in a shell: [x].txt does not match x.txt. For abcabd
    // and *abd the star has to try again: ab fits at the start but c is not d, so the star takes
    // abc.
    const Case cases[] = {
        {"testfile_9.txt", "testfile_*.txt", true},
        {"testfile_.txt", "testfile_*.txt", true},
        {"testfile_9.log", "testfile_*.txt", false},
        {"a1.bin", "a?.bin", true},
        {"a12.bin", "a?.bin", false},
        {"[x].txt", "[x].txt", true},
        {"x.txt", "[x].txt", false},
        {"abc", "*", true},
        {"abcabd", "*abd", true},
        {"", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FindFiles, ReportsMatchesInOrderAndWindowsErrorsOtherwise) {
    testing_support::TempFolder folder;
    testing_support::writeFile(folder.file("b.txt"), "bb");
    testing_support::writeFile(folder.file("a.txt"), "a");

    const platform::FindResult all = platform::findFiles(folder.file("*.txt"));
    ASSERT_EQ(all.error, 0u);
    ASSERT_EQ(all.matches.size(), 2u);
    EXPECT_EQ(all.matches[0].name, "a.txt");
    EXPECT_EQ(all.matches[1].size, 2u);

    // A folder without a match and a folder that does not exist give different errors, with a
    // wildcard or without.
    EXPECT_EQ(platform::findFiles(folder.file("*.log")).error, platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::findFiles(folder.file("c.txt")).error, platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::findFiles(folder.file("none/c.txt")).error, platform::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(platform::findFiles(folder.file("none/*.txt")).error, platform::ERROR_PATH_NOT_FOUND);
    // Without a wildcard the path names the entry itself, so the folder is found and not its
    // contents.
    EXPECT_TRUE(platform::findFiles(folder.path()).matches.at(0).isFolder);
}

} // namespace
