/*
 * Tests the registry calls on a store in the fixture's temporary folder, from typed data, rights
 * and name order to batches and two processes writing at once. SetUp() creates one settings key
 * with full rights, and the tests reach it through key(). put(), read(), subkeys() and
 * valueNames() wrap the size handling of the raw calls. After closeAllConnections() the handle in
 * key() no longer works, so tests that go on from there open the key anew.
 */
#include "platform/registry/Registry.h"
#include "platform/errors/Win32Errors.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/FileMode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::registry;
using registry_testing::ScopedKey;
using testing::ElementsAre;
using testing_support::modeOf;

namespace {

using Bytes = std::vector<BYTE>;

// A plain literal ends at its first zero, so bytesOf("abc") gives three bytes with no terminator.
// Data with zeros inside or at its end has to come as a string_view with its length.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

class RegistryTest : public registry_testing::RegistryFixture {
protected:
    static constexpr const char* kSettings = "Software\\Corvantis\\CorvantisSync Settings";

    // Makes the whole path, since the store starts empty. When this assertion fails, GoogleTest
    // does not run the test's body.
    void SetUp() override {
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, kSettings, KEY_ALL_ACCESS, m_key.out(), nullptr), 0);
    }

    [[nodiscard]] HKEY key() const { return m_key.get(); }

    // Passes the bytes as they are, so a text that needs a terminator must bring its own.
    static LONG put(HKEY key, const char* name, DWORD type, const Bytes& data) {
        return setValue(key, name, type, data.data(), static_cast<DWORD>(data.size()));
    }

    // The first call has no buffer and gives only type and size, the second fills a buffer of that
    // size. When the first fails, data keeps what it held.
    static LONG read(HKEY key, const char* name, DWORD& type, Bytes& data) {
        DWORD size = 0;
        if (LONG rc = queryValue(key, name, &type, nullptr, &size); rc != ERROR_SUCCESS)
            return rc;
        data.assign(size, 0);
        return queryValue(key, name, &type, data.data(), &size);
    }

    static std::vector<std::string> subkeys(HKEY key) {
        std::vector<std::string> names;
        char name[64];
        for (DWORD i = 0;; ++i) {
            // In goes the room in the buffer, out comes the name's length without its terminator,
            // so size must be set again on each round. Any error ends the list, not just the end
            // of the keys, so names have to fit in 63 bytes.
            DWORD size = sizeof name;
            if (enumKey(key, i, name, &size) != ERROR_SUCCESS)
                return names;
            names.emplace_back(name, size);
        }
    }

    static std::vector<std::string> valueNames(HKEY key) {
        std::vector<std::string> names;
        char name[64];
        for (DWORD i = 0;; ++i) {
            // The same rule as in subkeys(): the last call left the length of a name here. The
            // three null pointers leave out type and data.
            DWORD size = sizeof name;
            if (enumValue(key, i, name, &size, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                return names;
            names.emplace_back(name, size);
        }
    }

private:
    ScopedKey m_key;
};

struct TypedValue {
    const char* name;
    DWORD type;
    Bytes data;
};

// The types are stored as labels and the data is not touched: a REG_SZ without a terminator comes
// back without one, and zeros inside a list or binary value survive.
TEST_F(RegistryTest, TypedValuesComeBackByteForByteFromTheFile) {
    const std::vector<TypedValue> values = {
        {"Unterminated", REG_SZ, bytesOf("abc")},
        {"Terminated", REG_SZ, bytesOf(std::string_view("abc\0", 4))},
        {"Expand", REG_EXPAND_SZ, bytesOf(std::string_view("%TEMP%\0", 7))},
        {"Binary", REG_BINARY, {0x00, 0xFF, 0x00, 0x7F}},
        {"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"Quad", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"List", REG_MULTI_SZ, bytesOf(std::string_view("a\0bc\0\0", 6))},
        {"Empty", REG_NONE, {}},
        {"Utf8", REG_SZ,
         bytesOf("Gr\xC3\xB6\xC3\x9F"
                 "e")},
    };
    for (const TypedValue& value : values)
        ASSERT_EQ(put(key(), value.name, value.type, value.data), 0) << value.name;

    // A new connection has to read the values from the file. It also retires key(), hence the
    // second handle.
    closeAllConnections();
    ScopedKey reopened;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, kSettings, KEY_READ, reopened.out()), 0);
    for (const TypedValue& value : values) {
        // No value in the table has this type, so a type that read() failed to set would show.
        DWORD type = 99;
        Bytes data;
        ASSERT_EQ(read(reopened.get(), value.name, type, data), 0) << value.name;
        EXPECT_EQ(type, value.type) << value.name;
        EXPECT_EQ(data, value.data) << value.name;
    }
}

