/*
 * Reads countries and location types into lists of names and codes. One template opens the query
 * and walks its rows, while the callers choose the record class, the statement and the function
 * that makes an entry from a row. The location types then gain a fixed entry that no row supplies.
 */
#include "KT_SETTINGS/database/DatabaseLists.h"

#include "database/SettingsQueries.h"

#include <algorithm>

namespace {

constexpr std::size_t kReservedPosition = 2;
constexpr const char* kReservedName = "Reserved";

template <class Query, class Take>
quorlan::CodeNames loadList(platform::odbc::OdbcConnection& database, const char* statement, Take take) {
    Query query(&database);
    query.m_strSQL = statement;
    query.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    quorlan::CodeNames list;
    // take is handed the query itself, whose fields change with MoveNext, so each entry is built
    // before the next step.
    for (; !query.IsEOF(); query.MoveNext())
        list.push_back(take(query));
    return list;
}

} // namespace

quorlan::CodeNames LoadCountryList(platform::odbc::OdbcConnection& database) {
    return loadList<CSelectCountries>(database, settings_statements::kAllCountries,
                                      [](const CSelectCountries& row) {
                                          return quorlan::CodeName{row.m_Name, row.m_Code};
                                      });
}

quorlan::CodeNames LoadLocationTypeList(platform::odbc::OdbcConnection& database) {
    quorlan::CodeNames list = loadList<CSelectLocationTypes>(
        database, settings_statements::kAllLocationTypes, [](const CSelectLocationTypes& row) {
            return quorlan::CodeName{row.m_Name, row.m_Type_code};
        });
    // The minimum keeps the position inside short lists: five rows put the entry at index 2, one
    // row at index 1, none at index 0.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(kReservedPosition, list.size())),
                quorlan::CodeName{kReservedName, 0});
    return list;
}
