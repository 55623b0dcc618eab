/*
 * Imports .reg files into the fixture's fresh store and reads the values back through the registry
 * calls. The tests cover REGEDIT4 bytes and version 5 UTF-16, deletions, and faulty files, which
 * must name their line and leave no key behind. importText() writes the bytes to a temporary file
 * and imports it; valueOf() then gives the type and raw data, so terminators and UTF-8 bytes are
 * compared too.
 */
#include "platform/registry/RegFileImport.h"
#include "platform/errors/Win32Errors.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::registry;
using registry_testing::ScopedKey;
using testing::StartsWith;

namespace {

// The default, REG_NONE without data, is also what valueOf() gives for a missing key or value, so
// a comparison with StoredValue{} shows that a value is gone.
struct StoredValue {
    DWORD type = REG_NONE;
    std::string data;
    bool operator==(const StoredValue&) const = default;
};

// GoogleTest finds this through argument-dependent lookup and uses it in failure messages, where
// PrintToString() escapes the zero bytes in the data.
void PrintTo(const StoredValue& value, std::ostream* out) {
    *out << "type " << value.type << " data \"" << testing::PrintToString(value.data) << "\"";
}

// Version 5 files are UTF-16LE behind a byte-order mark.
std::string version5(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // The low byte goes first, so U+20AC becomes AC 20. A character above U+FFFF arrives here
        // as two surrogate units, each written the same way.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class RegFileImportTest : public registry_testing::RegistryFixture {
protected:
    RegImportResult importText(const std::string& bytes) {
        const std::string path = m_files.file("import.reg");
        testing_support::writeFile(path, bytes);
        return importRegFile(path);
    }

    // Asks twice: without a buffer for the type and size, then for the data in a buffer of that
    // size. A null name reads the key's default value.
    static StoredValue valueOf(HKEY root, const char* path, const char* name) {
        ScopedKey key;
        StoredValue value;
        DWORD size = 0;
        if (openKey(root, path, KEY_READ, key.out()) != 0 ||
            queryValue(key.get(), name, &value.type, nullptr, &size) != 0)
            return {};
        value.data.assign(size, '\0');
        if (queryValue(key.get(), name, nullptr, reinterpret_cast<BYTE*>(value.data.data()), &size) != 0)
            return {};
        return value;
    }

    static bool keyExists(HKEY root, const char* path) {
        ScopedKey key;
        return openKey(root, path, KEY_READ, key.out()) == 0;
    }

    // Stores the text "x" with its terminator, hence the size of 2. A failed assertion ends only
    // this helper, not the test that called it.
    static void putText(const char* path, const char* name) {
        ScopedKey key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, key.out(), nullptr), 0);
        ASSERT_EQ(setValue(key.get(), name, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), 0);
    }

private:
    testing_support::TempFolder m_files;
};

using namespace std::string_literals;

// The literal holds the file's raw bytes. In Windows-1252 E9 is an e with an acute accent and 80
// is the euro sign, so they come back as C3 A9 and E2 82 AC. The same happens to the E9 inside the
// hex(7) list, since that is a text type, while plain hex data stays byte for byte. The backslash
// that ends the "Block" line carries its bytes on to the next line.
TEST_F(RegFileImportTest, Regedit4FilesAreWindows1252AndBecomeUtf8) {
    const std::string file = "REGEDIT4\r\n"
                             "\r\n"
                             "; settings of the sync program\r\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\Corvantis\\CorvantisSync Settings]\r\n"
                             "@=\"default\"\r\n"
                             "\"Path\"=\"C:\\\\Program Files\\\\Corvantis \\\"Sync\\\"\"\r\n"
                             "\"Caf\xE9\"=\"\x80 5\"\r\n"
                             "\"Port\"=dword:0000000a\r\n"
                             "\"Block\"=hex:00,01,\\\r\n"
                             "  ff\r\n"
                             "\"Expand\"=hex(2):25,54,00\r\n"
                             "\"List\"=hex(7):61,00,e9,00,00\r\n"
                             "\r\n"
                             "[HKCU\\Software\\Corvantis\\Other]\r\n"
                             "\"Quad\" = hex(b):01,00,00,00,00,00,00,00\r\n";
    const RegImportResult result = importText(file);
    ASSERT_TRUE(result.ok()) << result.message;

    const char* sync = "Software\\Corvantis\\CorvantisSync Settings";
    // The null name reads what the "@" line set. The s suffix keeps the written \0 in the string,
    // so the stored terminator is compared as well.
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, sync, nullptr), (StoredValue{REG_SZ, "default\0"s}));
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, sync, "Path"),
              (StoredValue{REG_SZ, "C:\\Program Files\\Corvantis \"Sync\"\0"s}));
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, sync, "Caf\xC3\xA9"), (StoredValue{REG_SZ, "\xE2\x82\xAC 5\0"s}));
    // The number is stored with its low byte first: 0000000a becomes 0A 00 00 00.
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, sync, "Port"), (StoredValue{REG_DWORD, "\x0A\0\0\0"s}));
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, sync, "Block"), (StoredValue{REG_BINARY, "\x00\x01\xFF"s}));
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, sync, "Expand"), (StoredValue{REG_EXPAND_SZ, "%T\0"s}));
    EXPECT_EQ(valueOf(HKEY_LOCAL_MACHINE, sync, "List"), (StoredValue{REG_MULTI_SZ, "a\0\xC3\xA9\0\0"s}));
    // The type in hex(b) is itself hexadecimal, so it is stored as 11. The line also shows that
    // HKCU stands for HKEY_CURRENT_USER and that spaces around the equals sign do no harm.
    EXPECT_EQ(valueOf(HKEY_CURRENT_USER, "Software\\Corvantis\\Other", "Quad"),
              (StoredValue{11, "\x01\0\0\0\0\0\0\0"s}));
}

