/*
 * Checks how CConfigSyncReg loads, repairs and stores the program's settings in the registry. The
 * fixture puts a manual clock in place and notes each sleep, so the number of entries in sleeps
 * tells how many rounds of Load failed and tried an import. Tests that pass emptyFolder leave the
 * import nothing to bring in, while the others let it find the program's own settings file. The
 * tests count on the settings key being absent until they write to it.
 */
#include "Zorelo/shell/ConfigSyncReg.h"
#include "platform/clock/Clock.h"
#include "tests/Zorelo/shell/ShellFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* kKey = kSyncSettingsKey;

class ConfigSyncRegTest : public shell_testing::ShellFixture {
protected:
    ConfigSyncRegTest() {
        // Load's waits are noted here by their length, and the tests compare them exactly.
        m_clock.onSleep([this](std::chrono::milliseconds slept) { sleeps.push_back(slept); });
    }

    // The required values as a finished installation holds them.
    static void writeInstalledValues() {
        // Empty means that no installer language is waiting, so Load takes the language from Lang.
        setString(kKey, "WiseLang", "");
        setDword(kKey, "Timeout", 3);
        setDword(kKey, "InternetTimeout", 25);
        setString(kKey, "sin_addr", "10.1.2.3");
        setDword(kKey, "sin_port", 4711);
        setString(kKey, "Lang", "eng");
    }

    // Declared before m_clock, whose callback appends to it, so it is destroyed after the clock.
    std::vector<std::chrono::milliseconds> sleeps;
    testing_support::TempFolder emptyFolder;

private:
    platform::ManualClock m_clock{1'700'000'000};
    // Must come after m_clock, which it refers to; being destroyed first, it stops the use of the
    // clock while that still exists.
    platform::ScopedClock m_useClock{m_clock};
};

TEST_F(ConfigSyncRegTest, AMissingKeyIsImportedFromTheProgramsSettingsFileAndLoadedInTheNextRound) {
    CConfigSyncReg config(program.GetUtilities());
    ASSERT_TRUE(config.Load());
    // A single wait: the first round fails for want of the key, the import fills it, and the
    // second round loads.
    EXPECT_EQ(sleeps, std::vector{5000ms});

    const SyncConfiguration values = config.GetSyncConfiguration();
    EXPECT_EQ(values.Timeout, 1u);
    EXPECT_EQ(values.InternetTimeout, 20u);
    EXPECT_EQ(values.sin_addr, "127.0.0.1");
    EXPECT_EQ(config.GetLanguage(), "eng");
    EXPECT_EQ(stringOf(kKey, "WiseLang"), "");
    // Values an installer leaves out are written with their defaults.
    EXPECT_EQ(values.BlockTimeout, 40u);
    EXPECT_EQ(dwordOf(kKey, "BlockTimeout"), 40u);
    EXPECT_EQ(dwordOf(kKey, "UFBSize"), 0u);
    EXPECT_EQ(dwordOf(kKey, "VerboseLog"), 0u);
    EXPECT_EQ(dwordOf(kKey, "CtrlFlags"), 1u);
    EXPECT_EQ(dwordOf(kKey, "ThreadExitTime"), 8u);
    EXPECT_FALSE(stringOf(kKey, "strTraceLevel")) << "never written";
}

TEST_F(ConfigSyncRegTest, StoredValuesAreLoadedWithoutAnImportAndDefaultsDoNotReplaceThem) {
    writeInstalledValues();
    // These three differ from the defaults 40, 0 and 8 that the test above finds, so a default
    // written over a stored value would show.
    setDword(kKey, "BlockTimeout", 7);
    setDword(kKey, "VerboseLog", 1);
    setDword(kKey, "ThreadExitTime", 3);
    // With nothing to import, a successful Load can only come from the stored values.
    CConfigSyncReg config(program.GetUtilities(), emptyFolder.path());
    ASSERT_TRUE(config.Load());
    EXPECT_TRUE(sleeps.empty());

    const SyncConfiguration values = config.GetSyncConfiguration();
    EXPECT_EQ(values.Timeout, 3u);
    EXPECT_EQ(values.InternetTimeout, 25u);
    EXPECT_EQ(values.sin_addr, "10.1.2.3");
    EXPECT_EQ(values.sin_port, 4711u);
    EXPECT_EQ(values.BlockTimeout, 7u);
    EXPECT_EQ(values.ThreadExitTime, 3u);
    // Not among the values stored above, so this is the default.
    EXPECT_EQ(values.CtrlFlags, 1u);
    EXPECT_EQ(config.GetVerboseLog(), 1u);
    EXPECT_THAT(takeLog(), HasSubstr("CConfigSyncReg::Load: found      lang: <eng>"));
}

TEST_F(ConfigSyncRegTest, WithoutASettingsFileThreeRoundsEachWaitFiveSecondsThenLoadFails) {
    setDword(kKey, "Timeout", 3); // the rest is missing
    CConfigSyncReg config(program.GetUtilities(), emptyFolder.path());
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(sleeps, (std::vector{5000ms, 5000ms, 5000ms}));
    EXPECT_THAT(takeLog(), HasSubstr("failed to read MS LangID from registry"));
}

// The box at the end names only the log; the terminal hears at once which
// file could not be imported and why, at each round.
TEST_F(ConfigSyncRegTest, ASettingsFileThatCannotBeReadIsNamedWithItsCauseOnTheErrorOutput) {
    const std::string settingsFile = emptyFolder.file("Settings.reg");
    std::filesystem::create_directory(settingsFile); // read by nobody, root included
    CConfigSyncReg config(program.GetUtilities(), emptyFolder.path());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(config.Load());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sleeps, (std::vector{5000ms, 5000ms, 5000ms}));
    const std::string entry = "RunRegistryImport: " + settingsFile +
                              " not imported, error 5 (line 0) cannot read " + settingsFile +
                              ": The path is a folder, not a regular file.";
    // Compared as a whole: one line for each of the three rounds and nothing else on the error
    // output.
    EXPECT_EQ(told, entry + "\n" + entry + "\n" + entry + "\n");
    EXPECT_THAT(takeLog(), HasSubstr(entry));
}

