/*
 * Checks the settings classes for the user and machine hives against a registry that the fixture
 * supplies. A test first lays out the keys and values it needs with the static helpers, then
 * builds a settings object from a creation flag, a leaf name and two column widths, and calls
 * Read, which either takes the stored values or writes defaults. The results are compared both
 * through the getters and by reading the registry directly, so a default that was only held in
 * memory would be noticed. Keys must be laid out before the object is built, since some tests
 * check IsValid or the status without a further setup step.
 */
#include "Varlok/CKTRegistryMachine.h"
#include "Varlok/CKTRegistryUser.h"

#include "platform/fs/Folders.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using testing::HasSubstr;

namespace registry = platform::registry;
using registry_testing::ScopedKey;

namespace {

constexpr const char* kLeaf = "KtSettingsTest";
constexpr const char* kSettingsKeyPath = "Software\\Corvantis\\KtSettingsTest";

class SettingsKeyTest : public registry_testing::RegistryFixture {
protected:
    // The body runs after m_data is built, so the path exists by then. The variable belongs to the
    // whole process, hence the destructor takes it away again while m_data is still alive.
    SettingsKeyTest() { setenv("XDG_DATA_HOME", m_data.path().c_str(), 1); }
    ~SettingsKeyTest() override { unsetenv("XDG_DATA_HOME"); }

    static void makeKey(HKEY root, const char* path) {
        ScopedKey key;
        ASSERT_EQ(registry::createKey(root, path, KEY_ALL_ACCESS, key.out(), nullptr), 0);
    }
    // Creates the key path when it is missing, so a caller needs no makeKey first. The size passed
    // is text.size() + 1 because a REG_SZ value is stored with its terminating null.
    static void setText(HKEY root, const char* path, const char* name, const std::string& text) {
        ScopedKey key;
        ASSERT_EQ(registry::createKey(root, path, KEY_ALL_ACCESS, key.out(), nullptr), 0);
        ASSERT_EQ(registry::setValue(key.get(), name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1)),
                  0);
    }
    // Returns a marker in angle brackets instead of failing, so a comparison that goes wrong shows
    // whether the key or just the value was absent.
    static std::string text(HKEY root, const char* path, const char* name) {
        ScopedKey key;
        if (registry::openKey(root, path, KEY_READ, key.out()) != 0)
            return "<no key>";
        char buffer[512] = {};
        // Goes in as the capacity of the buffer and comes back as the number of bytes stored, so
        // it has to be set before the query.
        DWORD size = sizeof buffer;
        if (registry::queryValue(key.get(), name, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != 0)
            return "<no value>";
        return buffer;
    }
    static bool keyExists(HKEY root, const char* path) {
        ScopedKey key;
        return registry::openKey(root, path, KEY_READ, key.out()) == 0;
    }

    [[nodiscard]] std::string dataFolder() const { return m_data.path() + "/Corvantis/" + kLeaf; }

private:
    testing_support::TempFolder m_data;
};

// Just the last level of the path is missing here. With the flag set, Read must create the key,
// store the default log file name and make the data folder on disk, which stat confirms.
TEST_F(SettingsKeyTest, MissingLeafIsCreatedWithDefaultsWhenAllowed) {
    makeKey(HKEY_CURRENT_USER, "Software\\Corvantis");
    CKTRegistryUser settings(true, kLeaf, 30, 40);
    ASSERT_TRUE(settings.IsValid()) << settings.GetStatus();

    EXPECT_TRUE(settings.Read()) << settings.GetStatus();
    EXPECT_TRUE(settings.DefaultsWereCreated());
    EXPECT_EQ(settings.GetAppDataFolder(), dataFolder());
    EXPECT_EQ(settings.GetAppLogFile(), dataFolder() + "/applog.txt");
    EXPECT_EQ(text(HKEY_CURRENT_USER, kSettingsKeyPath, "AppLogFile"), dataFolder() + "/applog.txt");
    struct stat info {};
    EXPECT_EQ(stat(dataFolder().c_str(), &info), 0);
}

// The same starting point with creation refused. The status must name the full path wanted and the
// deepest part that was found, and the last check makes sure the failed Read left no key behind.
TEST_F(SettingsKeyTest, MissingLeafWithoutCreationFailsNamingTheDeepestPath) {
    makeKey(HKEY_CURRENT_USER, "Software\\Corvantis");
    CKTRegistryUser settings(false, kLeaf, 30, 40);

    EXPECT_FALSE(settings.Read());
    EXPECT_FALSE(settings.IsValid());
    EXPECT_THAT(
        settings.GetStatus(),
        HasSubstr(
            "\nCKTRegistry::OpenKey\nRegistry key HKEY_CURRENT_USER\\Software\\Corvantis\\KtSettingsTest "
            "does not exist\n\nKey path was found down to HKEY_CURRENT_USER\\Software\\Corvantis"));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kSettingsKeyPath));
}