struct Regedit4Text {
    const char* kind;
    std::string bytes; // the text as the file holds it
    std::string stored;
};

// Data of a text type as the bytes of a hex(2) value.
std::string hexExpandValue(std::string_view bytes) {
    std::string hex = "hex(2):";
    for (const char c : bytes) {
        char byte[4];
        // Two digits, the comma and snprintf's terminator fill the four places. The cast keeps a
        // byte above 7F from turning into a negative number with more digits.
        std::snprintf(byte, sizeof byte, "%02x,", static_cast<unsigned char>(c));
        hex += byte;
    }
    // The last 00 is the text's terminator and also completes the trailing comma: "%T" gives
    // hex(2):25,54,00.
    return hex + "00";
}

// A REGEDIT4 text is UTF-8 where it is valid UTF-8, as the suite writes it,
// and otherwise Windows-1252, as Windows writes it.
TEST_F(RegFileImportTest, Regedit4TextsAreUtf8WhereValidElseWindows1252) {
    // The mixed case shows that a text is decoded as a whole. The lone E9 is not valid UTF-8, so
    // even the valid pair C3 A9 before it is read as two Windows-1252 characters.
    const std::vector<Regedit4Text> texts = {
        {"ASCII", "/opt/suite/Lodrun", "/opt/suite/Lodrun"},
        {"UTF-8", "/home/\u00e9/\u00f6/\u0141\u00f3d\u017a/\u041c\u043e\u0441\u043a\u0432\u0430",
         "/home/\u00e9/\u00f6/\u0141\u00f3d\u017a/\u041c\u043e\u0441\u043a\u0432\u0430"},
        {"Windows-1252",
         "/home/T\xE9l\xE9"
         "chargements \x80",
         "/home/T\u00e9l\u00e9"
         "chargements \u20ac"},
        {"UTF-8 and Windows-1252 mixed", "\u00e9 and \xE9", "\u00c3\u00a9 and \u00e9"},
    };
    // Each text serves as value name, as quoted data and as hex(2) data, so all three must decode
    // alike. It goes between the quotes unescaped and so may hold no quote or backslash.
    for (const Regedit4Text& text : texts) {
        const RegImportResult result =
            importText("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Texts]\n\"" + text.bytes + "\"=\"" +
                       text.bytes + "\"\n\"Hex\"=" + hexExpandValue(text.bytes) + "\n");
        ASSERT_TRUE(result.ok()) << text.kind << ": " << result.message;
        EXPECT_EQ(valueOf(HKEY_CURRENT_USER, "Software\\Texts", text.stored.c_str()),
                  (StoredValue{REG_SZ, text.stored + '\0'}))
            << text.kind;
        EXPECT_EQ(valueOf(HKEY_CURRENT_USER, "Software\\Texts", "Hex"),
                  (StoredValue{REG_EXPAND_SZ, text.stored + '\0'}))
            << text.kind;
    }
}

