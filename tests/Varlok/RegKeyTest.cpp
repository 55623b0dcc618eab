/*
 * Exercises CRegKey against the registry that the fixture provides, pairing its calls with a look
 * at the stored bytes. Each test starts with m_key open on the settings key with full access.
 * putRaw stores data that the class would not write itself, and raw reads type and bytes past the
 * class, so that a fault shared by its writing and reading cannot cancel out. Several tests
 * prefill their output with "stale" to prove that a call replaces it.
 */
#include "Varlok/CRegKey.h"

#include "platform/errors/Win32Errors.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ERROR_ACCESS_DENIED;
using platform::ERROR_FILE_NOT_FOUND;
using platform::ERROR_INVALID_HANDLE;
using platform::ERROR_MORE_DATA;
using platform::ERROR_SUCCESS;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace std::string_literals;

namespace {

// Relative to HKEY_CURRENT_USER, under which SetUp creates it; tests that open the key anew or
// copy from it use the same path.
constexpr const char* kSettings = "Software\\Corvantis\\CorvantisSync Settings";

// A value as stored, compared by type and by all bytes, zeros included. The defaults are what raw
// returns for a value it cannot query, so a missing value differs from an empty REG_SZ by its
// type.
struct RawValue {
    DWORD type = REG_NONE;
    std::string data;
    bool operator==(const RawValue&) const = default;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of RawValue.
// PrintToString keeps embedded zeros visible in a failure message.
void PrintTo(const RawValue& value, std::ostream* out) {
    *out << "type " << value.type << " data " << testing::PrintToString(value.data);
}

class RegKeyTest : public registry_testing::RegistryFixture {
protected:
    // A fatal failure here keeps the test body from running on a key that is not open.
    void SetUp() override {
        ASSERT_EQ(m_key.Create(HKEY_CURRENT_USER, kSettings, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, nullptr),
                  ERROR_SUCCESS);
    }

    // Stores bytes exactly as given, which the class itself never does for texts.
    static void putRaw(HKEY key, const char* name, DWORD type, const std::string& data) {
        // The size is that of the string, so a terminator is stored only where the data spells it
        // out, as in "abc\0"s.
        ASSERT_EQ(platform::registry::setValue(key, name, type, reinterpret_cast<const BYTE*>(data.data()),
                                               static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
    }

    static RawValue raw(HKEY key, const char* name) {
        RawValue value;
        DWORD size = 0;
        // The first query passes no buffer and fetches the type and the size; the second fills a
        // string of that size.
        if (platform::registry::queryValue(key, name, &value.type, nullptr, &size) != ERROR_SUCCESS)
            return {};
        value.data.assign(size, '\0');
        (void)platform::registry::queryValue(key, name, nullptr, reinterpret_cast<BYTE*>(value.data.data()),
                                             &size);
        return value;
    }

    static HKEY makeKey(CRegKey& key, HKEY root, const char* path) {
        // EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(key.Create(root, path, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, nullptr),
                  ERROR_SUCCESS);
        // Converts to the plain handle, which key goes on owning: it must not be used once key is
        // closed or destroyed.
        return key;
    }

    CRegKey m_key;
};

TEST_F(RegKeyTest, AMissingTextValueIsNotedInTheTrace) {
    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kSettings, KEY_READ), ERROR_SUCCESS);
    // Opening begins the trace with root and path; the failed query below adds a line to it and
    // leaves the first one in place.
    EXPECT_EQ(key.GetTraceText(), "HKEY_CURRENT_USER\\"s + kSettings + "\n");