struct InstallerLanguageCase {
    const char* wiseLang;
    const char* language; // after Load
    std::size_t imports;  // failed rounds, each followed by an import
    const char* logged;
};

class InstallerLanguageTest : public ConfigSyncRegTest,
                              public testing::WithParamInterface<InstallerLanguageCase> {};

// In the failing cases the import empties WiseLang, so the second round finds no installer
// language and ends with "eng". That needs the program's settings file, hence no emptyFolder here.
TEST_P(InstallerLanguageTest, ANumberIsTheFirstRunsLanguageAndAnythingElseFailsTheRound) {
    writeInstalledValues();
    setString(kKey, "WiseLang", GetParam().wiseLang);
    CConfigSyncReg config(program.GetUtilities());
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(sleeps.size(), GetParam().imports);
    EXPECT_EQ(config.GetLanguage(), GetParam().language);
    // The choice must reach the registry as well as the object, or the next start would lose it
    // once WiseLang is empty.
    EXPECT_EQ(stringOf(kKey, "Lang"), GetParam().language);
    EXPECT_EQ(stringOf(kKey, "WiseLang"), "") << "emptied after use, or by the import";
    EXPECT_THAT(takeLog(), HasSubstr(GetParam().logged));
}

// 1031 is the Windows language identifier for German. "1031x" shows that the whole text must be a
// number, not just its beginning, and "0" that zero is refused although it is one.
INSTANTIATE_TEST_SUITE_P(
    WiseLang, InstallerLanguageTest,
    testing::Values(InstallerLanguageCase{"", "eng", 0, "found      lang: <eng>"},
                    InstallerLanguageCase{"1031", "deu", 0, "dwMSLangID converts to German"},
                    InstallerLanguageCase{"0", "eng", 1, "failed to zero MS LangID in registry"},
                    InstallerLanguageCase{"abc", "eng", 1, "failed to zero MS LangID in registry"},
                    InstallerLanguageCase{"1031x", "eng", 1, "failed to zero MS LangID in registry"}));

TEST_F(ConfigSyncRegTest, TheInstallersLanguageIsUsedOnceAndTheNextStartLeavesItAlone) {
    writeInstalledValues();
    setString(kKey, "WiseLang", "1031");
    // This first start turns 1031 into "deu" and empties WiseLang; the object is then dropped, so
    // only the registry carries over to the next one.
    ASSERT_TRUE(CConfigSyncReg(program.GetUtilities()).Load());
    // A language chosen after the first start; a second use of 1031 would turn it back into "deu".
    setString(kKey, "Lang", "ita");
    CConfigSyncReg next(program.GetUtilities());
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.GetLanguage(), "ita");
    // 0x407 is 1031 in hexadecimal.
    EXPECT_THAT(takeLog(), HasSubstr("0x407 - first run after installation"));
}

struct LanguageCase {
    const char* stored;
    const char* loaded;
    bool writtenBack;
};

class LanguageSpellingTest : public ConfigSyncRegTest, public testing::WithParamInterface<LanguageCase> {};

// Stored without a terminator, the value shows whether Load wrote it again.
TEST_P(LanguageSpellingTest, OtherSpellingsOfKnownLanguagesAreStoredAsTheirCode) {
    writeInstalledValues();
    setBareString(kKey, "Lang", GetParam().stored);
    CConfigSyncReg config(program.GetUtilities(), emptyFolder.path());
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.GetLanguage(), GetParam().loaded);
    EXPECT_EQ(stringOf(kKey, "Lang"), GetParam().loaded);
    // Each code has three characters. The bare value written by the test takes 3 bytes, while one
    // written by Load has its terminator too and takes 4.
    EXPECT_EQ(storedSize(kKey, "Lang"), GetParam().writtenBack ? 4u : 3u);
}

