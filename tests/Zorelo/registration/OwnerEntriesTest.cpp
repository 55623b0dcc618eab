// The owner details page's checks in their order, and what a passing entry
// leaves in the record.

#include "Zorelo/registration/OwnerEntries.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::Each;

// Starts from one set of owner entries that passes and lets each table case spoil or vary it, so
// the code returned by StoreOwnerEntries can be traced to that one change. The parameterised test
// looks at the returned code alone; the plain tests after it look at the bytes left in the record,
// both after a pass and after a failure part way through. The last test covers TestDataFor, whose
// result has to get through the same checks. Entries not set here, such as the other title and the
// evening phone, keep their defaults, and several cases rely on that.
OwnerEntries validEntries() {
    OwnerEntries e;
    e.title = 1;
    e.firstName = "Ann";
    e.surname = "Example";
    e.address1 = "1 Nowhere Lane";
    e.town = "Testborough";
    e.postcode = "ZZ99 9ZZ";
    e.country = 0;
    e.dayPhone = "01632 960001";
    e.email = e.emailConfirmation = "ann@example.invalid";
    return e;
}

// `name` becomes the last part of the GoogleTest test name, so it must be unique in the table and
// free of spaces and punctuation. `change` edits a fresh copy of the valid entries, so cases can't
// affect one another.
struct EntryCase {
    const char* name;
    std::function<void(OwnerEntries&)> change;
    UINT failure; // 0: passes
};

class OwnerEntryChecks : public testing::TestWithParam<EntryCase> {};

