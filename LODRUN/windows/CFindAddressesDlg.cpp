/*
 * Runs one batch of address lookups from a dialog: Start disables the buttons, loads the
 * incomplete journeys, resolves them through the probe and writes them back. The journeys travel
 * through the steps in one local vector, so a failed lookup leaves nothing written by the run.
 * Success closes the dialog; failure shows its text and leaves the dialog open for another
 * attempt.
 */
#include "LODRUN/windows/CFindAddressesDlg.h"

#include "LODRUN/document/JourneyAddresses.h"
#include "LODRUN/document/JourneyDatabase.h"
#include "Varlok/CTranslationsManager.h"
#include "platform/ui/WaitCursor.h"
#include "resource_ids/JourneyIds.h"

#include <QProgressBar>

using platform::localdb::DbStatus;

namespace {

using namespace saplow::ids;

} // namespace

CFindAddressesDlg::CFindAddressesDlg(JourneyDatabase& database, std::string serial, AddressProbe* probe,
                                     CTranslationsManager* translations, QWidget* parent)
    : CDialog(IDD, parent), m_database(database), m_serial(std::move(serial)), m_probe(probe),
      m_pTranslations(translations) {}

std::string CFindAddressesDlg::Translation(DWORD id) const {
    std::string text;
    // Without a translations manager the result is an empty text, not an error.
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}

BOOL CFindAddressesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (QWidget* start = GetDlgItem(IDC_FIND_START))
        start->setEnabled(m_probe != nullptr);
    if (auto* progress = GetDlgItemAs<QProgressBar>(IDC_FIND_PROGRESS)) {
        progress->hide();
        progress->setRange(0, 100);
        progress->setValue(0);
    }
    return TRUE;
}

BOOL CFindAddressesDlg::OnCommand(UINT id) {
    if (id != IDC_FIND_START)
        return CDialog::OnCommand(id);
    OnStart();
    return TRUE;
}

void CFindAddressesDlg::EnableButtons(bool enabled) {
    // Cancel is switched along with Start, so during a run neither button can be clicked.
    for (int id : {static_cast<int>(IDC_FIND_START), IDCANCEL})
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(enabled);
}

void CFindAddressesDlg::ShowProgress(int percent) {
    if (auto* progress = GetDlgItemAs<QProgressBar>(IDC_FIND_PROGRESS))
        progress->setValue(percent);
}

void CFindAddressesDlg::OnStart() {
    // OnInitDialog disables the button in this case too; this test protects the dereference of
    // m_probe in Run.
    if (!m_probe)
        return;
    if (auto* progress = GetDlgItemAs<QProgressBar>(IDC_FIND_PROGRESS))
        progress->show();
    EnableButtons(false);
    const DbStatus run = Run();
    // The buttons stay disabled on this path because the dialog is closing.
    if (run.ok())
        return EndDialog(IDOK);
    // The user can try again or close the dialog.
    EnableButtons(true);
    platform::ui::messageBox(run.text, MB_ICONSTOP);
}

DbStatus CFindAddressesDlg::Run() {
    const platform::ui::WaitCursor wait;
    const ProgressSink progress = [this](int percent) { ShowProgress(percent); };
    SetDlgItemText(IDC_FIND_STATUS, Translation(IDS_LOOKING_UP_ADDRESSES));
    // This has to come before the load, which reads through the connection the database object
    // holds at that moment.
    if (DbStatus followed = m_database.FollowReplacedFile(); !followed.ok())
        return followed;
    // Filled by the load, completed in place by the lookup and then read by the write, which
    // captures it by reference.
    std::vector<JourneyRecord> journeys;
    if (DbStatus loaded = LoadIncompleteJourneys(m_database.Connection(), m_serial, journeys); !loaded.ok())
        return loaded;
    if (DbStatus resolved = ResolveJourneyAddresses(journeys, *m_probe, progress); !resolved.ok())
        return resolved;
    SetDlgItemText(IDC_FIND_STATUS, Translation(IDS_STORING_ADDRESSES));
    // The write uses the database handed to the lambda, not Connection(), and reports to the same
    // progress bar as the lookup.
    return m_database.WriteToCurrentFile(
        [&](const platform::localdb::LocalDatabase& db) { return WriteAddresses(db, journeys, progress); });
}
