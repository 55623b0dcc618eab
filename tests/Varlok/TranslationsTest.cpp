/*
 * Exercises loading of the translation tables, look-ups with their fallback to English, language
 * codes, missing-text reports, dumps and header generation. The fixture writes a small English and
 * a small Dutch table into a temporary folder and gives the manager a log file, and most tests
 * compare both the returned text and what the log gained. The log position is shared state:
 * skipLog moves it past output that does not matter, and newLog returns the rest and moves it on,
 * so each look covers just the steps since the previous one. A fixed clock makes the time stamps
 * predictable. Tables have to be in their final form before a manager is built, because its
 * constructor loads them.
 */
#include "Varlok/CTranslationsManager.h"

#include "Varlok/CUtilities.h"
#include "platform/clock/Clock.h"
#include "platform/strings/Utf8Text.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TuesdayMorning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

using testing::HasSubstr;
using testing::Not;
using testing_support::kTuesdayMorning;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The head of a log entry under the fixed clock. It begins with a line break, so an expected log
// of several entries is made by joining stamp and text without separators.
const std::string kStamp = "\n2026/12/15 07:00:00 (   0) ";
// The UTF-8 bytes of the not sign, U+00AC, which is put before an English text that stands in for
// a missing translation.
const std::string kNotSign = "\xC2\xAC";

std::string spaces(std::size_t count) {
    return std::string(count, ' ');
}

// One entry per line: id, tab, text. The doubled backslash in 101 puts a backslash and an n in the
// file, which the manager turns into a line break. Ids 101 and 102 have no Dutch text and serve
// the fallback tests; 150 and 151 have none either but lie in a range the missing report leaves
// out. Changing an entry alters the expected counts further down.
const char* const kEnglish = "# English\n"
                             "100\tHello\n"
                             "101\tLine\\ntwo & more\n"
                             "102\tOnly English\n"
                             "150\tSkipped\n"
                             "151\tSkipped too\n"
                             "34212\t%d/%m/%Y %H:%M:%S\n";
// Id 100 is in both tables and 103 just in this one, so a look-up can be seen to use the right
// table.
const char* const kDutch = "# Dutch\n"
                           "100\tHallo\n"
                           "103\tAlleen Nederlands\n";

class TranslationsTest : public testing::Test {
protected:
    TranslationsTest() { writeTables(); }

    void writeTables() const {
        writeFile(tables.file("KTRESeng.str"), kEnglish);
        writeFile(tables.file("KTRESnld.str"), kDutch);
    }
    // The default asks for all languages, so the constructor logs a failure for each table that
    // the folder lacks. Those entries are skipped here to let a test compare the log for equality.
    // Tests about the constructor's own messages build the manager themselves.
    std::unique_ptr<CTranslationsManager> make(eLang load = eLangAll, bool markFallback = true) {
        auto manager =
            std::make_unique<CTranslationsManager>(markFallback, tables.path().c_str(), false, &log, load);
        skipLog();
        return manager;
    }
    // What the log gained since the last look, with line ends as written.
    std::string newLog() {
        std::string text = readFile(logPath);
        std::string gained = text.substr(logSeen);
        // Counts bytes as they stand in the file, carriage returns included, so it is taken from
        // the full text and not from the stripped copy. Otherwise the next look would start too
        // early.
        logSeen = text.size();
        for (auto at = gained.find("\r\n"); at != std::string::npos; at = gained.find("\r\n", at))
            gained.erase(at, 1);
        return gained;
    }
    void skipLog() { logSeen = readFile(logPath).size(); }

    // The order of these members matters, as they are built from top to bottom: the clock before
    // the object that installs it, the folder before logPath, and logPath before the log that
    // opens it.
    testing_support::IsolatedEnvironment env;
    testing_support::TempFolder folder;
    testing_support::TempFolder tables;
    platform::ManualClock clock{kTuesdayMorning};
    platform::ScopedClock useClock{clock};
    std::string logPath = folder.file("log.txt");
    CUtilities log{"test", logPath.c_str(), nullptr};
    std::size_t logSeen = 0;
};

