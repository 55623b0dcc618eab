// The 720-byte record and the older document byte for byte, and their
// registry stores: the wizard's records, the device link's owner details and
// the dormant document operations.

#include "Zorelo/registration/DocumentStores.h"
#include "Zorelo/registration/OwnerDetailsStore.h"
#include "Zorelo/registration/RegistrationBuffers.h"
#include "Zorelo/registration/RegistrationStores.h"
#include "Zorelo/registration/RegistryRecordValues.h"
#include "common/SerialNumberText.h"
#include "tests/Zorelo/registration/RegistryFolder.h"

#include <gmock/gmock.h>

namespace {

using registration_testing::RegistryFolder;
using testing::Each;
using testing::ElementsAre;

// Pins the byte layout on plain buffers first, then goes through the registry with fixtures that
// build on one another: the base holds the registry folder, the next adds device settings, the
// last adds the document under the current user. Tests store a value, call the read or write
// function, and compare raw bytes or settings. Values are named by the serial text, so the number
// here and the names looked up must agree: the top byte 0x43 is the letter C and the rest,
// 0x000100, is 256.
constexpr DWORD kSerialNumber = 0x43000100; // "C00000256"

// Nothing is checked against the end of the bytes, so `offset + width` must lie within them. Tests
// that read stored values assert the size first.
std::string bytesAt(std::span<const BYTE> bytes, std::size_t offset, std::size_t width) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

// Where every field lies, written out once more by hand.
struct StoredField {
    // Held by reference, so the field constant must outlive the table. Its name labels a failed
    // expectation.
    const RecordField& field;
    std::size_t offset;
    std::size_t width;
};

// Rows run in ascending order and touch one another except at two gaps: 528 + 14 = 542 up to 596,
// and 596 + 116 = 712 up to 716. The last row ends at 716 + 4 = 720. A changed offset here would
// no longer match records already stored.
const StoredField kStoredLayout[] = {
    {record_fields::SerialText, 0, 12},
    {record_fields::PurchaseDate, 12, 4},
    {record_fields::RegisteredBefore, 16, 4},
    {record_fields::FirstName, 20, 50},
    {record_fields::Surname, 70, 50},
    {record_fields::TitleIndex, 120, 1},
    {record_fields::TitleText, 121, 12},
    {record_fields::Address1, 133, 64},
    {record_fields::Address2, 197, 64},
    {record_fields::Town, 261, 32},
    {record_fields::County, 293, 32},
    {record_fields::Postcode, 325, 10},
    {record_fields::CountryIndex, 335, 1},
    {record_fields::DayPhone, 336, 32},
    {record_fields::EvePhone, 368, 32},
    {record_fields::MobPhone, 400, 32},
    {record_fields::Fax, 432, 32},
    {record_fields::Email, 464, 64},
    {record_fields::VehicleAnswers, 528, 14},
    {record_fields::PurchaseAnswers, 596, 116},
    {record_fields::KeepInformed, 716, 4},
};

TEST(RegistrationRecordLayout, EveryFieldAtItsOffsetFullWidthWithoutTerminatorTheRestZero) {
    RegistrationRecord record{};
    RegistrationRecord expected{};
    // Each field gets its own letter, 'A' to 'U' for the 21 rows, so swapped or overlapping fields
    // show up in the final comparison.
    BYTE fill = 'A';
    for (const StoredField& stored : kStoredLayout) {
        EXPECT_EQ(stored.field.offset, stored.offset) << stored.field.name;
        EXPECT_EQ(stored.field.width, stored.width) << stored.field.name;
        // Five bytes too many, so the text has to be cut to the field's width, with a letter and
        // not a zero in the last byte.
        const std::string text(stored.width + 5, static_cast<char>(fill));
        PutFieldBytes(record, stored.field, text);
        // Uses the offset written by hand, so the expected record doesn't depend on the constants
        // under test.
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(stored.offset), stored.width, fill);
        EXPECT_EQ(FieldBytes(record, stored.field), text.substr(0, stored.width)) << stored.field.name;
        ++fill;
    }
    EXPECT_EQ(record, expected);
    // These are the two gaps. Text spilling out of the vehicle answers would land at 542, and out
    // of the purchase answers at 712.
    EXPECT_THAT(std::span(record).subspan(542, 54), Each(0));
    EXPECT_THAT(std::span(record).subspan(712, 4), Each(0));
}