TEST_P(OwnerEntryChecks, FailWithTheTextOfTheFirstFailingEntry) {
    OwnerEntries entries = validEntries();
    GetParam().change(entries);
    RegistrationRecord record{};
    EXPECT_EQ(StoreOwnerEntries(entries, record), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OwnerEntryChecks,
    testing::Values(
        EntryCase{"AllValid", [](OwnerEntries&) {}, 0},
        EntryCase{"HyphenAndApostropheInNames",
                  [](OwnerEntries& e) {
                      // Hyphen and apostrophe are accepted in names, while the cases below show
                      // that a digit, a full stop or a pound sign is not.
                      e.firstName = "Mary-Jo";
                      e.surname = "O'Brien";
                  },
                  0},
        EntryCase{"DigitInFirstName", [](OwnerEntries& e) { e.firstName = "Ann2"; }, IDS_REG_FIRST_NAME},
        EntryCase{"FullStopInFirstName", [](OwnerEntries& e) { e.firstName = "A.nn"; }, IDS_REG_FIRST_NAME},
        EntryCase{"OneLetterFirstName", [](OwnerEntries& e) { e.firstName = "A"; }, IDS_REG_FIRST_NAME},
        EntryCase{"PoundSignInSurname", [](OwnerEntries& e) { e.surname = "Ex£mple"; }, IDS_REG_SURNAME},
        EntryCase{"NoTitle", [](OwnerEntries& e) { e.title = kNoSelection; }, IDS_REG_NO_TITLE},
        EntryCase{"OtherWithEmptyTitle", [](OwnerEntries& e) { e.title = 4; }, IDS_REG_OTHER_TITLE_EMPTY},
        EntryCase{"OtherWithTitle",
                  [](OwnerEntries& e) {
                      // Title 4 is the choice that needs a text of its own. The case above leaves
                      // that text empty and fails; with "Dr" the same choice passes.
                      e.title = 4;
                      e.otherTitle = "Dr";
                  },
                  0},
        EntryCase{"ShortAddress", [](OwnerEntries& e) { e.address1 = "1"; }, IDS_REG_ADDRESS},
        EntryCase{"ShortTown", [](OwnerEntries& e) { e.town = "T"; }, IDS_REG_TOWN},
        EntryCase{"UkPostcodeWithHyphen", [](OwnerEntries& e) { e.postcode = "ZZ99-9ZZ"; }, 0},
        EntryCase{"UkPostcodeOfLettersOnly", [](OwnerEntries& e) { e.postcode = "ZZ ZZ"; }, IDS_REG_POSTCODE},
        EntryCase{"UkPostcodeWithAFullStop", [](OwnerEntries& e) { e.postcode = "ZZ9.9ZZ"; },
                  IDS_REG_POSTCODE},
        EntryCase{"AnyPostcodeForNl",
                  [](OwnerEntries& e) {
                      // The postcode rules hold for country 0. With country 1 even "?" passes.
                      e.country = 1;
                      e.postcode = "?";
                  },
                  0},
        EntryCase{"AnyPostcodeWithoutCountry",
                  [](OwnerEntries& e) {
                      // No country is a valid choice, unlike no title, and an empty postcode then
                      // passes too.
                      e.country = kNoSelection;
                      e.postcode = "";
                  },
                  0},
        EntryCase{"PhonesWithPlusSigns",
                  [](OwnerEntries& e) { e.dayPhone = e.evePhone = e.mobPhone = "+44 1632 960001"; },
                  IDS_REG_PHONE},
        EntryCase{"OnlyAnEveningPhone",
                  [](OwnerEntries& e) {
                      // One acceptable number among the phones is enough, and the unacceptable
                      // "+44" beside it doesn't block the page.
                      e.dayPhone = "+44";
                      e.evePhone = "01632 960002";
                  },
                  0},
        EntryCase{"NoPhones", [](OwnerEntries& e) { e.dayPhone = ""; }, IDS_REG_PHONE},
        EntryCase{"ShortEmail", [](OwnerEntries& e) { e.email = e.emailConfirmation = "a"; }, IDS_REG_EMAIL},
        EntryCase{"ConfirmationDiffersInCase",
                  [](OwnerEntries& e) { e.emailConfirmation = "Ann@example.invalid"; },
                  IDS_REG_EMAIL_CONFIRMATION}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Returns the field at its full width with its zero padding, where FieldBytes gives the text
// without it. Use this one when the padding itself is under test.
std::string bytesAt(const RegistrationRecord& record, const RecordField& field) {
    return std::string(record.begin() + static_cast<std::ptrdiff_t>(field.offset),
                       record.begin() + static_cast<std::ptrdiff_t>(field.end()));
}

TEST(OwnerEntries, PassingEntriesLandInTheirFieldsAsWindows1252) {
    OwnerEntries entries = validEntries();
    entries.title = 4;
    entries.otherTitle = "Dr";
    entries.address2 = "Flat £2";
    entries.county = "Shire";
    entries.fax = "01632 960004";
    RegistrationRecord record{};
    ASSERT_EQ(StoreOwnerEntries(entries, record), 0u);
    EXPECT_EQ(record[record_fields::TitleIndex.offset], 4);
    EXPECT_EQ(record[record_fields::CountryIndex.offset], 0);
    // Two letters and ten zeros make up the 12 bytes of the field.
    EXPECT_EQ(bytesAt(record, record_fields::TitleText), std::string("Dr") + std::string(10, '\0'));
    // The pound sign takes one byte, 0xA3, so "Flat £2" is 7 bytes and the eighth is padding. The
    // literal is split because "2" would otherwise be read as part of the hex escape, and the
    // length 8 is given because the text holds a zero byte.
    EXPECT_EQ(bytesAt(record, record_fields::Address2).substr(0, 8), std::string("Flat \xA3"
                                                                                 "2\0",
                                                                                 8));
    EXPECT_EQ(FieldBytes(record, record_fields::Email), "ann@example.invalid");
    EXPECT_EQ(FieldBytes(record, record_fields::Fax), "01632 960004");
    EXPECT_EQ(FieldBytes(record, record_fields::County), "Shire");
}

TEST(OwnerEntries, AFailureKeepsWhatWasStoredBeforeItAndNothingAfter) {
    OwnerEntries entries = validEntries();
    // No selection is stored as 0xFF. Country 0 would look the same as the zeroed record and prove
    // nothing about the store.
    entries.country = kNoSelection;
    entries.town = "";
    RegistrationRecord record{};
    EXPECT_EQ(StoreOwnerEntries(entries, record), IDS_REG_TOWN);
    EXPECT_EQ(record[record_fields::CountryIndex.offset], 0xFF);
    EXPECT_EQ(FieldBytes(record, record_fields::Address1), "1 Nowhere Lane");
    // The entries do hold a valid postcode, so zeros here show that storing stopped at the town.
    EXPECT_THAT(std::span(record).subspan(record_fields::Postcode.offset, 10), Each(0));
}

TEST(OwnerEntries, ATriggerTextFillsTestDataOnlyWithoutATitle) {
    OwnerEntries entries;
    entries.firstName = "kvq";
    const auto first = TestDataFor(entries);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, 0);
    // A second trigger text gives another first name with the same address.
    entries.firstName = "qj";
    const auto second = TestDataFor(entries);
    ASSERT_TRUE(second);
    EXPECT_NE(second->firstName, first->firstName);
    EXPECT_EQ(second->address1, first->address1);
    RegistrationRecord record{};
    EXPECT_EQ(StoreOwnerEntries(*first, record), 0u);
    // Title 0 is a real selection, so it turns the test data off even though the first name is
    // still a trigger.
    entries.title = 0;
    EXPECT_FALSE(TestDataFor(entries));
    // The title is taken back first, so that the refusal below can come only from the capitals:
    // trigger texts are matched by case.
    entries.title = kNoSelection;
    entries.firstName = "KVQ";
    EXPECT_FALSE(TestDataFor(entries));
}

} // namespace