// Asks for all languages while two tables exist. The failure for French must carry the path and
// the system's reason, and the two loaded languages must not appear in the log at all.
TEST_F(TranslationsTest, LoadsTheTablesOfTheFolderAndListsThem) {
    skipLog();
    CTranslationsManager manager(false, tables.path().c_str(), false, &log, eLangAll);
    EXPECT_TRUE(manager.IsValid());
    const std::string logged = newLog();
    EXPECT_THAT(logged,
                HasSubstr(kStamp + "CTranslationsManager ctor: failed to load <fra> DLL <" + tables.path() +
                          "/KTRESfra.str>\n\t" + tables.path() + "/KTRESfra.str: No such file or directory"));
    EXPECT_THAT(logged, Not(HasSubstr("<eng>")));
    EXPECT_THAT(logged, Not(HasSubstr("<nld>")));

    std::string list;
    manager.ListResources(list);
    EXPECT_THAT(list, testing::StartsWith(
                          "CTranslationsManager::ListResources: loaded ResourceDLLs:\n\teng loaded "));
    // The state fills a column of 20: loaded has 6 characters and 14 spaces, unavailable has 11
    // and 9.
    EXPECT_THAT(list, HasSubstr("\n\teng loaded" + spaces(14) + "<" + tables.file("KTRESeng.str") + ">"));
    EXPECT_THAT(list, HasSubstr("\n\tnld loaded" + spaces(14) + "<" + tables.file("KTRESnld.str") + ">"));
    EXPECT_THAT(list,
                HasSubstr("\n\tfra unavailable" + spaces(9) + "<" + tables.file("KTRESfra.str") + "> "));
    EXPECT_THAT(list, testing::EndsWith("/KTRESswe.str> \n"));
}

// The empty log shows that no other table was attempted, since an attempt on French would have
// failed and been logged. Its path in the list is empty for the same reason.
TEST_F(TranslationsTest, TriesOnlyEnglishAndTheLanguageAsked) {
    auto manager = make(eLangDutch);
    EXPECT_EQ(newLog(), "");
    std::string list;
    manager->ListResources(list);
    EXPECT_THAT(list, HasSubstr("\n\tnld loaded "));
    EXPECT_THAT(list, HasSubstr("\n\tfra unavailable" + spaces(9) + "<> "));
}

TEST_F(TranslationsTest, DebugTablesCarryTheSuffix) {
    writeFile(tables.file("KTRESengD.str"), kEnglish);
    skipLog();
    CTranslationsManager manager(false, tables.path().c_str(), true, &log, eLangEnglish);
    EXPECT_TRUE(manager.IsValid());
    EXPECT_EQ(newLog(), "");
}

// The log is compared whole, so a single further entry from a load attempt would fail the test.
// English is listed as unavailable although its table is in the folder.
TEST_F(TranslationsTest, TrailingSeparatorMakesItInvalidWithoutTryingAnyTable) {
    const std::string withSeparator = tables.path() + "/";
    skipLog();
    CTranslationsManager manager(false, withSeparator.c_str(), false, &log, eLangAll);
    EXPECT_FALSE(manager.IsValid());
    EXPECT_EQ(newLog(), kStamp +
                            "CTranslationsManager ctor: ResDLLFolder must not have trailing backslash: <" +
                            withSeparator + ">");
    std::string list;
    manager.ListResources(list);
    EXPECT_THAT(list, HasSubstr("\n\teng unavailable" + spaces(9) + "<> "));
}

// English is the design language that the other languages fall back to, so the manager is invalid
// without it even though the Dutch table is there.
TEST_F(TranslationsTest, WithoutEnglishItIsInvalidAndLooksUpNothing) {
    std::remove(tables.file("KTRESeng.str").c_str());
    skipLog();
    CTranslationsManager manager(true, tables.path().c_str(), false, &log, eLangAll);
    EXPECT_FALSE(manager.IsValid());
    const std::string logged = newLog();
    EXPECT_THAT(logged, HasSubstr(kStamp + "CTranslationsManager ctor: failed to load <eng> DLL <" +
                                  tables.file("KTRESeng.str") + ">"));
    EXPECT_THAT(
        logged,
        testing::EndsWith(kStamp +
                          "CTranslationsManager ctor: missing DLL for design language (English (British))"));

    // The two failures differ in what they do to the output: an English look-up leaves the
    // caller's text alone, while one in another language overwrites it with a placeholder.
    std::string text = "untouched";
    EXPECT_FALSE(manager.GetTranslation(100, text, eLangEnglish, true, false));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(manager.GetTranslation(102, text, eLangDutch, true, false));
    EXPECT_EQ(text, "*** NO TEXT ***");
}

