/*
 * Runs CUtilsRegistry against a registry key prepared by the fixture, from creating a missing key
 * with defaults to reading, validating and reporting its values. Tests write raw values with the
 * fixture's helpers, load them through TestUtilsKey, then look at the members, the status text and
 * what the registry holds afterwards. Loading may write as well as read: a password in plain text
 * is replaced by a protected one. The tests therefore check the stored bytes as well as the
 * getters.
 */
#include "Varlok/CUtilities.h"
#include "Varlok/CUtilsRegistry.h"

#include "platform/fs/Folders.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

namespace registry = platform::registry;
using registry_testing::ScopedKey;

namespace {

constexpr const char* kKeyPath = "Software\\Corvantis\\KtUtilsTest";
// The SMTP password as an operator set it; its first word is held by no folder
// or random folder name that the report names.
constexpr std::string_view kPasswordWord = "pl41n#Quill";
const std::string kPassword = std::string(kPasswordWord) + " pw";

class TestUtilsKey : public CUtilsRegistry {
public:
    // The last two base arguments, 40 and 30, match the widths of the label and value columns that
    // the report test checks. The log default has to be set before the key is opened, because a
    // missing key is filled with defaults at that point.
    TestUtilsKey(bool allowCreation, const std::string& mainLogDefault)
        : CUtilsRegistry(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Software\\Corvantis", "KtUtilsTest", 40,
                         30),
          m_allowCreation(allowCreation) {
        SetMainLogDefault(mainLogDefault);
    }

    // Stands in for the operator's answer and keeps the question, so that a test can check its
    // wording.
    bool ConfirmCreateKey(const char* warning) override {
        m_warning = warning;
        return m_allowCreation;
    }

    // Open, read, close, as a program would.
    bool Load(CUtilities* log = nullptr) {
        // Nothing is closed here, since a failed open hands out no key. After a successful open
        // the key is closed whether or not the read succeeds.
        if (OpenKTKeyRead() == nullptr)
            return false;
        const bool read = ReadWithLog(log);
        CloseKTKey();
        return read;
    }

    std::string m_warning;

private:
    bool m_allowCreation;
};

class UtilsRegistryTest : public registry_testing::RegistryFixture {
protected:
    testing_support::IsolatedEnvironment environment;
    testing_support::TempFolder folder;
    // Its initializer uses folder, so it must stay declared after it.
    std::string mainLog = folder.file("main_log.txt");

    // A failed ASSERT in these helpers returns from the helper only. The test is marked as failed
    // but runs on.
    static void makeKey(const char* path) {
        ScopedKey key;
        ASSERT_EQ(registry::createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, key.out(), nullptr), 0);
    }
    static void setText(const char* name, const std::string& text) {
        ScopedKey key;
        ASSERT_EQ(registry::createKey(HKEY_CURRENT_USER, kKeyPath, KEY_ALL_ACCESS, key.out(), nullptr), 0);
        // The size includes the terminating zero, which storedText() takes off again.
        ASSERT_EQ(registry::setValue(key.get(), name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1)),
                  0);
    }
    static void setNumber(const char* name, DWORD number) {
        ScopedKey key;
        ASSERT_EQ(registry::createKey(HKEY_CURRENT_USER, kKeyPath, KEY_ALL_ACCESS, key.out(), nullptr), 0);
        ASSERT_EQ(registry::setValue(key.get(), name, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
                  0);
    }
    static void deleteValue(const char* name) {
        ScopedKey key;
        ASSERT_EQ(registry::openKey(HKEY_CURRENT_USER, kKeyPath, KEY_ALL_ACCESS, key.out()), 0);
        // Deleting has to succeed, so a test cannot pass by removing a value that was not there.
        ASSERT_EQ(registry::deleteValue(key.get(), name), 0);
    }
    // Type and bytes of a value; REG_NONE when it cannot be read.
    static std::pair<DWORD, std::vector<BYTE>> stored(const char* name) {
        ScopedKey key;
        std::vector<BYTE> data(1024);
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        if (registry::openKey(HKEY_CURRENT_USER, kKeyPath, KEY_READ, key.out()) != 0 ||
            registry::queryValue(key.get(), name, &type, data.data(), &size) != 0)
            return {REG_NONE, {}};
        // The size goes in as the buffer's capacity and comes back as the number of bytes read.
        data.resize(size);
        return {type, data};
    }
    static std::string storedText(const char* name) {
        const auto [type, data] = stored(name);
        // An empty string is stored as one zero byte and reads back as "". A value without any
        // bytes, or of another type, gives the marker text, so the two cannot be confused.
        return type == REG_SZ && !data.empty() ? std::string(data.begin(), data.end() - 1) : "<not text>";
    }
    static bool keyExists() {
        ScopedKey key;
        return registry::openKey(HKEY_CURRENT_USER, kKeyPath, KEY_READ, key.out()) == 0;
    }

    // Every value as an operator would have set it, the password still in the clear.
    void writeCompleteKey() {
        setText("KTProgramFiles", folder.path());
        setText("smtpPWD", kPassword);
        setText("smtpServer", "smtp.example.com");
        setText("smtpUID", "alerts");
        setText("smtpSender", "sync@example.com");
        setText("MainLog", mainLog);
        setText("AlertEmailsList", "ops@example.com");
        setText("productionServer", "prod01");
        setText("productionServerEmail", "dev@example.com");
        setNumber("ListenSocketPort", 8080);
    }
};

