/*
 * Lets the user edit the addresses and the note of one journey and writes the result to the
 * database. The caller's journey is in m_journey; OnInitDialog copies it into the text members,
 * DoDataExchange carries these to and from the controls, and OnOK builds a changed copy and stores
 * it. The two times are shown but never written back.
 */
#include "LODRUN/CEditJourneyDlg.h"

#include "LODRUN/EditCharacterLimit.h"
#include "LODRUN/JourneyContext.h"
#include "LODRUN/JourneyEdit.h"
#include "LODRUN/JourneyTimeText.h"
#include "common/DataExchange.h"

using platform::localdb::DbStatus;

namespace {

constexpr UINT kDateTimeFormatText = 34212;
constexpr int kStartAddressEdit = 838;
constexpr int kEndAddressEdit = 839;
constexpr int kStartDateText = 863;
constexpr int kEndDateText = 864;
constexpr int kNoteEdit = 845;

} // namespace

CEditJourneyDlg::CEditJourneyDlg(JourneyContext& program, QWidget* parent)
    : CDialog(IDD, parent), m_program(program), m_dateTimeFormat(program.Translation(kDateTimeFormatText)) {}

BOOL CEditJourneyDlg::OnInitDialog() {
    // The members are filled before the base call because CDialog::OnInitDialog is what puts them
    // into the controls.
    m_strStartAddress = m_journey.startAddress;
    m_strEndAddress = m_journey.endAddress;
    m_strStartDate = FormatJourneyTime(m_journey.startTime, m_dateTimeFormat);
    m_strEndDate = FormatJourneyTime(m_journey.endTime, m_dateTimeFormat);
    m_strNote = EditedNote(m_journey.note);
    CDialog::OnInitDialog();
    LimitCharacters(GetDlgItem(kStartAddressEdit), kMostEditedCharacters);
    LimitCharacters(GetDlgItem(kEndAddressEdit), kMostEditedCharacters);
    // The note's limit is also given StoredNote, the conversion OnOK applies before writing.
    LimitCharacters(GetDlgItem(kNoteEdit), kMostEditedCharacters, StoredNote);
    return TRUE;
}

void CEditJourneyDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kStartAddressEdit, m_strStartAddress);
    DDX_Text(pDX, kEndAddressEdit, m_strEndAddress);
    DDX_Text(pDX, kStartDateText, m_strStartDate);
    DDX_Text(pDX, kEndDateText, m_strEndDate);
    DDX_Text(pDX, kNoteEdit, m_strNote);
}

void CEditJourneyDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // Works on a copy, so a failed write leaves m_journey as it was and the dialog open with the
    // user's text.
    JourneyRecord edited = m_journey;
    edited.startAddress = m_strStartAddress;
    edited.endAddress = m_strEndAddress;
    edited.note = StoredNote(m_strNote);
    // Comes before Connection() is used, and the write is skipped if it fails.
    DbStatus stored = m_program.Database().FollowReplacedFile();
    if (stored.ok())
        stored = WriteJourneyEdit(m_program.Database().Connection(), edited);
    if (!stored.ok())
        return m_program.ReportDatabaseError(stored);
    m_journey = std::move(edited);
    EndDialog(IDOK);
}