// One bad line makes the whole table unusable, including the good entries before and after it.
// Lines are counted from 1 in the message.
TEST_F(TranslationsTest, MalformedEnglishTableIsRefusedAndTheLineNamed) {
    writeFile(tables.file("KTRESeng.str"), "100\tHello\n101 no tab\n102\tLost if not refused\n");
    skipLog();
    CTranslationsManager manager(false, tables.path().c_str(), false, &log, eLangEnglish);
    EXPECT_FALSE(manager.IsValid());
    EXPECT_THAT(newLog(), HasSubstr("/KTRESeng.str>\n\t" + tables.file("KTRESeng.str") +
                                    ": line 2: no tab between the id and the text"));
}

// The fixture's tables are not used here. The test depends on an English table in the program
// folder that holds the date format, and a null folder must behave like an empty one.
TEST_F(TranslationsTest, EmptyFolderMeansTheProgramFolderAndItsShippedEnglishTable) {
    CTranslationsManager manager(false, "", false, &log, eLangEnglish);
    ASSERT_TRUE(manager.IsValid());
    std::string format;
    EXPECT_TRUE(manager.GetDateTimeFormat(format));
    EXPECT_EQ(format, "%d/%m/%Y %H:%M:%S");
    CTranslationsManager fromNull(false, nullptr, false, &log, eLangEnglish);
    EXPECT_TRUE(fromNull.IsValid());
}

TEST_F(TranslationsTest, FoundTextsComeFromTheLanguageAsked) {
    auto manager = make();
    std::string text;
    EXPECT_TRUE(manager->GetTranslation(100, text, eLangDutch, false, false));
    EXPECT_EQ(text, "Hallo");
    EXPECT_TRUE(manager->GetTranslation(101, text, eLangEnglish, false, false));
    EXPECT_EQ(text, "Line\ntwo & more");
    EXPECT_EQ(newLog(), "");
}

// The return value tells whether the language asked had the text, so it is false even though a
// usable English text comes back. With checking enabled the miss gives two entries, one from the
// look-up and one from the report, and the id appears in decimal and hexadecimal: 102 is 0x66.
TEST_F(TranslationsTest, MissingDutchFallsBackToMarkedEnglishAndIsReported) {
    auto manager = make();
    manager->CheckForMissing(true, "test");
    EXPECT_EQ(newLog(), kStamp + "test: check for missing translations enabled");

    std::string text;
    EXPECT_FALSE(manager->GetTranslation(102, text, eLangDutch, false, false));
    EXPECT_EQ(text, kNotSign + "Only English");
    EXPECT_EQ(newLog(), kStamp + "CTranslationsManager::GetTranslation: not found: 102 0x66" + kStamp +
                            "ReportMissing : missing Dutch" + spaces(6) +
                            "102 0x0066 design: <Only English>");

    // A quiet look-up neither logs nor reports.
    EXPECT_FALSE(manager->GetTranslation(101, text, eLangDutch, true, false));
    EXPECT_EQ(text, kNotSign + "Line\ntwo & more");
    EXPECT_EQ(newLog(), "");

    manager->CheckForMissing(false, "test");
    EXPECT_EQ(newLog(), kStamp + "test: check for missing translations disabled");
}

// The report has to stay on one line, so the line break becomes a number sign. The ampersand is
// dropped but the spaces on both sides of it stay, which leaves two in a row.
TEST_F(TranslationsTest, MissingReportFlattensLinesAndDropsAmpersands) {
    auto manager = make();
    manager->CheckForMissing(true, "test");
    skipLog();
    std::string text;
    EXPECT_FALSE(manager->GetTranslation(101, text, eLangDutch, false, false));
    EXPECT_THAT(newLog(), HasSubstr("ReportMissing : missing Dutch" + spaces(6) +
                                    "101 0x0065 design: <Line#two  more>"));
}

TEST_F(TranslationsTest, FallbackWithoutMarkIsThePlainEnglishText) {
    auto manager = make(eLangAll, false);
    std::string text;
    EXPECT_FALSE(manager->GetTranslation(102, text, eLangDutch, true, false));
    EXPECT_EQ(text, "Only English");
}

