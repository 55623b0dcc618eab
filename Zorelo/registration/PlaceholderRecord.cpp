/*
 * Builds a registration record filled with fixed placeholder texts and numbers, with only the
 * serial text and the purchase date coming from the caller. It stores nothing itself; the finished
 * record is returned by value.
 */
#include "Zorelo/registration/PlaceholderRecord.h"

#include <string_view>

namespace {

using namespace record_fields;

constexpr std::string_view kPlaceholderText = "NL Unit";
constexpr std::string_view kPlaceholderNumber = "00000";
constexpr DWORD kPlaceholderFlag = 1;

struct PlaceholderText {
    // A reference, so the field description must outlive the table.
    const RecordField& field;
    std::string_view text;
};

constexpr PlaceholderText kTexts[] = {
    {FirstName, kPlaceholderText},  {Surname, kPlaceholderText},    {TitleText, kPlaceholderText},
    {Address1, kPlaceholderText},   {Address2, kPlaceholderText},   {Town, kPlaceholderText},
    {County, kPlaceholderText},     {Postcode, kPlaceholderText},   {DayPhone, kPlaceholderNumber},
    {EvePhone, kPlaceholderNumber}, {MobPhone, kPlaceholderNumber}, {Fax, kPlaceholderNumber},
    {Email, kPlaceholderText},
};

} // namespace

RegistrationRecord DutchPlaceholderRecord(const std::string& serialText, std::time_t now) {
    // Zeroed first, so fields not set below stay zero.
    RegistrationRecord record{};
    PutFieldBytes(record, SerialText, serialText);
    // The time is narrowed to the DWORD's 32 bits.
    PutFieldNumber(record, PurchaseDate, static_cast<DWORD>(now));
    PutFieldNumber(record, RegisteredBefore, kPlaceholderFlag);
    for (const PlaceholderText& entry : kTexts)
        PutFieldBytes(record, entry.field, entry.text);
    PutFieldNumber(record, TitleIndex, kPlaceholderFlag);
    // Here the value serves as an index: 1 is "NL" in kCountries, as it is "Mrs." in kTitles
    // above.
    PutFieldNumber(record, CountryIndex, kPlaceholderFlag);
    return record;
}
