/*
 * Turns a country code into its ID_Country with one select; a result that holds no LONG gives
 * nullopt.
 */
#include "database/CountryIdLookup.h"

#include "database/OneValueLookups.h"

std::optional<LONG> ServerCountryIds::CountryIdOfCode(DWORD countryCode) {
    const DbVariant id =
        SelectValue(m_database, "ID_Country", "Countries", {{"Code", static_cast<LONG>(countryCode)}});
    if (const auto* value = std::get_if<LONG>(&id)) {
        return *value;
    }
    return std::nullopt;
}