// Id 999 is within the range of ids but has no text, so a look-up that is not quiet logs it.
TEST_F(TranslationsTest, TextMissingEverywhereAndIdsAboveTheHighest) {
    auto manager = make();
    std::string text = "untouched";
    EXPECT_FALSE(manager->GetTranslation(999, text, eLangEnglish, false, false));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(newLog(), kStamp + "CTranslationsManager::GetTranslation: not found: 999 0x3e7");

    EXPECT_FALSE(manager->GetTranslation(999, text, eLangDutch, true, false));
    EXPECT_EQ(text, "*** NO TEXT ***");

    text = "untouched";
    // 65636 cut to 16 bits would be 100 and would wrongly find Hello or Hallo. Such an id must
    // count as missing, and it is not logged even when the look-up is not quiet.
    EXPECT_FALSE(manager->GetTranslation(65536 + 100, text, eLangEnglish, false, false));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(manager->GetTranslation(65536 + 100, text, eLangDutch, false, false));
    EXPECT_EQ(text, "*** NO TEXT ***");
    EXPECT_EQ(newLog(), "");

    // A language that was not loaded logs nothing and falls back.
    EXPECT_FALSE(manager->GetTranslation(100, text, eLangFrench, false, false));
    EXPECT_EQ(text, kNotSign + "Hello");
    EXPECT_EQ(newLog(), "");
}

// The current language is resolved at each look-up and not when the manager is built: after the
// switch the same call returns Hallo, and the fallback mark applies as it does when Dutch is named
// directly.
TEST_F(TranslationsTest, LanguageTenIsTheCurrentLanguage) {
    auto manager = make();
    std::string asCurrent;
    std::string asEnglish;
    EXPECT_EQ(manager->GetCurrentLanguage(), eLangEnglish);
    EXPECT_TRUE(manager->GetTranslation(100, asCurrent, eLangCurrent, false, false));
    EXPECT_TRUE(manager->GetTranslation(100, asEnglish, eLangEnglish, false, false));
    EXPECT_EQ(asCurrent, asEnglish);

    ASSERT_TRUE(manager->SetCurrentLanguage("test", eLangDutch));
    EXPECT_TRUE(manager->GetTranslation(100, asCurrent, eLangCurrent, false, false));
    EXPECT_EQ(asCurrent, "Hallo");
    EXPECT_FALSE(manager->GetTranslation(102, asCurrent, eLangCurrent, true, false));
    EXPECT_EQ(asCurrent, kNotSign + "Only English");
}

// The text has 600 characters in 1200 bytes. The limit counts characters, so 511 of them arrive in
// 1022 bytes and no two-byte character is split.
TEST_F(TranslationsTest, LongTextsArriveCutTo511CharactersNeverInsideOne) {
    std::string longText;
    for (int i = 0; i < 600; ++i)
        longText += "\xC3\xA9"; // é, two bytes
    writeFile(tables.file("KTRESeng.str"), "7\t" + longText + "\n");
    auto manager = make();
    std::string text;
    EXPECT_TRUE(manager->GetTranslation(7, text, eLangEnglish, true, false));
    EXPECT_EQ(platform::utf8Length(text), 511u);
    EXPECT_EQ(text, longText.substr(0, 2 * 511));
    EXPECT_EQ(manager->FindTranslation(text.c_str(), eLangEnglish), 7u);
    // The search compares with the texts as they are after the cut, so the full text matches
    // nothing and the result is the value for not found.
    EXPECT_EQ(manager->FindTranslation(longText.c_str(), eLangEnglish), 0xFFFFFFFFu);
}

// Codes must be in lower case. A language that is unknown or has no table is refused and logged,
// and the current language stays what it was, as the checks between the calls confirm. The value
// for all languages is no language to switch to and is printed as three asterisks.
TEST_F(TranslationsTest, SetCurrentLanguageByCodeOrNumber) {
    auto manager = make();
    EXPECT_FALSE(manager->SetCurrentLanguage("Prog", "ENG"));
    EXPECT_EQ(newLog(), kStamp + "Prog:CTranslationsManager::SetCurrentLanguage: unknown language: <ENG>");

    EXPECT_TRUE(manager->SetCurrentLanguage("Prog", "nld"));
    EXPECT_EQ(manager->GetCurrentLanguage(), eLangDutch);
    EXPECT_EQ(newLog(), kStamp + "Prog:CTranslationsManager::SetCurrentLanguage: set language to Dutch");

    EXPECT_FALSE(manager->SetCurrentLanguage("Prog", eLangFrench));
    EXPECT_EQ(
        newLog(),
        kStamp +
            "Prog:CTranslationsManager::SetCurrentLanguage: request for unimplemented translation <fra>");
    EXPECT_FALSE(manager->SetCurrentLanguage("Prog", eLangAll));
    EXPECT_EQ(
        newLog(),
        kStamp +
            "Prog:CTranslationsManager::SetCurrentLanguage: request for unimplemented translation <***>");
    EXPECT_EQ(manager->GetCurrentLanguage(), eLangDutch);

    // This setter takes the code alone and follows the same rules: no change for a language
    // without a table or for a code in upper case.
    EXPECT_TRUE(manager->SetResourceHandle("eng"));
    EXPECT_EQ(manager->GetCurrentLanguage(), eLangEnglish);
    EXPECT_FALSE(manager->SetResourceHandle("fra"));
    EXPECT_FALSE(manager->SetResourceHandle("NLD"));
    EXPECT_EQ(manager->GetCurrentLanguage(), eLangEnglish);
}

