/*
 * Supplies the country side of the download-choice dialog: the stored maps flag of the country
 * being edited, and the list of countries to choose from. Both are read from the server database
 * through the connection given to the constructor, for the unit's serial number.
 */
#include "KT_SETTINGS/windows/CountryToDownloadDlg.h"

#include "database/DownloadChoiceStatements.h"
#include "database/SettingsQueries.h"
#include "platform/text/StringFormat.h"
#include "resource_ids/SettingsIds.h"

using namespace saplow::ids;

namespace {} // namespace

CCountryToDownloadDlg::CCountryToDownloadDlg(platform::odbc::OdbcConnection& database)
    : CDownloadChoiceDlg(IDD_COUNTRY, IDC_COUNTRY_NAME, database) {}

std::optional<LONG> CCountryToDownloadDlg::StoredCheck() {
    return DownloadMapsOfCountry(m_database, m_dwSerialNumber, m_nCode);
}

quorlan::CodeNames CCountryToDownloadDlg::OpenChoices() {
    CSelectCountries countries(&m_database);
    countries.m_strSQL = platform::formatString(settings_statements::kCountriesNotChosen, m_dwSerialNumber);
    // The rows are read once from front to back, so a forward-only recordset is enough.
    countries.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    quorlan::CodeNames choices;
    for (; !countries.IsEOF(); countries.MoveNext())
        choices.push_back({countries.m_Name, countries.m_Code});
    return choices;
}
