/*
 * Lets the user edit the addresses and the note of one journey. The record is copied into text
 * members, which the data exchange moves to and from the controls. OK reads them back, writes a
 * changed copy to the database and replaces the record only when that succeeded.
 */
#include "LODRUN/windows/CEditJourneyDlg.h"

#include "LODRUN/document/JourneyContext.h"
#include "LODRUN/document/JourneyEdit.h"
#include "LODRUN/document/JourneyTimeText.h"
#include "LODRUN/windows/EditCharacterLimit.h"
#include "common/DataExchange.h"
#include "resource_ids/JourneyIds.h"

using platform::localdb::DbStatus;

namespace {

using namespace saplow::ids;

} // namespace

CEditJourneyDlg::CEditJourneyDlg(JourneyContext& program, QWidget* parent)
    : CDialog(IDD, parent), m_program(program), m_dateTimeFormat(program.Translation(IDS_DATE_TIME_FORMAT)) {}

BOOL CEditJourneyDlg::OnInitDialog() {
    m_strStartAddress = m_journey.startAddress;
    m_strEndAddress = m_journey.endAddress;
    m_strStartDate = FormatJourneyTime(m_journey.startTime, m_dateTimeFormat);
    m_strEndDate = FormatJourneyTime(m_journey.endTime, m_dateTimeFormat);
    m_strNote = EditedNote(m_journey.note);
    // The texts are set before this call, whose exchange puts them into the controls; set later,
    // they would not show.
    CDialog::OnInitDialog();
    LimitCharacters(GetDlgItem(IDC_START_ADDRESS), kMostEditedCharacters);
    LimitCharacters(GetDlgItem(IDC_END_ADDRESS), kMostEditedCharacters);
    LimitCharacters(GetDlgItem(IDC_NOTE), kMostEditedCharacters, StoredNote);
    return TRUE;
}

void CEditJourneyDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_START_ADDRESS, m_strStartAddress);
    DDX_Text(pDX, IDC_END_ADDRESS, m_strEndAddress);
    DDX_Text(pDX, IDC_START_DATE, m_strStartDate);
    DDX_Text(pDX, IDC_END_DATE, m_strEndDate);
    DDX_Text(pDX, IDC_NOTE, m_strNote);
}

void CEditJourneyDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // The changes go into a copy, so a failed write leaves the record as it was. The dates are
    // exchanged as text but not taken over: the copy keeps the journey's own times.
    JourneyRecord edited = m_journey;
    edited.startAddress = m_strStartAddress;
    edited.endAddress = m_strEndAddress;
    edited.note = StoredNote(m_strNote);
    const DbStatus stored = m_program.Database().WriteToCurrentFile(
        [&edited](const platform::localdb::LocalDatabase& db) { return WriteJourneyEdit(db, edited); });
    if (!stored.ok())
        return m_program.ReportDatabaseError(stored);
    m_journey = std::move(edited);
    EndDialog(IDOK);
}
