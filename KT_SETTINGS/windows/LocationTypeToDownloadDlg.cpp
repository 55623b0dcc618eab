/*
 * Supplies the location type variant of the download choice dialog: the base class runs the dialog
 * and calls these two overrides for the stored check value and the types still open.
 */
#include "KT_SETTINGS/windows/LocationTypeToDownloadDlg.h"

#include "database/DownloadChoiceStatements.h"
#include "database/SettingsQueries.h"
#include "platform/text/StringFormat.h"
#include "resource_ids/SettingsIds.h"

using namespace saplow::ids;

namespace {} // namespace

CLocationTypeToDownloadDlg::CLocationTypeToDownloadDlg(platform::odbc::OdbcConnection& database)
    : CDownloadChoiceDlg(IDD_LOCATION, IDC_LOCATION_TYPE_NAME, database) {}

std::optional<LONG> CLocationTypeToDownloadDlg::StoredCheck() {
    return WarnOfLocationType(m_database, m_dwSerialNumber, m_nCode);
}

quorlan::CodeNames CLocationTypeToDownloadDlg::OpenChoices() {
    CSelectLocationTypes types(&m_database);
    // The serial number limits the query to this unit's open types.
    types.m_strSQL = platform::formatString(settings_statements::kLocationTypesNotChosen, m_dwSerialNumber);
    types.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    quorlan::CodeNames choices;
    // The recordset is forward-only, so one pass collects everything. No rows give an empty list,
    // which the base class turns into code -1 on OK.
    for (; !types.IsEOF(); types.MoveNext())
        choices.push_back({types.m_Name, types.m_Type_code});
    return choices;
}