    std::string text = "stale";
    EXPECT_EQ(key.QueryValue(text, "Missing"), ERROR_FILE_NOT_FOUND);
    // A missing value empties the text as well as returning the error.
    EXPECT_EQ(text, "");
    EXPECT_EQ(key.GetTraceText(),
              "HKEY_CURRENT_USER\\"s + kSettings + "\n Action Attempted: Query Value: Missing\n");
}

// A value's stored type and bytes, and the text that QueryValue is to make of them.
struct TextRead {
    const char* name;
    DWORD type;
    std::string stored;
    std::string read;
};

TEST_F(RegKeyTest, OnlyTextValuesReadAsText) {
    // A value of another type still reads with success, but as an empty text, and REG_EXPAND_SZ
    // counts as another type. A REG_SZ ends at its first zero or, without one, at the end of its
    // data: "ab\0cd\0" gives "ab", "abc" gives "abc".
    const std::vector<TextRead> cases = {
        {"Number", REG_DWORD, "\x01\0\0\0"s, ""},
        {"Expand", REG_EXPAND_SZ, "%TEMP%\0"s, ""},
        {"Empty", REG_SZ, "", ""},
        {"JustTheZero", REG_SZ, "\0"s, ""},
        {"Unterminated", REG_SZ, "abc", "abc"},
        {"EarlyZero", REG_SZ, "ab\0cd\0"s, "ab"},
    };
    for (const TextRead& c : cases) {
        putRaw(m_key, c.name, c.type, c.stored);
        std::string text = "stale";
        EXPECT_EQ(m_key.QueryValue(text, c.name), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(text, c.read) << c.name;
    }
}

TEST_F(RegKeyTest, TextsOfEitherKindAreStoredWithTheirTerminator) {
    // The std::string and the character pointer take different overloads, which have to store the
    // same ten bytes: nine letters and the zero.
    ASSERT_EQ(m_key.SetValue(std::string("Corvantis"), "FromString"), ERROR_SUCCESS);
    ASSERT_EQ(m_key.SetValue("Corvantis", "FromChars"), ERROR_SUCCESS);
    EXPECT_EQ(raw(m_key, "FromString"), (RawValue{REG_SZ, "Corvantis\0"s}));
    EXPECT_EQ(raw(m_key, "FromChars"), raw(m_key, "FromString"));

    std::string text;
    ASSERT_EQ(m_key.QueryValue(text, "FromChars"), ERROR_SUCCESS);
    EXPECT_EQ(text, "Corvantis");
}

TEST_F(RegKeyTest, NumbersAndBinaryDataRoundTrip) {
    BYTE block[] = {0, 1, 2, 0xFF};
    ASSERT_EQ(m_key.SetValue(DWORD{0x12345678}, "Speed"), ERROR_SUCCESS);
    ASSERT_EQ(m_key.SetValue(block, sizeof block, "Block"), ERROR_SUCCESS);
    EXPECT_EQ(raw(m_key, "Block"), (RawValue{REG_BINARY, "\x00\x01\x02\xFF"s}));

    DWORD speed = 0;
    ASSERT_EQ(m_key.QueryValue(speed, "Speed"), ERROR_SUCCESS);
    EXPECT_EQ(speed, 0x12345678u);

    BYTE copy[4] = {};
    // Goes in as the room in copy, which the four stored bytes fill exactly.
    DWORD size = sizeof copy;
    ASSERT_EQ(m_key.QueryValue(copy, "Block", &size), ERROR_SUCCESS);
    EXPECT_THAT(copy, ElementsAre(0, 1, 2, 0xFF));

    // Eight bytes do not fit the four of a DWORD, so the read is refused rather than cut short.
    putRaw(m_key, "Long", REG_BINARY, "12345678");
    EXPECT_EQ(m_key.QueryValue(speed, "Long"), ERROR_MORE_DATA);
}

TEST_F(RegKeyTest, AnOpenThatFailsKeepsTheKeyHeldBefore) {
    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, kSettings, KEY_ALL_ACCESS), ERROR_SUCCESS);
    const HKEY held = key;
    EXPECT_EQ(key.Open(HKEY_LOCAL_MACHINE, "Software\\Nobody", KEY_READ), ERROR_FILE_NOT_FOUND);
    // The trace follows the latest attempt even though it failed, so for now it names another key
    // than the one held.
    EXPECT_EQ(key.GetTraceText(), "HKEY_LOCAL_MACHINE\\Software\\Nobody\n");
    EXPECT_EQ(static_cast<HKEY>(key), held);
    // Writing proves that the old handle is still open, not merely still stored.
    EXPECT_EQ(key.SetValue("still open", "Note"), ERROR_SUCCESS);