// Text types in hex are UTF-16LE here as well: the six bytes of "Expand" become the three of "%T"
// and its terminator. The surrogate pair of U+1F600 becomes the four UTF-8 bytes F0 9F 98 80.
TEST_F(RegFileImportTest, Version5FilesAreUtf16AndBecomeUtf8) {
    const std::string file = version5(u"Windows Registry Editor Version 5.00\n"
                                      u"\n"
                                      u"[HKEY_CURRENT_USER\\Software\\Corvantis\\\u00DCnicode]\n"
                                      u"\"Name\"=\"\u20AC and \U0001F600\"\n"
                                      u"\"Expand\"=hex(2):25,00,54,00,00,00\n"
                                      u"\"Count\"=dword:ffffffff\n");
    const RegImportResult result = importText(file);
    ASSERT_TRUE(result.ok()) << result.message;

    const char* key = "Software\\Corvantis\\\xC3\x9Cnicode";
    EXPECT_EQ(valueOf(HKEY_CURRENT_USER, key, "Name"),
              (StoredValue{REG_SZ, "\xE2\x82\xAC and \xF0\x9F\x98\x80\0"s}));
    EXPECT_EQ(valueOf(HKEY_CURRENT_USER, key, "Expand"), (StoredValue{REG_EXPAND_SZ, "%T\0"s}));
    EXPECT_EQ(valueOf(HKEY_CURRENT_USER, key, "Count"), (StoredValue{REG_DWORD, "\xFF\xFF\xFF\xFF"s}));
}

// Gone has a subkey, so its deletion has to take the whole tree. Deleting a key or value that is
// not there leaves the result ok.
TEST_F(RegFileImportTest, DeletionsRemoveTreesAndValuesAndIgnoreWhatIsAbsent) {
    putText("Software\\Gone\\Deep", "v");
    putText("Software\\Keep", "Old");
    putText("Software\\Keep", "Stay");
    const RegImportResult result = importText("REGEDIT4\n"
                                              "[-HKEY_CURRENT_USER\\Software\\Gone]\n"
                                              "[-HKEY_CURRENT_USER\\Software\\NeverWas]\n"
                                              "[HKEY_CURRENT_USER\\Software\\Keep]\n"
                                              "\"Old\"=-\n"
                                              "\"Missing\"=-\n");
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Software\\Gone"));
    EXPECT_EQ(valueOf(HKEY_CURRENT_USER, "Software\\Keep", "Old"), StoredValue{});
    EXPECT_EQ(valueOf(HKEY_CURRENT_USER, "Software\\Keep", "Stay"), (StoredValue{REG_SZ, "x\0"s}));
}

struct FaultyFile {
    const char* fault;
    std::string text;
    int line;
};

TEST_F(RegFileImportTest, AFaultyFileIsRefusedWithItsLineAndWritesNothing) {
    const std::string good = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Partial]\n\"a\"=\"1\"\n";
    const std::vector<FaultyFile> files = {
        {"wrong header", "REGEDIT5\n[HKEY_CURRENT_USER\\Software\\Partial]\n", 1},
        {"version 5 without UTF-16", "Windows Registry Editor Version 5.00\n", 1},
        {"unknown root", good + "[HKEY_CLASSES_ROOT\\X]\n", 4},
        {"dword too long", good + "\"b\"=dword:123456789\n", 4},
        {"unknown escape", good + "\"b\"=\"bad \\q\"\n", 4},
        {"open quote", good + "\"b\"=\"no end\n", 4},
        {"bad hex byte", good + "\"b\"=hex:01,zz\n", 4},
        {"continued past the end", good + "\"b\"=hex:01,\\\n", 4},
        {"stray text", good + "garbage\n", 4},
        {"no equals sign", good + "\"b\" \"c\"\n", 4},
        {"root deletion", good + "[-HKEY_CURRENT_USER]\n", 4},
        {"value before any key", "REGEDIT4\n\"a\"=\"1\"\n", 2},
        {"broken UTF-16", version5(u"Windows Registry Editor Version 5.00\r\n\xD800"), 2},
    };
    // The cases share one store, so a key left by one would fail those after it as well.
    for (const FaultyFile& file : files) {
        const RegImportResult result = importText(file.text);
        EXPECT_EQ(result.status, ERROR_INVALID_DATA) << file.fault;
        EXPECT_EQ(result.line, file.line) << file.fault;
        EXPECT_THAT(result.message, StartsWith("line " + std::to_string(file.line) + ": ")) << file.fault;
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, "Software\\Partial")) << file.fault;
    }
}

TEST_F(RegFileImportTest, AMissingFileIsReported) {
    const RegImportResult result = importRegFile(storeFolder() + "/none.reg");
    EXPECT_EQ(result.status, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(result.ok());
}

} // namespace