TEST_F(UtilsRegistryTest, MissingKeyIsCreatedWithDefaultsThatHoldNoCredentials) {
    // Only the parent exists, which leaves the settings key itself as the one that is missing.
    makeKey("Software\\Corvantis");
    TestUtilsKey settings(true, mainLog);

    // Creation was allowed, yet the load fails: the defaults hold an empty user and password, and
    // validation refuses both. The key stays in place with the other defaults.
    EXPECT_FALSE(settings.Load());
    EXPECT_EQ(settings.m_warning,
              "Registry key <HKEY_CURRENT_USER\\Software\\Corvantis\\KtUtilsTest> not found, "
              "confirm OK to create and set defaults\n\nWARNING: defaults were hard-coded into "
              "the software and may no longer be appropriate. Registry values MUST be carefully "
              "checked before production use.");
    const std::string status = settings.GetStatus();
    EXPECT_THAT(status, HasSubstr("SMTPPassword must not be empty\n"));
    EXPECT_THAT(status, HasSubstr("SMTPUser must not be empty\n"));
    EXPECT_THAT(status, HasSubstr("\n*** Registry Key Creation with Defaults - FAILED ***\n"));
    EXPECT_TRUE(settings.KeyExists());

    EXPECT_EQ(storedText("KTProgramFiles"), platform::programFolder());
    EXPECT_EQ(storedText("smtpServer"), "localhost");
    EXPECT_EQ(storedText("smtpUID"), "");
    EXPECT_EQ(storedText("smtpSender"), "");
    EXPECT_EQ(storedText("MainLog"), mainLog);
    EXPECT_EQ(storedText("AlertEmailsList"), "postmaster@localhost");
    EXPECT_EQ(storedText("productionServer"), "localhost");
    EXPECT_EQ(storedText("productionServerEmail"), "postmaster@localhost");
    // Even the empty default password is stored as binary, the type that the protected form uses.
    EXPECT_EQ(stored("smtpPWD").first, DWORD{REG_BINARY});
    EXPECT_EQ(stored("ListenSocketPort").first, DWORD{REG_DWORD});
}

TEST_F(UtilsRegistryTest, RefusedCreationLeavesNoKey) {
    makeKey("Software\\Corvantis");
    TestUtilsKey settings(false, mainLog);

    EXPECT_FALSE(settings.Load());
    EXPECT_THAT(settings.GetStatus(), EndsWith("\nCreation of Registry Key with Defaults was disallowed"));
    EXPECT_FALSE(keyExists());
}

TEST_F(UtilsRegistryTest, PlainTextPasswordIsReadOnceThenStoredProtected) {
    writeCompleteKey();
    TestUtilsKey first(false, mainLog);
    // This first load reads the clear text, hands it out through the getter and rewrites the value
    // in protected form.
    ASSERT_TRUE(first.Load()) << first.GetStatus();
    EXPECT_EQ(first.GetSMTPPassword(), kPassword);
    EXPECT_THAT(first.GetStatus(),
                HasSubstr("smtpPWD was stored in plain text; it is stored protected now\n"));

    const auto [type, data] = stored("smtpPWD");
    EXPECT_EQ(type, DWORD{REG_BINARY});
    // Searching the raw bytes for the password's first word shows that the type change was not
    // merely a new label on the same text.
    EXPECT_EQ(std::search(data.begin(), data.end(), kPasswordWord.begin(), kPasswordWord.end()), data.end());

    // A fresh object has nothing remembered, so the password it returns must come from the
    // protected bytes. The missing status message shows that the conversion is not repeated.
    TestUtilsKey second(false, mainLog);
    ASSERT_TRUE(second.Load()) << second.GetStatus();
    EXPECT_EQ(second.GetSMTPPassword(), kPassword);
    EXPECT_THAT(second.GetStatus(), Not(HasSubstr("plain text")));
    EXPECT_EQ(second.GetSMTPUser(), "alerts");
    EXPECT_EQ(second.GetSMTPSender(), "sync@example.com");
    EXPECT_EQ(second.GetListenSocketPort(), 8080u);
}

// The sender address is optional: a key without it reads as valid, with no sender.
TEST_F(UtilsRegistryTest, AKeyWithoutASenderReadsWithAnEmptySender) {
    writeCompleteKey();
    ScopedKey key;
    ASSERT_EQ(registry::openKey(HKEY_CURRENT_USER, kKeyPath, KEY_WRITE, key.out()), 0);
    ASSERT_EQ(registry::deleteValue(key.get(), "smtpSender"), 0);
    TestUtilsKey settings(false, mainLog);

    ASSERT_TRUE(settings.Load()) << settings.GetStatus();
    EXPECT_TRUE(settings.IsValid());
    EXPECT_EQ(settings.GetSMTPSender(), "");
    EXPECT_EQ(settings.GetSMTPUser(), "alerts");
    EXPECT_EQ(stored("smtpSender").first, DWORD{REG_NONE}) << "reading writes nothing back";
}

