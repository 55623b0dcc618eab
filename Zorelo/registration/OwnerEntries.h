#pragma once
// The owner details page's entries as typed (UTF-8), their checks and their
// place in the registration record.

#include "Zorelo/registration/RegistrationRecord.h"
#include "platform/WinTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kNoSelection = -1;

struct OwnerEntries {
    int title = kNoSelection; // index in kTitles
    std::string otherTitle;   // typed next to the list when the title is "Other"
    std::string firstName;
    std::string surname;
    std::string address1;
    std::string address2;
    std::string town;
    std::string county;
    std::string postcode;
    int country = kNoSelection; // index in kCountries
    std::string dayPhone;
    std::string evePhone;
    std::string mobPhone;
    std::string fax;
    std::string email;
    std::string emailConfirmation;
};

inline constexpr std::array<std::string_view, 5> kTitles{"Mr.", "Mrs.", "Miss", "Ms.", "Other"};
inline constexpr std::string_view kOtherTitle = "Other";
inline constexpr int kUkCountry = 0;
inline constexpr std::array<std::string_view, 22> kCountries{
    "UK",     "NL",          "Belgium", "Luxembourg", "Germany",       "France",       "Spain",   "Portugal",
    "Italy",  "Switzerland", "Austria", "Norway",     "Denmark",       "Sweden",       "Finland", "Australia",
    "Canada", "Ireland",     "Japan",   "Mexico",     "South America", "United States"};

// Text ids of the failures, in the order the entries are checked.
enum OwnerEntryFailure : UINT {
    IDS_REG_OTHER_TITLE_EMPTY = 33698,
    IDS_REG_NO_TITLE = 33699,
    IDS_REG_FIRST_NAME = 33700,
    IDS_REG_SURNAME = 33701,
    IDS_REG_ADDRESS = 33702,
    IDS_REG_TOWN = 33703,
    IDS_REG_POSTCODE = 33705,
    IDS_REG_PHONE = 33706,
    IDS_REG_EMAIL_CONFIRMATION = 33708,
    IDS_REG_EMAIL = 33709,
};

// Checks the entries in order and writes each one into the record as it
// passes; 0 when all passed, else the text id of the first failure (the
// fields written before it keep their new values).
[[nodiscard]] UINT StoreOwnerEntries(const OwnerEntries& entries, RegistrationRecord& record);

// The fixed test data the page fills in when no title is chosen and the first
// name is one of the two trigger texts; nothing otherwise.
[[nodiscard]] std::optional<OwnerEntries> TestDataFor(const OwnerEntries& entries);