TEST(RegistrationRecordLayout, AShorterTextZeroFillsItsFieldAndNumbersAreLittleEndian) {
    RegistrationRecord record{};
    // Fills the whole field first, so that an 'x' left behind after the short "Ng" would be seen.
    PutFieldBytes(record, record_fields::Surname, std::string(50, 'x'));
    PutFieldBytes(record, record_fields::Surname, "Ng");
    EXPECT_EQ(bytesAt(record, 70, 50), std::string("Ng") + std::string(48, '\0'));
    PutFieldNumber(record, record_fields::PurchaseDate, 0x12345678);
    EXPECT_THAT(std::span(record).subspan(12, 4), ElementsAre(0x78, 0x56, 0x34, 0x12));
    // Bytes 11 and 16 border the purchase date and show that the number took exactly bytes 12 to
    // 15.
    EXPECT_EQ(record[11], 0);
    EXPECT_EQ(record[16], 0);
    // The windows' UTF-8 is stored as Windows-1252.
    PutFieldText(record, record_fields::Town, "£5 Caf\u00e9");
    // Seven bytes, one for each character; in UTF-8 the pound sign and the accented letter would
    // take two each. The literal is split because "5" is also a hex digit.
    EXPECT_EQ(bytesAt(record, 261, 7), "\xA3"
                                       "5 Caf\xE9");
    EXPECT_EQ(FieldText(record, record_fields::Town), "£5 Caf\u00e9");
}