TEST_F(UtilsRegistryTest, ReadWithoutAnOpenKeyFailsAndChangesNothing) {
    writeCompleteKey();
    testing_support::TempFolder logFolder;
    CUtilities log("Settings test", logFolder.file("log.txt").c_str(), nullptr);
    TestUtilsKey settings(false, mainLog);

    // The key exists, but OpenKTKeyRead() was not called. The read must fail and leave the members
    // empty, while the begin and end lines still reach the log.
    EXPECT_FALSE(settings.Read_diag(&log));
    EXPECT_FALSE(settings.IsValid());
    EXPECT_EQ(settings.GetSMTPServer(), "");
    const std::string logged = testing_support::readFile(log.GetLogFileName());
    EXPECT_THAT(logged, HasSubstr("CUtilsRegistry::ReadWithLog - begin { \r\n"));
    EXPECT_THAT(logged, HasSubstr("CUtilsRegistry::ReadWithLog - end: FAILED }\r\n"));
}

TEST_F(UtilsRegistryTest, ListenPortsBeyond65535ReadAsZero) {
    writeCompleteKey();
    struct Case {
        DWORD stored;
        DWORD read;
    };
    // 65535 is the highest port. Cutting 65536 to 16 bits would give 0 as well, so 70000 is the
    // telling case: cut off it would read as 4464, but 0 is expected. The load itself still
    // succeeds with port 0.
    for (const Case& c : {Case{65535, 65535}, Case{65536, 0}, Case{70000, 0}}) {
        setNumber("ListenSocketPort", c.stored);
        TestUtilsKey settings(false, mainLog);
        EXPECT_TRUE(settings.Load()) << c.stored;
        EXPECT_EQ(settings.GetListenSocketPort(), c.read) << c.stored;
    }
}

TEST_F(UtilsRegistryTest, MissingUserFailsTheReadEvenWhenTheValuesValidate) {
    writeCompleteKey();
    TestUtilsKey settings(false, mainLog);
    // The same object is loaded twice on purpose. After this load it holds a user, so the second
    // load can fail only because the value is missing; a fresh object would also fail validation
    // for an empty user.
    ASSERT_TRUE(settings.Load());
    deleteValue("smtpUID");

    EXPECT_FALSE(settings.Load());
    EXPECT_EQ(settings.GetSMTPUser(), "alerts"); // the member kept its value and validated
    EXPECT_THAT(settings.GetStatus(), EndsWith("CUtilsRegistry::ReadWithLog - end: FAILED }\n"));
}

TEST_F(UtilsRegistryTest, UnwriteableMainLogFailsValidation) {
    writeCompleteKey();
    // The subfolder does not exist, so the log file cannot be created there.
    setText("MainLog", folder.file("missing/main_log.txt"));
    TestUtilsKey settings(false, mainLog);

    EXPECT_FALSE(settings.Load());
    EXPECT_THAT(settings.GetStatus(),
                HasSubstr("File is not writeable: <" + folder.file("missing/main_log.txt")));
}

TEST_F(UtilsRegistryTest, ProductionServerMatchesTheHostInAnyCase) {
    writeCompleteKey();
    std::string host = CUtilities::GetHostName();
    // Taking the character as unsigned char matters: std::tolower is undefined for negative values
    // other than EOF.
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    setText("productionServer", host);
    TestUtilsKey settings(false, mainLog);

    ASSERT_TRUE(settings.Load());
    EXPECT_TRUE(settings.IsProductionServerHost());
    EXPECT_THAT(settings.DumpString(""), HasSubstr("\nHost is production server\n"));
}

TEST_F(UtilsRegistryTest, ReportAlignsValuesAndMasksThePassword) {
    writeCompleteKey();
    TestUtilsKey settings(false, mainLog);
    ASSERT_TRUE(settings.Load());

    const std::string report = settings.DumpString("  ");
    // Labels are right-aligned to 40 characters and values padded to 30: here 19 spaces and 21
    // characters, then 13 asterisks and 17 spaces. The prefix passed to DumpString stands before
    // each line checked.
    EXPECT_THAT(report, HasSubstr("\n  " + std::string(19, ' ') + "SMTP account password : *************" +
                                  std::string(17, ' ') + "\n"));
    EXPECT_THAT(report, HasSubstr("\n  " + std::string(9, ' ') + "Designated production server is : prod01" +
                                  std::string(24, ' ') + "\n"));
    EXPECT_THAT(report, HasSubstr("\n  " + std::string(6, ' ') + "Listen Socket port (unimplemented) : 8080" +
                                  std::string(26, ' ') + "\n"));
    EXPECT_THAT(report, HasSubstr("\n  Host is NOT production server\n"));
    // The mask covers one line; this makes sure the password does not turn up anywhere else in the
    // report.
    EXPECT_THAT(report, Not(HasSubstr(std::string(kPasswordWord))));
}

} // namespace
