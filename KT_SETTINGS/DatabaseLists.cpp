/*
 * Reads the countries and the location types of the server database into name and code pairs. Both
 * public functions hand their statement and a row converter to loadList, which runs the query and
 * collects the rows in the order the statement gives.
 */
#include "KT_SETTINGS/DatabaseLists.h"

#include "database/SettingsQueries.h"

#include <algorithm>

namespace {

constexpr std::size_t kReservedPosition = 2;
constexpr const char* kReservedName = "Reserved";

// Query is the recordset class, and take turns its current row into one entry. A result without
// rows gives an empty list.
template <class Query, class Take>
std::vector<NamedCode> loadList(platform::odbc::OdbcConnection& database, const char* statement, Take take) {
    Query query(&database);
    query.m_strSQL = statement;
    query.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    std::vector<NamedCode> list;
    for (; !query.IsEOF(); query.MoveNext())
        list.push_back(take(query));
    return list;
}

} // namespace

std::vector<NamedCode> LoadCountryList(platform::odbc::OdbcConnection& database) {
    return loadList<CSelectCountries>(database, settings_statements::kAllCountries,
                                      [](const CSelectCountries& row) {
                                          return NamedCode{row.m_Name, row.m_Code};
                                      });
}

std::vector<NamedCode> LoadLocationTypeList(platform::odbc::OdbcConnection& database) {
    std::vector<NamedCode> list = loadList<CSelectLocationTypes>(
        database, settings_statements::kAllLocationTypes, [](const CSelectLocationTypes& row) {
            return NamedCode{row.m_Name, row.m_Type_code};
        });
    // The minimum keeps the insertion inside the list: with five rows the entry lands at index 2,
    // with one row at index 1, the end.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(kReservedPosition, list.size())),
                NamedCode{kReservedName, 0});
    return list;
}