TEST(RegistrationDocumentLayout, TheSerialTextIsCutToItsFieldAndTheValueSitsAt1612) {
    RegistrationBuffers buffers;
    buffers.record.fill(7);
    // 4294967290 is 0xFFFFFFFA, so the value is stored as FA FF FF FF, and its ten digits take
    // bytes 8 to 17.
    PutDocumentSerial(buffers.document, 4294967290u);
    EXPECT_EQ(bytesAt(buffers.document, 8, 10), "4294967290");
    EXPECT_EQ(buffers.document[18], 0);
    EXPECT_THAT(std::span(buffers.document).subspan(1612, 4), ElementsAre(0xFA, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(DocumentSerialText(buffers.document), "4294967290");
    // Clears the record along with the document, which is why the record was filled with 7
    // beforehand.
    buffers.ZeroRegDocs("test");
    EXPECT_THAT(buffers.document, Each(0));
    EXPECT_THAT(buffers.record, Each(0));
}

// GoogleTest builds a new fixture for each test, so `registry` exists before the first store of a
// test and goes after its last. The first name in recordOf serves to tell two records with the
// same serial apart.
class RegistrationStores : public testing::Test {
protected:
    static RegistrationRecord recordOf(const std::string& serialText, const std::string& firstName) {
        RegistrationRecord record{};
        PutFieldBytes(record, record_fields::SerialText, serialText);
        PutFieldBytes(record, record_fields::FirstName, firstName);
        return record;
    }

    RegistryFolder registry;
};

TEST_F(RegistrationStores, FinishingTwiceLeavesOneValueHoldingTheSecondRecord) {
    const std::string serial = FormatSerialNumber(kSerialNumber);
    ASSERT_TRUE(WriteRegistrationRecord(recordOf(serial, "First")));
    const RegistrationRecord second = recordOf(serial, "Second");
    ASSERT_TRUE(WriteRegistrationRecord(second));
    // The serial text is the value's name, so the second store replaces the first instead of
    // adding a value.
    EXPECT_THAT(RegistryFolder::valueNames(HKEY_LOCAL_MACHINE, kRegistrationKey), ElementsAre(serial));
    RegistrationRecord read{};
    EXPECT_TRUE(ReadRegistrationRecord(serial, read));
    EXPECT_EQ(read, second);
}

TEST_F(RegistrationStores, AMissingRecordLeavesTheBufferAsItWas) {
    RegistrationRecord buffer{};
    buffer.fill(0x5A);
    // True is returned although nothing is stored under this serial, so the result doesn't tell a
    // caller that a record was found. ReadRegUserDetails differs: it returns false when there is
    // no record.
    EXPECT_TRUE(ReadRegistrationRecord("C00000001", buffer));
    EXPECT_THAT(buffer, Each(0x5A));
}

TEST_F(RegistrationStores, AFailedStoreIsReported) {
    // Must run before the registry is broken, so that the empty serial text is the sole cause of
    // this failure.
    EXPECT_FALSE(WriteRegistrationRecord(recordOf("", "Nameless")));
    registry.breakRegistry();
    EXPECT_FALSE(WriteRegistrationRecord(recordOf("C00000256", "Ann")));
    TorvaIISettings settings;
    settings.SerialNumber = kSerialNumber;
    EXPECT_FALSE(WriteRegUserDetails(settings));
}

// The settings carry the serial number that the helpers use for the value's name, so the functions
// under test and the helpers meet at the same value.
class OwnerDetailsStore : public RegistrationStores {
protected:
    OwnerDetailsStore() { settings.SerialNumber = kSerialNumber; }

    // A failed ASSERT leaves just this helper, and the calling test goes on.
    void storeOwnerRecord(const RegistrationRecord& record) {
        ASSERT_TRUE(WriteRecordValue(HKEY_LOCAL_MACHINE, kSyncSettingsKey, FormatSerialNumber(kSerialNumber),
                                     record));
    }
    // A missing value comes back as an empty vector, which the callers' size check catches before
    // they slice it.
    [[nodiscard]] std::vector<BYTE> storedOwnerRecord() const {
        return RegistryFolder::value(HKEY_LOCAL_MACHINE, kSyncSettingsKey, FormatSerialNumber(kSerialNumber))
            .value_or(std::vector<BYTE>{});
    }

    TorvaIISettings settings;
};

TEST_F(OwnerDetailsStore, WithoutARecordTheDevicesFieldsStay) {
    settings.FirstName = "Device";
    EXPECT_FALSE(ReadRegUserDetails(settings));
    EXPECT_EQ(settings.FirstName, "Device");
}

// The device's texts can be narrower than the record's: 50 bytes of first name are cut to 20 and
// 64 of email to 40, while the address keeps all 64.
TEST_F(OwnerDetailsStore, ReadingCopiesEachFieldCutToTheNarrowerWidthAlsoEmptyOnes) {
    RegistrationRecord record{};
    PutFieldBytes(record, record_fields::FirstName, std::string(50, 'f'));
    PutFieldBytes(record, record_fields::Surname, "Surname");
    PutFieldBytes(record, record_fields::Address1, std::string(64, 'a'));
    PutFieldBytes(record, record_fields::Email, std::string(64, 'e'));
    PutFieldBytes(record, record_fields::Postcode,
                  "\xA3"
                  "1");
    storeOwnerRecord(record);
    // Set beforehand so that the empty field in the record is seen to overwrite it.
    settings.DayPhone = "01632 960001";
    ASSERT_TRUE(ReadRegUserDetails(settings));
    EXPECT_EQ(settings.FirstName, std::string(20, 'f'));
    EXPECT_EQ(settings.Surname, "Surname");
    EXPECT_EQ(settings.Address, std::string(64, 'a'));
    EXPECT_EQ(settings.Email, std::string(40, 'e'));
    EXPECT_EQ(settings.Postcode, "£1");
    EXPECT_EQ(settings.DayPhone, "");
}

TEST_F(OwnerDetailsStore, WritingANewRecordFillsOnlyTheEightFields) {
    settings.FirstName = "Ann";
    settings.Address = std::string(100, 'a');
    settings.Email = "ann@example.invalid";
    ASSERT_TRUE(WriteRegUserDetails(settings));
    const std::vector<BYTE> stored = storedOwnerRecord();
    ASSERT_EQ(stored.size(), kRegistrationRecordSize);
    // The serial text at offset 0 stays zero in a new record; the serial is found in the value's
    // name alone.
    RegistrationRecord expected{};
    PutFieldBytes(expected, record_fields::FirstName, "Ann");
    PutFieldBytes(expected, record_fields::Address1, std::string(64, 'a'));
    PutFieldBytes(expected, record_fields::Email, "ann@example.invalid");
    // Reads as many bytes from `expected` as `stored` has, which is why the size is asserted
    // first.
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), expected.begin()));
}

