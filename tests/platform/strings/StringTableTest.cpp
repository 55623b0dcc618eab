/*
 * Checks the text format of string tables, first through parseStringTable on literals and then
 * through loadStringTable on files in a temporary folder. A line holds an id, a tab and the text;
 * blank lines and lines starting with # are skipped. A result carries either a table or an error
 * number with a reason, and one bad line costs the whole table.
 */
#include "platform/strings/StringTable.h"
#include "platform/errors/Win32Errors.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::parseStringTable;
using platform::StringTable;

// Records a failure but still returns a usable reference, since ASSERT macros need a void
// function. The reference points into result, so the caller must keep result alive while using the
// table.
const StringTable& tableOf(const platform::StringTableResult& result) {
    EXPECT_TRUE(result.table) << result.reason;
    static const StringTable empty;
    return result.table ? *result.table : empty;
}

TEST(StringTableParse, ReadsEntriesCommentsAndEscapes) {
    // The doubled backslashes are C++ escapes: the parser sees a backslash followed by n, t or
    // another backslash and has to decode it itself.
    const auto result = parseStringTable("# header\n"
                                         "\n"
                                         "34212\t%d/%m/%Y %H:%M:%S\n"
                                         "7\tline one\\nline two\\tand \\\\ stay\n"
                                         "0\tfirst # not a comment\n"
                                         "65535\tlast\twith a literal tab\n"
                                         "100\t\xC2\xAC gr\xC3\xBC\xC3\x9F\n"
                                         "101\t\n"
                                         "102\tno line end at the end");
    const StringTable& table = tableOf(result);
    EXPECT_EQ(result.error, platform::ERROR_SUCCESS);
    // Nine lines go in; the comment and the blank line leave seven entries.
    ASSERT_EQ(table.entries().size(), 7u);
    EXPECT_EQ(*table.find(34212), "%d/%m/%Y %H:%M:%S");
    EXPECT_EQ(*table.find(7), "line one\nline two\tand \\ stay");
    EXPECT_EQ(*table.find(0), "first # not a comment");
    // Only the first tab separates id from text; later ones belong to the text.
    EXPECT_EQ(*table.find(65535), "last\twith a literal tab");
    EXPECT_EQ(*table.find(100), "\xC2\xAC gr\xC3\xBC\xC3\x9F");
    // An id with empty text is still an entry, unlike an absent id, for which find gives nullptr.
    EXPECT_EQ(*table.find(101), "");
    EXPECT_EQ(*table.find(102), "no line end at the end");
    EXPECT_EQ(table.find(1), nullptr);
    // Cut to 16 bits, 65536 would become 0 and wrongly find the entry with that id.
    EXPECT_EQ(table.find(65536), nullptr);
    // The input starts with 34212 and then 7, so the order has to come from the parser, not from
    // the file.
    EXPECT_TRUE(std::is_sorted(table.entries().begin(), table.entries().end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }));
}

TEST(StringTableParse, AcceptsByteOrderMarkAndCrLf) {
    const auto result = parseStringTable("\xEF\xBB\xBF# saved on Windows\r\n\r\n1\tone\r\n2\ttwo\r\n");
    const StringTable& table = tableOf(result);
    EXPECT_EQ(*table.find(1), "one");
    EXPECT_EQ(*table.find(2), "two");
}

TEST(StringTableParse, RefusesTheWholeTableAtTheFirstMalformedLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"# ok\n1\tone\n2 two\n3\tthree\n", "line 3: no tab between the id and the text"},
        {"  \n", "line 1: no tab between the id and the text"},
        {"\tno id\n", "line 1: the id is not a number from 0 to 65535"},
        {"12a\tx\n", "line 1: the id is not a number from 0 to 65535"},
        {"-1\tx\n", "line 1: the id is not a number from 0 to 65535"},
        {"+1\tx\n", "line 1: the id is not a number from 0 to 65535"},
        {"65536\tx\n", "line 1: the id is not a number from 0 to 65535"},
        {"99999999999\tx\n", "line 1: the id is not a number from 0 to 65535"},
        {"1\tbad \\q escape\n", "line 1: unknown escape \\q"},
        {"1\tends in \\\n", "line 1: a backslash ends the text"},
        {"1\tcut \xC3\n", "line 1: the text is not valid UTF-8"},
        {"1\tWindows-1252 \xAC\n", "line 1: the text is not valid UTF-8"},
        {"5\tfirst\n#\n5\tagain\n", "line 3: id 5 is already given on line 1"},
    };
    for (const Case& c : cases) {
        const auto result = parseStringTable(c.text);
        // Good lines before the bad one do not yield a partial table.
        EXPECT_FALSE(result.table) << c.text;
        EXPECT_EQ(result.error, platform::ERROR_INVALID_DATA) << c.text;
        EXPECT_EQ(result.reason, c.reason) << c.text;
    }
}

// Gives each test its own temporary folder; write returns the full path, ready to be passed to
// loadStringTable.
class StringTableFile : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = m_folder.file(name);
        testing_support::writeFile(path, text);
        return path;
    }

    testing_support::TempFolder m_folder;
};

TEST_F(StringTableFile, LoadsATableAndKeepsItsPath) {
    const auto path = write("KTRESeng.str", "# English\n34212\t%d/%m/%Y\n");
    const auto result = platform::loadStringTable(path);
    const StringTable& table = tableOf(result);
    EXPECT_EQ(*table.find(34212), "%d/%m/%Y");
    EXPECT_EQ(table.filePath(), path);
}

TEST_F(StringTableFile, ReportsFileErrorsAsWin32Numbers) {
    const auto missing = platform::loadStringTable(m_folder.file("KTRESnld.str"));
    EXPECT_FALSE(missing.table);
    EXPECT_EQ(missing.error, platform::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(missing.reason.empty());

    // A folder given in place of a file yields the access error that Windows reports for it, not
    // "not found".
    const auto folder = platform::loadStringTable(m_folder.path());
    EXPECT_FALSE(folder.table);
    EXPECT_EQ(folder.error, platform::ERROR_ACCESS_DENIED);
}

TEST_F(StringTableFile, NamesTheMalformedLineOfAFile) {
    const auto result = platform::loadStringTable(write("bad.str", "1\tone\n2\ttwo\n3three\n"));
    EXPECT_FALSE(result.table);
    // The parser's reason reaches the caller of loadStringTable unchanged, with its line number.
    EXPECT_EQ(result.reason, "line 3: no tab between the id and the text");
}

} // namespace