// The result tells whether the string was changed, not whether the code is known. So eng and xyz
// both give false, ENG is put in lower case, and esp and sve become spa and swe in whatever case
// they come.
TEST(TranslationsCodes, Convert2ISO639_3) {
    struct Case {
        const char* input;
        const char* output;
        bool converted;
    };
    const Case cases[] = {
        {"eng", "eng", false}, {"ENG", "eng", true}, {"eNg", "eng", true},  {"ESP", "spa", true},
        {"esp", "spa", true},  {"eSp", "spa", true}, {"SPA", "spa", true},  {"spa", "spa", false},
        {"SVE", "swe", true},  {"Swe", "swe", true}, {"xyz", "xyz", false}, {"", "", false},
    };
    for (const Case& c : cases) {
        std::string code = c.input;
        EXPECT_EQ(CTranslationsManager::Convert2ISO639_3(code), c.converted) << c.input;
        EXPECT_EQ(code, c.output) << c.input;
    }
}

// FindLanguage wants the exact lower-case code and accepts null. For the numeric ids, 1033 gives
// English while 2057 and 3081, also English, give no language, so a match on the primary language
// alone would break this table.
TEST(TranslationsCodes, FindLanguageAndWindowsLanguageIds) {
    EXPECT_EQ(CTranslationsManager::FindLanguage("deu"), eLangGerman);
    EXPECT_EQ(CTranslationsManager::FindLanguage("DEU"), eLangNone);
    EXPECT_EQ(CTranslationsManager::FindLanguage(nullptr), eLangNone);

    const std::pair<DWORD, eLang> cases[] = {
        {1033, eLangEnglish}, {2057, eLangNone},     {3081, eLangNone},    {1043, eLangDutch},
        {5132, eLangFrench},  {5127, eLangGerman},   {2064, eLangItalian}, {2068, eLangNorwegian},
        {3082, eLangSpanish}, {20490, eLangSpanish}, {2077, eLangSwedish}, {0, eLangNone},
    };
    for (const auto& [id, language] : cases)
        EXPECT_EQ(CTranslationsManager::langISO639_3(id), language) << id;
}

// Ids 150 and 151 have English text and no Dutch, yet the range up to 156 gives 0. The full range
// gives 3 and leaves them out again; 103 is not counted because there is no English text to
// translate. The largest possible upper bound also checks that the loop ends.
TEST_F(TranslationsTest, ReportMissingTranslationsSkipsUntranslatedIds) {
    auto manager = make();
    EXPECT_EQ(manager->ReportMissingTranslations(150, 156, eLangDutch), 0u);
    EXPECT_EQ(newLog(), "");

    EXPECT_EQ(manager->ReportMissingTranslations(0, 0xFFFFFFFF, eLangDutch), 3u);
    EXPECT_EQ(newLog(), "101,0x0065,\"Line#two  more\"\n"
                        "102,0x0066,\"Only English\"\n"
                        "34212,0x85a4,\"%d/%m/%Y %H:%M:%S\"\n");
}