TEST_F(OwnerDetailsStore, WritingKeepsTheOtherBytesOfAStoredRecord) {
    RegistrationRecord record{};
    record.fill(0x33);
    storeOwnerRecord(record);
    settings.Surname = std::string(30, 's');
    ASSERT_TRUE(WriteRegUserDetails(settings));
    const std::vector<BYTE> stored = storedOwnerRecord();
    ASSERT_EQ(stored.size(), kRegistrationRecordSize);
    // The surname is cut to 20 although the field holds 50, and the other 30 bytes are zeroed, so
    // no 0x33 is left in them.
    EXPECT_EQ(bytesAt(stored, 70, 50), std::string(20, 's') + std::string(30, '\0'));
    EXPECT_EQ(bytesAt(stored, 120, 13), std::string(13, '\x33'));
    // An empty setting is written too and clears the stored first name, unlike in the document,
    // where empty texts are skipped.
    EXPECT_EQ(bytesAt(stored, 20, 50), std::string(50, '\0'));
}

// Documents of this kind use the same key and value name as the owner record but sit under the
// current user, so the two don't collide.
class DocumentStores : public OwnerDetailsStore {
protected:
    [[nodiscard]] std::vector<BYTE> storedDocument() const {
        return RegistryFolder::value(HKEY_CURRENT_USER, kSyncSettingsKey, FormatSerialNumber(kSerialNumber))
            .value_or(std::vector<BYTE>{});
    }
};

TEST_F(DocumentStores, WritingCopiesOnlyTextsThatAreNotEmptyOrBlankFirst) {
    RegistrationDocument document{};
    PutFieldBytes(document, document_fields::Surname, "Kept");
    PutFieldBytes(document, document_fields::FirstName, "Old");
    ASSERT_TRUE(
        WriteRecordValue(HKEY_CURRENT_USER, kSyncSettingsKey, FormatSerialNumber(kSerialNumber), document));
    settings.FirstName = "New";
    settings.Surname = " blank";
    settings.Address = std::string(600, 'a');
    ASSERT_TRUE(WriteDocUserDetails(settings));
    // Writing changes the caller's settings as well: a text that begins with a blank is emptied,
    // and the stored surname survives.
    EXPECT_EQ(settings.Surname, "");
    const std::vector<BYTE> stored = storedDocument();
    ASSERT_EQ(stored.size(), kRegistrationDocumentSize);
    EXPECT_EQ(bytesAt(stored, 23, 20), std::string("New") + std::string(17, '\0'));
    EXPECT_EQ(bytesAt(stored, 43, 4), "Kept");
    // The 600 letters are cut to 100, leaving a zero as the 101st byte.
    EXPECT_EQ(bytesAt(stored, 63, 101), std::string(100, 'a') + '\0');
}

TEST_F(DocumentStores, ReadingFillsOnlyEmptyTexts) {
    RegistrationDocument document{};
    PutFieldBytes(document, document_fields::FirstName, "Stored");
    PutFieldBytes(document, document_fields::Surname, "Stored");
    PutFieldBytes(document, document_fields::MobPhone, "07700 900003");
    ASSERT_TRUE(
        WriteRecordValue(HKEY_CURRENT_USER, kSyncSettingsKey, FormatSerialNumber(kSerialNumber), document));
    settings.FirstName = "Typed";
    // A lone blank counts as empty, so the stored surname replaces it, while the typed first name
    // stays.
    settings.Surname = " ";
    ASSERT_TRUE(ReadDocUserDetails(settings));
    EXPECT_EQ(settings.FirstName, "Typed");
    EXPECT_EQ(settings.Surname, "Stored");
    EXPECT_EQ(settings.MobPhone, "07700 900003");
}

TEST_F(DocumentStores, ARegistrationDocumentIsMarkedAndStoredUnderItsSerialText) {
    RegistrationDocument document{};
    PutDocumentSerial(document, kSerialNumber);
    ASSERT_TRUE(WriteRegistrationDocument(document, 9));
    // The value's name comes from the serial text inside the document, so PutDocumentSerial has to
    // run before the store. This document goes under the local machine, not the current user.
    const auto stored = RegistryFolder::value(HKEY_LOCAL_MACHINE, kSyncSettingsKey, "C00000256");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), kRegistrationDocumentSize);
    // The 9 passed in lands in byte 1206, and the store itself sets the three bytes from 1208 to
    // 0xFF, since the document was zero there.
    EXPECT_THAT(std::span(*stored).subspan(1205, 6), ElementsAre(0, 9, 0, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(bytesAt(*stored, 8, 10), std::string("C00000256") + '\0');
}

} // namespace
