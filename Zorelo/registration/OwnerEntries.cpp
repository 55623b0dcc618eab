/*
 * Checks an owner's typed entries and moves them into a registration record by running one ordered
 * table of steps, each a check, a store or both. The table's order decides which failure is
 * reported first and how much of the record has changed by then. A separate function swaps a
 * trigger first name for a full set of test entries, which the caller can then pass through the
 * same steps.
 */
#include "Zorelo/registration/OwnerEntries.h"

#include "common/SmallHelpers.h"

#include <algorithm>

namespace {

using namespace record_fields;

constexpr BYTE kNameClasses = CHARCLASS_LENGTH | CHARCLASS_LETTER;
constexpr BYTE kUkPostcodeClasses = CHARCLASS_LENGTH | CHARCLASS_DIGIT | CHARCLASS_LETTER;
constexpr BYTE kPhoneClasses = CHARCLASS_LENGTH | CHARCLASS_DIGIT;

// The match is exact: a missing class fails, and so does an extra one. A name for which
// CHARCLASS_DIGIT is also reported is refused.
bool hasClasses(const std::string& text, BYTE classes) {
    return GetCharClasses(text) == classes;
}

// Looks at the length flag alone, so the kinds of characters don't matter for address, town and
// email.
bool isLong(const std::string& text) {
    return (GetCharClasses(text) & CHARCLASS_LENGTH) != 0;
}

// No selection (-1) is stored as 0xFF; the last country, index 21, is stored as 21.
BYTE selectionByte(int selection) {
    return selection == kNoSelection ? BYTE{0xFF} : static_cast<BYTE>(selection);
}

// The check runs before the store, and either pointer may be null. A step without a check can't
// fail; one without a store only guards later steps, as the first email step does: the email is
// written only once the confirmation matches as well.
struct Step {
    UINT failure; // 0: no check
    bool (*passes)(const OwnerEntries& entries);
    void (*store)(const OwnerEntries& entries, RegistrationRecord& record);
};

// The range is tested before kTitles is indexed, so -1 or 5 simply counts as not "Other"; index 4
// is the one that matches.
bool isOtherTitle(const OwnerEntries& e) {
    return e.title >= 0 && static_cast<std::size_t>(e.title) < kTitles.size() &&
           kTitles[e.title] == kOtherTitle;
}

// In the order the page checks them.
constexpr Step kSteps[] = {
    {0, nullptr,
     [](const OwnerEntries& e, RegistrationRecord& r) {
         PutFieldNumber(r, CountryIndex, selectionByte(e.country));
     }},
    {IDS_REG_NO_TITLE, [](const OwnerEntries& e) { return e.title != kNoSelection; }, nullptr},
    {IDS_REG_OTHER_TITLE_EMPTY,
     [](const OwnerEntries& e) { return !isOtherTitle(e) || !e.otherTitle.empty(); },
     [](const OwnerEntries& e, RegistrationRecord& r) {
         // For a listed title such as "Mrs." the record's TitleText is left as it was; TitleIndex
         // carries the choice.
         if (isOtherTitle(e))
             PutFieldText(r, TitleText, e.otherTitle);
     }},
    {0, nullptr,
     [](const OwnerEntries& e, RegistrationRecord& r) {
         // Stored after both title checks, so a refused title leaves the old index, although
         // CountryIndex has already been replaced.
         PutFieldNumber(r, TitleIndex, selectionByte(e.title));
     }},
    {IDS_REG_FIRST_NAME, [](const OwnerEntries& e) { return hasClasses(e.firstName, kNameClasses); },
     [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, FirstName, e.firstName); }},
    {IDS_REG_SURNAME, [](const OwnerEntries& e) { return hasClasses(e.surname, kNameClasses); },
     [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, Surname, e.surname); }},
    {IDS_REG_ADDRESS, [](const OwnerEntries& e) { return isLong(e.address1); },
     [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, Address1, e.address1); }},
    {0, nullptr, [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, Address2, e.address2); }},
    {IDS_REG_TOWN, [](const OwnerEntries& e) { return isLong(e.town); },
     [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, Town, e.town); }},
    {0, nullptr, [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, County, e.county); }},
    {IDS_REG_POSTCODE,
     [](const OwnerEntries& e) {
         // The format is checked for the UK only. With country 1, or none selected, even an empty
         // postcode passes and is stored.
         return e.country != kUkCountry || hasClasses(e.postcode, kUkPostcodeClasses);
     },
     [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, Postcode, e.postcode); }},
    {IDS_REG_PHONE,
     [](const OwnerEntries& e) {
         // One number of the right form is enough, whichever of the three it is.
         return hasClasses(e.evePhone, kPhoneClasses) || hasClasses(e.mobPhone, kPhoneClasses) ||
                hasClasses(e.dayPhone, kPhoneClasses);
     },
     [](const OwnerEntries& e, RegistrationRecord& r) {
         // All three are stored as typed, including those that did not match the phone classes.
         PutFieldText(r, EvePhone, e.evePhone);
         PutFieldText(r, DayPhone, e.dayPhone);
         PutFieldText(r, MobPhone, e.mobPhone);
     }},
    {0, nullptr, [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, Fax, e.fax); }},
    {IDS_REG_EMAIL, [](const OwnerEntries& e) { return isLong(e.email); }, nullptr},
    {IDS_REG_EMAIL_CONFIRMATION, [](const OwnerEntries& e) { return e.email == e.emailConfirmation; },
     [](const OwnerEntries& e, RegistrationRecord& r) { PutFieldText(r, Email, e.email); }},
};

// Made-up people at a made-up address; the numbers are drama numbers.
struct TestPerson {
    std::string_view trigger;
    std::string_view firstName;
    std::string_view surname;
    std::string_view email;
};
constexpr TestPerson kTestPeople[] = {
    {"kvq", "Testa", "Examplewood", "testa@example.invalid"},
    {"qj", "Trial", "Sampleton", "trial@example.invalid"},
};

} // namespace

// Nothing is rolled back on a failure. If the surname is refused, the country, title and first
// name are already new while the surname and everything after it keep their old values.
UINT StoreOwnerEntries(const OwnerEntries& entries, RegistrationRecord& record) {
    for (const Step& step : kSteps) {
        if (step.passes && !step.passes(entries))
            return step.failure;
        if (step.store)
            step.store(entries, record);
    }
    return 0;
}

std::optional<OwnerEntries> TestDataFor(const OwnerEntries& entries) {
    if (entries.title != kNoSelection)
        return std::nullopt;
    // The whole first name must equal the trigger, including case: "qj" matches, "QJ" does not.
    const auto* person = std::find_if(std::begin(kTestPeople), std::end(kTestPeople),
                                      [&](const TestPerson& p) { return entries.firstName == p.trigger; });
    if (person == std::end(kTestPeople))
        return std::nullopt;
    // Starting from a copy keeps the typed country, county, second address line and other title,
    // which are not replaced below.
    OwnerEntries filled = entries;
    // Choosing a title also means that a second call on the result returns nothing.
    filled.title = 0;
    filled.firstName = person->firstName;
    filled.surname = person->surname;
    // Both get the same text, so the confirmation check passes.
    filled.email = filled.emailConfirmation = person->email;
    filled.address1 = "1 Nowhere Lane";
    filled.town = "Testborough";
    filled.postcode = "ZZ99 9ZZ";
    filled.dayPhone = "01632 960001";
    filled.evePhone = "01632 960002";
    filled.mobPhone = "07700 900003";
    filled.fax = "01632 960004";
    return filled;
}