// Relies on the fixture starting without a Software key. Even with creation allowed, a gap at the
// first level is taken as a wrong path and not as a fresh installation, so nothing may be created.
TEST_F(SettingsKeyTest, MissingSoftwareKeyCreatesNothing) {
    CKTRegistryMachine settings(true, kLeaf, 30, 40);

    EXPECT_FALSE(settings.Read());
    EXPECT_THAT(settings.GetStatus(),
                HasSubstr("\nCKTRegistry::OpenKey : suspect level 1 key path in CKTRegistry subclass - not "
                          "creating:\n\n\tSoftware\\Corvantis\\KtSettingsTest"));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, "Software"));
}

// The key exists but is empty, so DefaultsWereCreated must report true for a missing value as well
// as for a missing key.
TEST_F(SettingsKeyTest, MissingValueResetsToTheDefaultAndWritesIt) {
    makeKey(HKEY_LOCAL_MACHINE, kSettingsKeyPath);
    CKTRegistryMachine settings(true, kLeaf, 30, 40);

    EXPECT_TRUE(settings.Read()) << settings.GetStatus();
    EXPECT_TRUE(settings.DefaultsWereCreated());
    EXPECT_EQ(settings.GetKTProgramFiles(), platform::programFolder());
    EXPECT_EQ(text(HKEY_LOCAL_MACHINE, kSettingsKeyPath, "KTProgFiles"), platform::programFolder());
}

TEST_F(SettingsKeyTest, StoredValueIsReadAsItIs) {
    setText(HKEY_CURRENT_USER, kSettingsKeyPath, "AppLogFile", "/var/log/kt/app.txt");
    CKTRegistryUser settings(false, kLeaf, 30, 40);

    EXPECT_TRUE(settings.Read());
    EXPECT_FALSE(settings.DefaultsWereCreated());
    EXPECT_EQ(settings.GetAppLogFile(), "/var/log/kt/app.txt");
}

// Both objects would be allowed to create the key, which shows that the argument check comes
// before any registry write. One bad argument is enough: an empty leaf, or a first width of 0
// beside a good second width of 40.
TEST_F(SettingsKeyTest, EmptyLeafOrZeroWidthIsInvalidAndTouchesNothing) {
    makeKey(HKEY_CURRENT_USER, "Software\\Corvantis");
    CKTRegistryUser emptyLeaf(true, "", 30, 40);
    CKTRegistryUser zeroWidth(true, kLeaf, 0, 40);

    EXPECT_FALSE(emptyLeaf.IsValid());
    EXPECT_FALSE(emptyLeaf.Read());
    EXPECT_FALSE(zeroWidth.IsValid());
    EXPECT_FALSE(zeroWidth.Read());
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kSettingsKeyPath));
}

// Prompts are aligned right and values left. The prompt has 31 characters, so width 32 puts one
// space before it, and the 14 characters of the path get two trailing spaces to fill width 16.
TEST_F(SettingsKeyTest, ReportAlignsPromptsAndValues) {
    setText(HKEY_LOCAL_MACHINE, kSettingsKeyPath, "KTProgFiles", "/opt/corvantis");
    CKTRegistryMachine settings(false, kLeaf, 32, 16);
    ASSERT_TRUE(settings.Read());

    const std::string rule = "\n\t----------------------------------------\n";
    EXPECT_EQ(settings.DumpString("\t"), rule +
                                             "\tRegistry values on local machine - valid\n\tstatus: <none>\n"
                                             "\tAll values read from registry (defaults not created)\n"
                                             "\tSettings for HKEY_LOCAL_MACHINE\n" +
                                             rule + "\n\tCKTRegistry:\n\n" + rule + rule +
                                             "\n\tCKTRegistryMachine:\n\n"
                                             "\t Path to Corvantis program files : /opt/corvantis  \n" +
                                             rule);
}

// No key is set up, as formatting a line needs no successful Read. With widths 8 and 6, Name gets
// four spaces of padding after the one-space indent, and ab gets four behind it. The mask is wider
// than 6 and is printed whole; it is a fixed string, so it does not give away the length of the
// password.
TEST_F(SettingsKeyTest, ReportLinesMaskPasswordsAndAlignNumbers) {
    CKTRegistryUser settings(false, kLeaf, 8, 6);
    EXPECT_EQ(settings.DumpStringAppend(" ", "Secret", "hunter2", true), "   Secret : *************\n");
    EXPECT_EQ(settings.DumpStringAppend(" ", "Name", "ab", false), "     Name : ab    \n");
    EXPECT_EQ(settings.DumpStringAppend(" ", "Port", DWORD{80}), "     Port : 80    \n");
    EXPECT_STREQ(CKTRegistry::GetObscurePasswordString(), "*************");
}

} // namespace
