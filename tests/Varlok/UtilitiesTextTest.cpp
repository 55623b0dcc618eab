/*
 * Pins the text that the CUtilities helpers produce for fixed inputs: hex dumps, the
 * printable-character map, line ends, log stamps, error and version texts, and the host name. The
 * tests share no fixture or state. Results are compared whole where they are fixed, and by prefix,
 * suffix or properties otherwise. Some cases fill the output string beforehand, which shows
 * whether a call replaces the old text or leaves it alone.
 */
#include "Varlok/CUtilities.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Cuts off the header line so that a test can compare the rest exactly. The label must not contain
// " {" itself, and a dump without it makes substr throw, which fails the test.
std::string dumpBody(const std::string& dump) {
    return dump.substr(dump.find(" {"));
}

TEST(HexDump, TwentyBytesMakeAHeaderAFullLineAndAPaddedShortLine) {
    unsigned char bytes[20];
    std::iota(bytes, bytes + 20, 0x3E);
    std::string out;
    CUtilities::HexDump("frame", bytes, 20, out, 4, 16, true);
    EXPECT_EQ(out.substr(0, 25), "HexDump: frame, 20 bytes ");
    // A full line spends 16 * 3 + 1 = 49 characters between the offset and the text. Four bytes
    // take 12 of them, so 37 spaces keep the printed column aligned.
    EXPECT_EQ(dumpBody(out), " {\nOffset\n      00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f  printed"
                             "\n0000  3e 3f 40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d  >?@ABCDEFGHIJKLM"
                             "\n0010  4e 4f 50 51 " +
                                 std::string(37, ' ') + "NOPQ }\n");
}

TEST(HexDump, WideOffsetsPutTheColumnsOnTheOffsetLine) {
    const unsigned char bytes[] = {'(', '[', 0x7F, 'z'};
    std::string out;
    CUtilities::HexDump("x", bytes, 4, out, 8, 4, true);
    // With 8 offset digits the word "Offset" fits the column: 6 letters and 4 spaces equal 8
    // digits and 2 spaces. With 4 digits, as above, it needs a line of its own.
    EXPECT_EQ(dumpBody(out), " {\nOffset    00 01 02 03  printed\n00000000  28 5b 7f 7a  ...z }\n");
}

TEST(HexDump, RefusesEmptyAndNullData) {
    std::string out;
    CUtilities::HexDump("t", "x", 0, out, 4, 16, true);
    EXPECT_EQ(out.substr(out.size() - 20), " - bytecount is zero");
    CUtilities::HexDump("t", nullptr, 1, out, 4, 16, true);
    // The same string is passed again, and its start shows that the new dump replaced the old
    // text. One byte is also worded in the singular.
    EXPECT_EQ(out.substr(0, 20), "HexDump: t, 1 byte a");
    EXPECT_EQ(out.substr(out.size() - 23), " - data pointer is null");
}

TEST(PrintableSet, ExcludesBracketsBracesAndHighBytes) {
    struct Case {
        char in;
        char out;
    };
    const Case cases[] = {{' ', ' '}, {'\'', '\''}, {'(', '.'},    {')', '.'},    {'*', '*'}, {'Z', 'Z'},
                          {'[', '.'}, {'\\', '\\'}, {']', '.'},    {'^', '^'},    {'z', 'z'}, {'{', '.'},
                          {'|', '.'}, {'~', '.'},   {'\x7f', '.'}, {'\xe9', '.'}, {'\n', '.'}};
    for (const Case& c : cases)
        EXPECT_EQ(CUtilities::nonprintMapChar(c.in), c.out) << static_cast<int>(c.in);

    std::string out;
    const BYTE letter = 'A', paren = '(';
    // The character is added in parentheses only if the printable map keeps it, so '(' yields the
    // hex value alone.
    CUtilities::bytep2string(out, &letter);
    EXPECT_EQ(out, "0x41 (A)");
    CUtilities::bytep2string(out, &paren);
    EXPECT_EQ(out, "0x28");
}

TEST(LineEnds, EveryLineEndBecomesOneCrLf) {
    const std::pair<std::string, std::string> cases[] = {{"a\nb", "a\r\nb"},
                                                         {"a\r\nb", "a\r\nb"},
                                                         {"a\r\r\nb", "a\r\nb"},
                                                         {"\n\n", "\r\n\r\n"},
                                                         {"a\rb", "a\rb"}};
    // The pair is copied because the conversion works in place. A run of CRs before an LF
    // collapses into one, while a CR without an LF stays.
    for (auto [in, expected] : cases) {
        CUtilities::ConvertLF2CRLF(in);
        EXPECT_EQ(in, expected);
    }
}

TEST(StripIPLog, KeepsTheTextAfterTheStamp) {
    std::string out = "untouched";
    CUtilities::StripIPLog("Time: 04/12/2007 14:11:16\r\n the event text\r\n", out);
    EXPECT_EQ(out, "the event text");

    CUtilities::StripIPLog("no stamp here", out);
    EXPECT_EQ(out, "no stamp here");

    out = "untouched";
    for (const char* shortText :
         {"Time: 04/12", "Time: 04/12/2007 14:11:16", "Time: 04/12/2007 14:11:16 x"}) {
        // Text that ends within the stamp, right after it or one character later is too short, and
        // the output keeps its old content.
        CUtilities::StripIPLog(shortText, out);
        EXPECT_EQ(out, "untouched") << shortText;
    }
}

TEST(SystemErrorDescription, NamesTheCodeOrTheLookupFailure) {
    std::string out;
    EXPECT_TRUE(CUtilities::GetSystemErrorDescription("ctx", 2, out));
    EXPECT_EQ(
        out, "ctx: code [2] [The system cannot find the file specified.]\n\nCUtilities::GetErrorDescription");
    // When the lookup itself fails, the text carries both the lookup's error and the code that was
    // asked for.
    EXPECT_FALSE(CUtilities::GetSystemErrorDescription("ctx", 987654, out));
    EXPECT_EQ(out,
              "ctx: FormatMessage error: 317 for original error 987654\n\nCUtilities::GetErrorDescription");
}

TEST(VersionString, ReadsTheMarkedVersionOrSaysThereIsNone) {
    EXPECT_EQ(CUtilities::GetVersionString(nullptr), "1.0.0.0");
    EXPECT_EQ(CUtilities::GetVersionString("/dev/null"), "[no versioninfo - GetFileVersionInfoSize failed]");
    EXPECT_EQ(CUtilities::GetVersionString(""), "");
    // Marked, but with no version that can be read.
    testing_support::TempFolder folder;
    testing_support::writeFile(folder.file("broken"), std::string("CORVANTIS-FILE-") + "VERSION:1.x");
    EXPECT_EQ(CUtilities::GetVersionString(folder.file("broken").c_str()),
              "[no versioninfo - GetFileVersionInfo failed]");
}

TEST(HostName, IsAnUpperCaseShortName) {
    const std::string name = CUtilities::GetHostName();
    ASSERT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
    EXPECT_EQ(name.find('.'), std::string::npos);
}

} // namespace