TEST_F(RegistryTest, SizeQueriesFollowTheWindowsPattern) {
    ASSERT_EQ(put(key(), "Text", REG_SZ, bytesOf(std::string_view("hello\0", 6))), 0);

    DWORD size = 0;
    DWORD type = 0;
    // Without a buffer the call succeeds and gives the size needed, here five letters and the
    // terminator.
    EXPECT_EQ(queryValue(key(), "Text", &type, nullptr, &size), 0);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(type, DWORD{REG_SZ});

    char small[4] = {'x', 'x', 'x', 'x'};
    size = sizeof small;
    // A buffer that is too small gives the size needed and is left untouched, with no part of the
    // text in it.
    EXPECT_EQ(queryValue(key(), "Text", nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::string(small, 4), "xxxx");

    char exact[6];
    size = sizeof exact;
    EXPECT_EQ(queryValue(key(), "Text", nullptr, reinterpret_cast<BYTE*>(exact), &size), 0);
    EXPECT_EQ(std::string(exact, 6), std::string("hello\0", 6));
    // A buffer without a size cannot be filled, since its room is unknown.
    EXPECT_EQ(queryValue(key(), "Text", nullptr, reinterpret_cast<BYTE*>(exact), nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, MissingKeysAndValuesGiveFileNotFound) {
    ScopedKey missing;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Software\\Nobody", KEY_READ, missing.out()), ERROR_FILE_NOT_FOUND);
    // The failed call leaves the handle null, so there is no key to close.
    EXPECT_EQ(missing.get(), nullptr);
    DWORD size = 0;
    EXPECT_EQ(queryValue(key(), "Nothing", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deleteValue(key(), "Nothing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deleteKey(key(), "Nothing"), ERROR_FILE_NOT_FOUND);
    // A handle that no call gave out is turned down as invalid; it must not be followed as a
    // pointer.
    EXPECT_EQ(queryValue(reinterpret_cast<HKEY>(std::uintptr_t{0x80000000}), "x", nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
}

// The rights belong to the handle and not to the key: key() can still do everything to the same
// key that reader and writer are refused.
TEST_F(RegistryTest, KeysOpenedWithoutARightRefuseWhatNeedsIt) {
    ASSERT_EQ(put(key(), "Speed", REG_DWORD, {1, 0, 0, 0}), 0);
    ScopedKey reader;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, kSettings, KEY_READ, reader.out()), 0);
    EXPECT_EQ(put(reader.get(), "Speed", REG_DWORD, {2, 0, 0, 0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(deleteValue(reader.get(), "Speed"), ERROR_ACCESS_DENIED);
    ScopedKey child;
    EXPECT_EQ(createKey(reader.get(), "New", KEY_ALL_ACCESS, child.out(), nullptr), ERROR_ACCESS_DENIED);

    ScopedKey writer;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, kSettings, KEY_SET_VALUE, writer.out()), 0);
    DWORD size = 0;
    // KEY_SET_VALUE alone allows writing but neither reading a value nor listing subkeys.
    EXPECT_EQ(queryValue(writer.get(), "Speed", nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(put(writer.get(), "Speed", REG_DWORD, {2, 0, 0, 0}), 0);
    char name[8];
    size = sizeof name;
    EXPECT_EQ(enumKey(writer.get(), 0, name, &size), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, CreateTellsWhetherTheKeyIsNewAndMakesTheWholePath) {
    DWORD disposition = 0;
    ScopedKey made;
    // None of the three keys exists yet, so one call makes A, then B in it, then C.
    ASSERT_EQ(createKey(key(), "A\\B\\C", KEY_ALL_ACCESS, made.out(), &disposition), 0);
    EXPECT_EQ(disposition, DWORD{REG_CREATED_NEW_KEY});
    ScopedKey again;
    // The same path in small letters finds the keys just made. The list below holds one name
    // because B and C lie deeper.
    ASSERT_EQ(createKey(key(), "a\\b\\c", KEY_ALL_ACCESS, again.out(), &disposition), 0);
    EXPECT_EQ(disposition, DWORD{REG_OPENED_EXISTING_KEY});
    EXPECT_THAT(subkeys(key()), ElementsAre("A"));
}

TEST_F(RegistryTest, NamesIgnoreCaseButKeepTheCaseTheyWereMadeWith) {
    ScopedKey upper;
    // Two backslashes in a row count as one separator, and the case of each part is ignored.
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, "SOFTWARE\\corvantis\\\\CORVANTISSYNC settings", KEY_ALL_ACCESS,
                      upper.out()),
              0);
    ASSERT_EQ(put(key(), "Speed", REG_DWORD, {1, 0, 0, 0}), 0);
    // This writes to the value made as "Speed" on the line before: the data becomes 2, the name
    // stays as it was.
    ASSERT_EQ(put(upper.get(), "SPEED", REG_DWORD, {2, 0, 0, 0}), 0);
    ASSERT_EQ(put(key(),
                  "Gr\xC3\xB6\xC3\x9F"
                  "e",
                  REG_DWORD, {3, 0, 0, 0}),
              0);

    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(read(key(), "speed", type, data), 0);
    EXPECT_EQ(data, (Bytes{2, 0, 0, 0}));
    // Case is ignored beyond ASCII too: C3 B6 is a small o with an umlaut and C3 96 the capital.
    // The C3 9F is the same in both spellings.
    ASSERT_EQ(read(key(),
                   "GR\xC3\x96\xC3\x9F"
                   "E",
                   type, data),
              0);
    EXPECT_EQ(data, (Bytes{3, 0, 0, 0}));
    EXPECT_THAT(valueNames(upper.get()), ElementsAre("Speed", "Gr\xC3\xB6\xC3\x9F"
                                                              "e"));

    ScopedKey software;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, "software", KEY_READ, software.out()), 0);
    EXPECT_THAT(subkeys(software.get()), ElementsAre("Corvantis"));
}

TEST_F(RegistryTest, SubkeysComeInNameOrderAndValuesInTheOrderFirstSet) {
    // '_' is 5F, between 'Z' at 5A and 'a' at 61. Compared as capitals it follows the letters;
    // compared as small letters it would come first.
    for (const char* name : {"beta", "_tail", "Alpha", "gamma"}) {
        ScopedKey sub;
        ASSERT_EQ(createKey(key(), name, KEY_ALL_ACCESS, sub.out(), nullptr), 0);
    }
    // Capitals decide, as on Windows: '_' sorts after the letters.
    EXPECT_THAT(subkeys(key()), ElementsAre("Alpha", "beta", "gamma", "_tail"));

    for (const char* name : {"Zulu", "Alpha", "Mike"})
        ASSERT_EQ(put(key(), name, REG_DWORD, {0, 0, 0, 0}), 0);
    // Setting a value again under another spelling changes its data but neither its place nor its
    // name.
    ASSERT_EQ(put(key(), "zulu", REG_DWORD, {1, 0, 0, 0}), 0);
    EXPECT_THAT(valueNames(key()), ElementsAre("Zulu", "Alpha", "Mike"));

    char name[64];
    DWORD size = sizeof name;
    // Three values have the indexes 0 to 2, so 3 is the first past the end. The four subkeys end
    // in the same way at 4.
    EXPECT_EQ(enumValue(key(), 3, name, &size, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    size = sizeof name;
    EXPECT_EQ(enumKey(key(), 4, name, &size), ERROR_NO_MORE_ITEMS);
    size = 5; // "Alpha" needs a sixth place for its terminator
    EXPECT_EQ(enumKey(key(), 0, name, &size), ERROR_MORE_DATA);
    // "Zulu" has four letters, so here too the terminator is what does not fit.
    size = 4;
    EXPECT_EQ(enumValue(key(), 0, name, &size, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    DWORD type = 0;
    BYTE data[2];
    DWORD dataSize = sizeof data;
    size = sizeof name;
    // The name fits but the two bytes for the data do not hold a REG_DWORD. dataSize then tells
    // the four bytes needed.
    EXPECT_EQ(enumValue(key(), 1, name, &size, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 4u);
}

TEST_F(RegistryTest, DeletingAKeyWithSubkeysIsRefusedAndADeletedKeySaysSo) {
    ScopedKey parent;
    ScopedKey child;
    ASSERT_EQ(createKey(key(), "Parent", KEY_ALL_ACCESS, parent.out(), nullptr), 0);
    ASSERT_EQ(createKey(parent.get(), "Child", KEY_ALL_ACCESS, child.out(), nullptr), 0);
    // A key goes only when nothing lies below it, so the child has to be deleted first, by a path
    // that starts at key().
    EXPECT_EQ(deleteKey(key(), "Parent"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(deleteKey(key(), "Parent\\Child"), 0);

    DWORD size = 0;
    // The handle to the deleted child stays open. Reading, writing and creating below it all say
    // that the key is gone, rather than bringing it back.
    EXPECT_EQ(queryValue(child.get(), "x", nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(put(child.get(), "x", REG_DWORD, {0, 0, 0, 0}), ERROR_KEY_DELETED);
    ScopedKey under;
    EXPECT_EQ(createKey(child.get(), "Under", KEY_ALL_ACCESS, under.out(), nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(deleteKey(key(), "Parent"), 0);
    // An empty path names the root itself, which cannot be deleted.
    EXPECT_EQ(deleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, DeletingATreeTakesEverythingBelow) {
    ScopedKey deep;
    ASSERT_EQ(createKey(key(), "Tree\\A\\B", KEY_ALL_ACCESS, deep.out(), nullptr), 0);
    ASSERT_EQ(put(deep.get(), "v", REG_DWORD, {1, 0, 0, 0}), 0);
    // Unlike deleteKey(), this takes a key with its subkeys, and the name is matched without
    // regard to case. The handle opened deep inside then reports its key as deleted.
    EXPECT_EQ(deleteKeyTree(key(), "tree"), 0);
    EXPECT_TRUE(subkeys(key()).empty());
    DWORD size = 0;
    EXPECT_EQ(queryValue(deep.get(), "v", nullptr, nullptr, &size), ERROR_KEY_DELETED);
}

TEST_F(RegistryTest, DefaultValuesAreTheEmptyName) {
    // A null name and an empty one mean the same value: it is written with the first and read with
    // the second.
    ASSERT_EQ(put(key(), nullptr, REG_SZ, bytesOf(std::string_view("main\0", 5))), 0);
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(read(key(), "", type, data), 0);
    EXPECT_EQ(data, bytesOf(std::string_view("main\0", 5)));

    char text[16];
    DWORD size = sizeof text;
    ASSERT_EQ(queryDefaultValue(HKEY_CURRENT_USER, kSettings, text, &size), 0);
    EXPECT_EQ(std::string(text, size), std::string("main\0", 5));

    // No key named Program exists yet, so the call has to make it. The text is stored with a
    // terminator, which makes 7 bytes of "lodrun".
    ASSERT_EQ(setDefaultValue(key(), "Program", "lodrun"), 0);
    size = sizeof text;
    ASSERT_EQ(queryDefaultValue(key(), "Program", text, &size), 0);
    EXPECT_EQ(std::string(text, size), std::string("lodrun\0", 7));

    ScopedKey bare;
    ASSERT_EQ(createKey(key(), "Bare", KEY_ALL_ACCESS, bare.out(), nullptr), 0);
    size = sizeof text;
    // A key that never got a default value reads as an empty text and not as an error; the size of
    // 1 is its terminator.
    ASSERT_EQ(queryDefaultValue(key(), "Bare", text, &size), 0);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(text[0], '\0');
    size = 1;
    EXPECT_EQ(queryDefaultValue(key(), "Program", text, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);
}

TEST_F(RegistryTest, StoreFilesArePrivate) {
    // The write comes first and the connection stays open, so that the -wal and -shm files are
    // there to be checked.
    ASSERT_EQ(put(key(), "Speed", REG_DWORD, {1, 0, 0, 0}), 0);
    EXPECT_EQ(modeOf(storeFolder()), 0700u);
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(modeOf(storeFolder() + "/HKEY_CURRENT_USER.db" + suffix), 0600u) << suffix;
}

TEST_F(RegistryTest, ClosingTheConnectionsRetiresOldKeysSafely) {
    closeAllConnections();
    DWORD size = 0;
    // A handle from before the closing is refused instead of reaching a connection that is gone.
    EXPECT_EQ(queryValue(key(), "Speed", nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    HKEY fresh = nullptr;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, kSettings, KEY_READ, &fresh), 0);
    // The new handle works: what is missing is the value, which no one has set.
    EXPECT_EQ(queryValue(fresh, "Speed", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    closeAllConnections();
    // Closing a key still succeeds after its connection has gone, which the ScopedKey members of
    // these tests rely on, but only once.
    EXPECT_EQ(closeKey(fresh), 0);
    EXPECT_EQ(closeKey(fresh), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ABatchLandsWholeOnCommitAndNotAtAllOtherwise) {
    {
        // The batch covers the writes made through key() to the same root, though they never
        // mention it. Without commit() they are dropped at the end of the block.
        WriteBatch dropped(HKEY_CURRENT_USER);
        ASSERT_EQ(dropped.status(), 0);
        ASSERT_EQ(put(key(), "Dropped", REG_DWORD, {1, 0, 0, 0}), 0);
    }
    {
        WriteBatch kept(HKEY_CURRENT_USER);
        ASSERT_EQ(put(key(), "Kept", REG_DWORD, {1, 0, 0, 0}), 0);
        ScopedKey sub;
        ASSERT_EQ(createKey(key(), "Sub", KEY_ALL_ACCESS, sub.out(), nullptr), 0);
        EXPECT_EQ(kept.commit(), 0);
    }
    // Only what the second batch wrote is there, the new subkey as well as the value.
    EXPECT_THAT(valueNames(key()), ElementsAre("Kept"));
    EXPECT_THAT(subkeys(key()), ElementsAre("Sub"));
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kWritesPerProcess = 200;
    // Closed before the forks, so that each child opens a connection of its own instead of
    // inheriting the parent's.
    closeAllConnections();
    std::vector<pid_t> writers;
    for (const char* prefix : {"first", "second"}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            HKEY own = nullptr;
            // The comparison counts as 1 when the key cannot be made, and each failed write adds
            // another.
            int failures = createKey(HKEY_CURRENT_USER, kSettings, KEY_ALL_ACCESS, &own, nullptr) != 0;
            for (DWORD i = 0; i < kWritesPerProcess; ++i) {
                const std::string name = prefix + std::to_string(i);
                failures += setValue(own, name.c_str(), REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4) != 0;
            }
            closeAllConnections();
            // _exit() ends the child without running the exit handlers and destructors it
            // inherited from the test program. GoogleTest assertions in the child would not reach
            // the parent, so the exit code carries the result.
            _exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ScopedKey reader;
    ASSERT_EQ(openKey(HKEY_CURRENT_USER, kSettings, KEY_READ, reader.out()), 0);
    // The prefixes keep the names apart, so 400 values must be there; a lost write would make the
    // list shorter.
    EXPECT_EQ(valueNames(reader.get()).size(), 2u * kWritesPerProcess);
}

} // namespace