// The dump walks all 65536 ids, so the two Dutch texts leave 65534 not found. Id 100 is shown as
// 0x0064, and the length counts characters: Alleen Nederlands has 17.
TEST_F(TranslationsTest, DumpsStringsAndModules) {
    auto manager = make(eLangDutch);
    manager->DumpAllStrings(&log);
    const std::string strings = newLog();
    EXPECT_THAT(strings,
                HasSubstr(kStamp +
                          "CTranslationsManager::DumpStrings: begin <Dutch> stringtable"
                          "\n\t0x0064 len: 005 Hallo\n\t0x0067 len: 017 Alleen Nederlands" +
                          kStamp +
                          "CTranslationsManager::DumpStrings: completed <Dutch> stringtable: found: 2, "
                          "not found: 65534"));
    EXPECT_THAT(strings,
                HasSubstr(kStamp + "CTranslationsManager::DumpStrings: begin <French> stringtable: no "
                                   "instance data"));
    EXPECT_THAT(strings, testing::EndsWith(kStamp + "CTranslationsManager::DumpAllStrings: completed"));

    manager->DumpAllModuleDetails(&log);
    const std::string modules = newLog();
    const std::string dutch = tables.file("KTRESnld.str");
    EXPECT_THAT(modules, HasSubstr("\n\tDutch" + spaces(8) + dutch +
                                   " DumpModuleDetails: loaded resource library: <" + dutch + ">"));
    // French was not asked for, so it has no instance data, but its file path is still printed
    // here, unlike in the resource list, where it stays empty.
    EXPECT_THAT(modules, HasSubstr("\n\tFrench" + spaces(7) + tables.file("KTRESfra.str") +
                                   " DumpModuleDetails: null instance data"));

    // Without a log the dumps must return quietly, and the manager's own log must not be used in
    // its place.
    manager->DumpAllStrings(nullptr);
    manager->DumpAllModuleDetails(nullptr);
    EXPECT_EQ(newLog(), "");
}

// These functions are static and need no manager; the log they are given is the only place their
// output goes.
TEST_F(TranslationsTest, ReportsSymbolsAndTestsTheCodeConversion) {
    skipLog();
    CTranslationsManager::ReportSymbols("Prog", &log);
    EXPECT_EQ(newLog(), kStamp + "ReportSymbols: Prog:\n\tIDS_AUTO_MAXIDSVALUE:      37009 0x9091"
                                 "\n\tIDR_MAINFRAME_ZORELO:      37019 0x909b");

    CTranslationsManager::TestConvert2ISO639_3(&log);
    // The passes come in a fixed order: codes as they are, then in lower case, then the
    // three-letter standard codes in upper case. The text of the last pass and the closing entry
    // are checked at the end of the log.
    const std::string test = newLog();
    EXPECT_THAT(test, testing::StartsWith(kStamp + "TestConvert2ISO639_3: testing..." + kStamp +
                                          "raw MS code\n\tENG eng converted\n\tNLD nld converted"));
    EXPECT_THAT(test, HasSubstr(kStamp + "lower case MS code\n\teng eng unchanged\n\tnld nld unchanged"));
    EXPECT_THAT(test, HasSubstr("\n\tesp spa converted\n\tsve swe converted"));
    EXPECT_THAT(test, HasSubstr(kStamp + "upper case ISO639-3 code\n\tENG eng converted"));
    EXPECT_THAT(test, HasSubstr("\n\tSPA spa converted"));
    EXPECT_THAT(test, testing::EndsWith("\n\tswe swe unchanged" + kStamp +
                                        "\nTestConvert2ISO639_3: testing completed"));
}

// Sets up its own environment and clock because it does not use the fixture. Symbols are numbered
// without gaps from the start value, so 40000 to 40049 means 50 of them. Names are padded to 36
// characters: IDC_GROUP0 has 10 and gets 26 spaces, IDC_STATIC_RECT has 15 and gets 21. Adding a
// symbol changes the last number expected here.
TEST(TranslationsHeader, GeneratesOneNumberedDefinePerExtraSymbol) {
    testing_support::IsolatedEnvironment env;
    platform::ManualClock clock{kTuesdayMorning};
    platform::ScopedClock useClock{clock};
    std::ostringstream out;
    ASSERT_TRUE(CTranslationsManager::GenerateHeader("Prog", out, "extraSymbols.h", 40000));
    const std::string header = out.str();
    EXPECT_THAT(header,
                testing::StartsWith("// 2026/12/15 07:00:00 begin generated output, starting: 40000 0x9c40 "
                                    "<extraSymbols.h>\n\n#if !defined ( _extra_symbols_h_ )\n"
                                    "\t//\t#include <rc2\\extraSymbols_HARDCODED.h\n\n"
                                    "\t#define _extra_symbols_h_\n\n"
                                    "\t#define IDC_GROUP0" +
                                    spaces(26) + "40000  /* 0x9c40 */\n\t#define IDC_STATIC_RECT" +
                                    spaces(21) + "40001  /* 0x9c41 */\n"));
    EXPECT_THAT(header, testing::EndsWith("\t#define IDS_METRIC" + spaces(26) +
                                          "40049  /* 0x9c71 */\n"
                                          "\n\n\t// }\n\n#endif\n\n\n"
                                          "// 2026/12/15 07:00:00 end generated output <extraSymbols.h>\n"));
}

} // namespace