// "DEU" differs only in case, while "esp" is another code for "spa" and is replaced even in lower
// case. "xyz" is unknown and stays as stored, without an error.
INSTANTIATE_TEST_SUITE_P(Lang, LanguageSpellingTest,
                         testing::Values(LanguageCase{"DEU", "deu", true}, LanguageCase{"ESP", "spa", true},
                                         LanguageCase{"esp", "spa", true}, LanguageCase{"deu", "deu", false},
                                         LanguageCase{"xyz", "xyz", false}));

TEST_F(ConfigSyncRegTest, AMissingLanguageIsEnglishAndNotWritten) {
    writeInstalledValues();
    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS), 0);
    // Only Lang is removed, so the other required values still let the first round succeed, and
    // the empty folder rules out an import that could bring it back.
    ASSERT_EQ(key.DeleteValue("Lang"), 0);
    CConfigSyncReg config(program.GetUtilities(), emptyFolder.path());
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.GetLanguage(), "eng");
    EXPECT_FALSE(stringOf(kKey, "Lang"));
    EXPECT_THAT(takeLog(), HasSubstr("CConfigSyncReg::Load: not found  lang: <eng>"));
}

TEST_F(ConfigSyncRegTest, SingleValuesAreReadAfreshAndAnswerTheirDefaultsWhenMissing) {
    // Load is not called here: these getters go to the registry themselves, so the same object
    // sees the values stored further down.
    const CConfigSyncReg config(program.GetUtilities());
    EXPECT_EQ(config.GetTraceLevel(), TRACE_DEBUG4) << "no key";
    // The second argument is the answer when the value cannot be read, here because the key itself
    // is missing.
    EXPECT_EQ(config.GetDWordValue("BR", 57600), 57600u);
    EXPECT_EQ(config.GetStringValue("UL", "none"), "none");
    setString(kKey, "strTraceLevel", "TRACE_WARNING");
    setDword(kKey, "BR", 115200);
    EXPECT_EQ(config.GetTraceLevel(), TRACE_WARNING);
    EXPECT_EQ(config.GetDWordValue("BR", 57600), 115200u);
}

TEST_F(ConfigSyncRegTest, ALanguageChangeIsWrittenAtOnceAndAFailedWriteIsLogged) {
    CConfigSyncReg config(program.GetUtilities());
    EXPECT_FALSE(config.SetLanguage(eLangFrench)) << "no key to write to";
    EXPECT_THAT(takeLog(), HasSubstr("SetValueRealTime: failed to set value for Lang"));
    // The object takes the new language even though storing it failed, so the return value alone
    // tells that it will not last.
    EXPECT_EQ(config.GetLanguage(), "fra");

    // Creates the key, so the same call can now succeed.
    writeInstalledValues();
    EXPECT_TRUE(config.SetLanguage(eLangSwedish));
    EXPECT_EQ(stringOf(kKey, "Lang"), "swe");
    EXPECT_TRUE(config.Save());
    // The failure from the first part was already taken out of the log by the takeLog above.
    EXPECT_THAT(takeLog(), Not(HasSubstr("failed")));
}

TEST_F(ConfigSyncRegTest, TheLogFileNameIsTheMainLogs) {
    EXPECT_EQ(CConfigSyncReg(program.GetUtilities()).GetLogFileName(), program.logPath());
}

TEST_F(ConfigSyncRegTest, ADocumentCountsAsRegisteredWhenListedWithASurnameUnderEitherRoot) {
    const std::string registration = std::string(kKey) + "\\Registration";
    // Zeroed apart from the first byte of the surname, so that byte alone decides between the two
    // documents.
    RegistrationDocument named{};
    named[document_fields::Surname.offset] = 'S';
    RegistrationDocument blank{};
    blank[document_fields::Surname.offset] = ' ';
    // An ASSERT that fails in here leaves only the lambda, not the test, and it compiles only
    // because the lambda returns nothing.
    const auto store = [&](HKEY root, RegistrationDocument& document) {
        CRegKey key;
        ASSERT_EQ(key.Create(root, registration.c_str(), nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr), 0);
        ASSERT_EQ(key.SetValue(document.data(), static_cast<DWORD>(document.size()), "M00712330"), 0);
    };
    CConfigSyncReg config(program.GetUtilities());
    EXPECT_FALSE(config.LookupRegistrationDocument("M00712330")) << "nothing stored";

    // Listed under the right name, but a surname that starts with a space and holds no letters
    // counts as missing.
    store(HKEY_LOCAL_MACHINE, blank);
    EXPECT_FALSE(config.LookupRegistrationDocument("M00712330"));
    // The blank document stays under the other root and must not hide this one.
    store(HKEY_CURRENT_USER, named);
    EXPECT_TRUE(config.LookupRegistrationDocument("m00712330")) << "names compare ignoring case";
    // Stored under both roots, yet the name is listed once.
    EXPECT_EQ(config.GetRegistrationNames(), std::vector<std::string>{"M00712330"});
    // A surname is not enough: the document is complete, but nothing is stored under this name.
    EXPECT_FALSE(config.IsDocumentRegistered(named, "M00712331"));
}

} // namespace
