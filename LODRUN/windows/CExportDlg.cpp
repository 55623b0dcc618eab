/*
 * Runs an export dialog with a file name and a check box for each column that can be written. The
 * exchange ties the boxes to the flags that Columns() gives. OK takes over the controls, asks for
 * a file name and at least one column, and then has the file written; the dialog closes only when
 * that succeeds, so that the user can change the choice and try again.
 */
#include "LODRUN/windows/CExportDlg.h"

#include "Varlok/CTranslationsManager.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/FileChooser.h"
#include "platform/ui/WaitCursor.h"
#include "resource_ids/JourneyIds.h"

#include <QLineEdit>

#include <algorithm>

namespace {

using namespace saplow::ids;

constexpr int kMostFileNameCharacters = 255;

} // namespace

CExportDlg::CExportDlg(UINT templateId, int fileNameControl, std::span<const int> checkBoxes,
                       const JourneySettings& settings, CTranslationsManager* translations, QWidget* parent)
    : CDialog(templateId, parent), m_fileNameControl(fileNameControl), m_checkBoxes(checkBoxes),
      m_settings(settings), m_pTranslations(translations) {}

std::string CExportDlg::Translation(DWORD id) const {
    std::string text;
    // Without a translations manager the text is empty, and the dialog works on without its
    // wording.
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}

void CExportDlg::Warn(DWORD textId) const {
    platform::ui::messageBox(Translation(textId), MB_ICONEXCLAMATION);
}

BOOL CExportDlg::OnInitDialog() {
    if (auto* fileName = GetDlgItemAs<QLineEdit>(m_fileNameControl))
        fileName->setMaxLength(kMostFileNameCharacters);
    return CDialog::OnInitDialog();
}

void CExportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Flags and boxes are matched by position, so there must be at least as many flags as boxes.
    const std::span<DWORD> columns = Columns();
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i) {
        // Any flag other than 0 shows as a tick and comes back as 1, whichever way the exchange
        // runs.
        int checked = columns[i] ? 1 : 0;
        DDX_Check(pDX, m_checkBoxes[i], checked);
        columns[i] = checked ? 1 : 0;
    }
    DDX_Text(pDX, m_fileNameControl, m_fileName);
}

BOOL CExportDlg::OnCommand(UINT id) {
    if (id != IDC_EXPORT_BROWSE)
        return CDialog::OnCommand(id);
    OnBrowse();
    return TRUE;
}

void CExportDlg::OnBrowse() {
    // The controls are read first because the exchange after the choice rewrites all of them from
    // the members: ticks set since the last exchange would be lost otherwise. When no file is
    // chosen, the name stays as typed.
    if (!UpdateData(TRUE))
        return;
    const platform::ui::SaveFileRequest request{
        Translation(IDS_EXPORT_BROWSE_TITLE), Translation(IDS_EXPORT_EXTENSION),
        Translation(IDS_EXPORT_INITIAL_NAME), Translation(IDS_EXPORT_FILE_FILTER)};
    if (const std::optional<std::string> chosen = platform::ui::ChooseSaveFile(this, request)) {
        m_fileName = *chosen;
        UpdateData(FALSE);
    }
}

void CExportDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_fileName.empty())
        return Warn(IDS_EXPORT_NO_FILE_NAME);
    const std::span<DWORD> columns = Columns();
    if (std::none_of(columns.begin(), columns.end(), [](DWORD chosen) { return chosen != 0; }))
        return Warn(IDS_EXPORT_NO_COLUMN);
    if (WriteFile())
        EndDialog(IDOK);
}

bool CExportDlg::WriteFile() {
    const platform::ui::WaitCursor wait;
    std::string dateTimeFormat;
    if (m_pTranslations)
        m_pTranslations->GetDateTimeFormat(dateTimeFormat);
    const ExportResult result =
        WriteColumns({m_settings, dateTimeFormat, [this](DWORD id) { return Translation(id); }});
    if (!result.ok())
        platform::ui::messageBox(
            ExportFailureMessage(result, m_fileName, [this](DWORD id) { return Translation(id); }),
            MB_ICONSTOP);
    return result.ok();
}
