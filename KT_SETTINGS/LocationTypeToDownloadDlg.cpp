/*
 * Supplies the location-type side of a download choice dialog. The base class gets the dialog and
 * the ids, while the overrides answer from the database for the current unit, one checking a
 * stored code and one listing the types on offer.
 */
#include "KT_SETTINGS/LocationTypeToDownloadDlg.h"

#include "database/DownloadChoiceStatements.h"
#include "database/SettingsQueries.h"
#include "platform/text/StringFormat.h"

namespace {

constexpr UINT IDD_LOCATION = 235;
constexpr int kTypeName = 34285;

} // namespace

CLocationTypeToDownloadDlg::CLocationTypeToDownloadDlg(platform::odbc::OdbcConnection& database)
    : CDownloadChoiceDlg(IDD_LOCATION, kTypeName, database) {}

std::optional<LONG> CLocationTypeToDownloadDlg::StoredCheck() {
    return WarnOfLocationType(m_database, m_dwSerialNumber, m_nCode);
}

quorlan::CodeNames CLocationTypeToDownloadDlg::OpenChoices() {
    CSelectLocationTypes types(&m_database);
    // The statement travels in m_strSQL, so Open gets a null in place of a text.
    types.m_strSQL = platform::formatString(settings_statements::kLocationTypesNotChosen, m_dwSerialNumber);
    types.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    quorlan::CodeNames choices;
    for (; !types.IsEOF(); types.MoveNext())
        choices.push_back({types.m_Name, types.m_Type_code});
    return choices;
}