    EXPECT_EQ(key.Close(), ERROR_SUCCESS);
    // Closing a key that holds nothing succeeds too.
    EXPECT_EQ(key.Close(), ERROR_SUCCESS);
    EXPECT_EQ(static_cast<HKEY>(key), nullptr);
}

TEST_F(RegKeyTest, AnyOtherRootIsTracedAsUnknown) {
    CRegKey child;
    // m_key is an ordinary open key, not one of the predefined roots, so the trace has no name for
    // it.
    makeKey(child, m_key, "Child");
    EXPECT_EQ(child.GetTraceText(), "UNKOWN\\Child\n");

    const auto bogus = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
    EXPECT_EQ(child.Open(bogus, "Elsewhere", KEY_READ), ERROR_INVALID_HANDLE);
    EXPECT_EQ(child.GetTraceText(), "UNKOWN\\Elsewhere\n");
}

TEST_F(RegKeyTest, CreateReportsTheDispositionAndAttachDetachHandOver) {
    CRegKey key;
    DWORD disposition = 0;
    ASSERT_EQ(
        key.Create(m_key, "Fresh", nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD{REG_CREATED_NEW_KEY});
    // Key names ignore case, so "fresh" opens the key just made. The same object now holds it with
    // KEY_READ alone, which is why the write below is denied.
    ASSERT_EQ(key.Create(m_key, "fresh", nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD{REG_OPENED_EXISTING_KEY});
    EXPECT_EQ(key.SetValue(DWORD{1}, "ReadOnly"), ERROR_ACCESS_DENIED);

    CRegKey other;
    // Detach gives up the handle without closing it: key is left null, and other can still
    // enumerate through it.
    other.Attach(key.Detach());
    EXPECT_EQ(static_cast<HKEY>(key), nullptr);
    std::vector<std::string> names;
    EXPECT_EQ(other.EnumValues(names), ERROR_SUCCESS);
}

TEST_F(RegKeyTest, TextsCanBeSetInKeysBelow) {
    // The static form takes a root and a path, SetKeyValue a path below the key it is called on.
    // Neither subkey has been created by this test before, so both calls have to make the keys on
    // the way.
    ASSERT_EQ(CRegKey::SetValue(HKEY_CURRENT_USER, "Software\\Corvantis\\Lodrun", "lodrun", "Program"),
              ERROR_SUCCESS);
    ASSERT_EQ(m_key.SetKeyValue("Paths\\Maps", "/maps", "Folder"), ERROR_SUCCESS);

    CRegKey key;
    ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "Software\\Corvantis\\Lodrun", KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(raw(key, "Program"), (RawValue{REG_SZ, "lodrun\0"s}));
    // Reuses key while it still holds the one above, and finds the path in another case than it
    // was written.
    ASSERT_EQ(key.Open(m_key, "paths\\maps", KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(raw(key, "Folder"), (RawValue{REG_SZ, "/maps\0"s}));
}

TEST_F(RegKeyTest, MultiStringsRoundTripAndAnEmptyListIsOneZero) {
    std::vector<std::string> empty;
    ASSERT_EQ(m_key.WriteMultiString("None", empty), ERROR_SUCCESS);
    EXPECT_EQ(raw(m_key, "None"), (RawValue{REG_MULTI_SZ, "\0"s}));
    std::vector<std::string> read = {"stale"};
    EXPECT_EQ(m_key.ReadMultiString("None", read), ERROR_SUCCESS);
    EXPECT_THAT(read, IsEmpty());

    std::vector<std::string> ports = {"COM3", "", "COM7"};
    ASSERT_EQ(m_key.WriteMultiString("Ports", ports), ERROR_SUCCESS);
    // Each text is followed by its zero and the list by one more. The empty text in the middle
    // adds just a zero, which looks like the end of the list, so reading back stops after "COM3".
    EXPECT_EQ(raw(m_key, "Ports"), (RawValue{REG_MULTI_SZ, "COM3\0\0COM7\0\0"s}));
    EXPECT_EQ(m_key.ReadMultiString("Ports", read), ERROR_SUCCESS);
    EXPECT_THAT(read, ElementsAre("COM3"));
}

TEST_F(RegKeyTest, ReadingAMultiStringNeverPassesTheEndOfTheValue) {
    // Well-formed data ends in two zeros. Here the reader has to stop at the size of the value
    // instead, and still return the last text, whether or not a zero closes it.
    putRaw(m_key, "NoDoubleZero", REG_MULTI_SZ, "ab\0cd\0"s);
    putRaw(m_key, "NoZeroAtAll", REG_MULTI_SZ, "ab\0cd"s);
    std::vector<std::string> read;
    EXPECT_EQ(m_key.ReadMultiString("NoDoubleZero", read), ERROR_SUCCESS);
    EXPECT_THAT(read, ElementsAre("ab", "cd"));
    EXPECT_EQ(m_key.ReadMultiString("NoZeroAtAll", read), ERROR_SUCCESS);
    // Two texts and not four: the list is replaced, not added to.
    EXPECT_THAT(read, ElementsAre("ab", "cd"));
    EXPECT_EQ(m_key.ReadMultiString("Missing", read), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegKeyTest, EnumerationListsNamesAndStopsAtANameTooLong) {
    std::vector<std::string> names = {"stale"};
    EXPECT_EQ(m_key.EnumKeys(names), ERROR_SUCCESS);
    EXPECT_THAT(names, IsEmpty());

    for (const char* name : {"Maps", "devices"}) {
        CRegKey sub;
        makeKey(sub, m_key, name);
    }
    EXPECT_EQ(m_key.EnumKeys(names), ERROR_SUCCESS);
    // Subkeys come sorted without regard to case, not in order of creation; by plain byte order
    // "Maps" would come first.
    EXPECT_THAT(names, ElementsAre("devices", "Maps"));

    ASSERT_EQ(m_key.SetValue(DWORD{1}, "First"), ERROR_SUCCESS);
    // The 300-character name sits between two short ones. Values come in the order they were set,
    // so the listing keeps "First", fails here and does not reach "Last".
    ASSERT_EQ(m_key.SetValue(DWORD{1}, std::string(300, 'n').c_str()), ERROR_SUCCESS);
    ASSERT_EQ(m_key.SetValue(DWORD{1}, "Last"), ERROR_SUCCESS);
    EXPECT_EQ(m_key.EnumValues(names), ERROR_MORE_DATA);
    EXPECT_THAT(names, ElementsAre("First"));
}

TEST_F(RegKeyTest, RecurseDeleteKeyTakesTheWholeTree) {
    CRegKey deep;
    makeKey(deep, m_key, "Tree\\A\\B");
    ASSERT_EQ(deep.SetValue(DWORD{1}, "v"), ERROR_SUCCESS);
    CRegKey side;
    makeKey(side, m_key, "Tree\\C");

    // deep and side still hold keys inside the tree, which does not hinder the deletion.
    EXPECT_EQ(m_key.RecurseDeleteKey("tree"), ERROR_SUCCESS);
    std::vector<std::string> names;
    EXPECT_EQ(m_key.EnumKeys(names), ERROR_SUCCESS);
    EXPECT_THAT(names, IsEmpty());
    EXPECT_EQ(m_key.RecurseDeleteKey("Tree"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegKeyTest, RecurseDeleteKeyStopsAtTheFirstFailureAndLeavesTheRest) {
    CRegKey deep;
    makeKey(deep, m_key, "Tree\\A");
    CRegKey unreachable;
    // A name longer than the 260-character buffer cannot be enumerated, so
    // the key holding it cannot be emptied.
    makeKey(unreachable, deep, std::string(300, 'k').c_str());

    // The failure two levels down is passed up unchanged, and Tree\A is still there because it
    // could not be emptied.
    EXPECT_EQ(m_key.RecurseDeleteKey("Tree"), ERROR_MORE_DATA);
    CRegKey still;
    EXPECT_EQ(still.Open(m_key, "Tree\\A", KEY_READ), ERROR_SUCCESS);
}

TEST_F(RegKeyTest, CopyKeyLeavesOutAnOversizedValueAndTheValuesAfterIt) {
    CRegKey source;
    makeKey(source, m_key, "Source");
    // The empty name is the key's default value.
    ASSERT_EQ(source.SetValue("top", ""), ERROR_SUCCESS);
    ASSERT_EQ(source.SetValue(DWORD{7}, "Before"), ERROR_SUCCESS);
    // 16301 bytes are more than CopyKey takes for one value. "After" would fit, but is lost
    // because copying the values ends at "Huge".
    putRaw(source, "Huge", REG_BINARY, std::string(16301, 'x'));
    ASSERT_EQ(source.SetValue(DWORD{8}, "After"), ERROR_SUCCESS);
    CRegKey sub;
    makeKey(sub, source, "Sub\\Leaf");
    ASSERT_EQ(sub.SetValue("leaf", "Name"), ERROR_SUCCESS);

    const std::string root = kSettings;
    // Success even though values were left out, so the result does not tell a caller that the copy
    // is complete. The subkeys are copied all the same.
    EXPECT_EQ(
        m_key.CopyKey(HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, (root + "\\Source").c_str(), "Software\\Copy"),
        ERROR_SUCCESS);

    CRegKey copy;
    ASSERT_EQ(copy.Open(HKEY_LOCAL_MACHINE, "Software\\Copy", KEY_READ), ERROR_SUCCESS);
    std::vector<std::string> names;
    EXPECT_EQ(copy.EnumValues(names), ERROR_SUCCESS);
    EXPECT_THAT(names, ElementsAre("", "Before"));
    EXPECT_EQ(raw(copy, ""), (RawValue{REG_SZ, "top\0"s}));
    CRegKey leaf;
    ASSERT_EQ(leaf.Open(copy, "Sub\\Leaf", KEY_READ), ERROR_SUCCESS);
    EXPECT_EQ(raw(leaf, "Name"), (RawValue{REG_SZ, "leaf\0"s}));
    // The source leaf was given no default value, yet its copy has one: an empty text with its
    // terminator.
    EXPECT_EQ(raw(leaf, ""), (RawValue{REG_SZ, "\0"s}));
}

TEST_F(RegKeyTest, DeletingValuesAndSubkeys) {
    ASSERT_EQ(m_key.SetValue(DWORD{1}, "Gone"), ERROR_SUCCESS);
    // Value names ignore case as key names do.
    EXPECT_EQ(m_key.DeleteValue("gone"), ERROR_SUCCESS);
    EXPECT_EQ(m_key.DeleteValue("gone"), ERROR_FILE_NOT_FOUND);

    CRegKey parent;
    makeKey(parent, m_key, "Parent\\Child");
    // A key with subkeys is refused, so the child has to go first; RecurseDeleteKey is the call
    // that takes both.
    EXPECT_EQ(m_key.DeleteSubKey("Parent"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(m_key.DeleteSubKey("Parent\\Child"), ERROR_SUCCESS);
    EXPECT_EQ(m_key.DeleteSubKey("Parent"), ERROR_SUCCESS);
}

} // namespace
