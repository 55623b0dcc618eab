/*
 * Shows the progress of a transfer that blocks the caller's thread. Create disables the owner
 * window, the caller then reports positions and polls CheckCancel, and DestroyWindow gives the
 * owner back. Because the caller's loop holds the thread, the window reacts to the user only while
 * PumpMessages runs. Cancel merely sets a flag, so ending the transfer and closing the window is
 * up to the caller.
 */
#include "common/ui/CDownloadProgressDlg.h"

#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/WindowMessagePump.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr int kPercentMaximum = 100;

// The window a dialog of this parent belongs to: its top-level window, or the
// program's main window when there is no parent.
QWidget* safeOwner(QWidget* parent) {
    return parent ? parent->window() : platform::ui::mainWindow();
}

} // namespace

CDownloadProgressDlg::CDownloadProgressDlg() : CDialog(IDD) {}

CDownloadProgressDlg::~CDownloadProgressDlg() {
    // Destroying the window also re-enables the owner, so a caller that leaves early does not
    // strand it disabled.
    if (HasWindow())
        DestroyWindow();
}

BOOL CDownloadProgressDlg::Create(QWidget* parent) {
    QWidget* owner = safeOwner(parent);
    // An owner that is already disabled is left alone and not recorded; otherwise closing this
    // window would enable one that something else had disabled.
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_bOwnerDisabled = TRUE;
        m_owner = owner;
    }
    if (CDialog::Create(parent))
        return TRUE;
    EnableOwner();
    return FALSE;
}

void CDownloadProgressDlg::EnableOwner() {
    // m_owner is a QPointer and turns null if the owner is deleted first. Clearing the flag makes
    // a second call harmless.
    if (m_bOwnerDisabled && m_owner)
        m_owner->setEnabled(true);
    m_bOwnerDisabled = FALSE;
}

BOOL CDownloadProgressDlg::DestroyWindow() {
    // The owner is enabled before the window goes, because Windows cannot activate a disabled
    // owner and would bring another window forward.
    EnableOwner();
    return CDialog::DestroyWindow();
}

// The bar shows the percentage, as the label does, whatever the bounds.
BOOL CDownloadProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress = GetDlgItemAs<QProgressBar>(saplow::ids::IDC_PROGRESS_BAR);
    if (m_progress) {
        m_progress->setRange(0, kPercentMaximum);
        m_progress->setValue(0);
    }
    return TRUE;
}

void CDownloadProgressDlg::SetUpper(int upper) {
    m_nLower = 0;
    m_nUpper = upper;
}

void CDownloadProgressDlg::SetPos(int position) {
    // Guards the division below against a zero range.
    if (m_nUpper == 0 || m_nUpper == m_nLower)
        return;
    // The product needs 64 bits: position 30000000 of 60000000 gives 3000000000 before the
    // division, too big for a 32-bit int, and then 50. Division truncates, so 2 of 3 shows 66.
    const long long percent =
        static_cast<long long>(position - m_nLower) * kPercentMaximum / (m_nUpper - m_nLower);
    // Positions past either end show as the end, never wrapped round.
    const int shown = static_cast<int>(std::clamp<long long>(percent, 0, kPercentMaximum));
    if (m_progress)
        m_progress->setValue(shown);
    const std::string text = platform::formatString("%d%c", shown, '%');
    // The label is rewritten only when the percentage changes, however often the position does.
    if (GetDlgItemText(saplow::ids::IDC_PROGRESS_PERCENTAGE) != text)
        SetDlgItemText(saplow::ids::IDC_PROGRESS_PERCENTAGE, text);
}

void CDownloadProgressDlg::SetPos(int position, BOOL pumpMessages) {
    if (pumpMessages)
        PumpMessages();
    SetPos(position);
}

void CDownloadProgressDlg::SetStatus(const std::string& text) {
    SetDlgItemText(saplow::ids::IDC_PROGRESS_STATUS, text);
}

void CDownloadProgressDlg::SetFileName(const std::string& path) {
    std::size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        cut = path.rfind('\\');
    SetWindowText("Downloading " + (cut == std::string::npos ? path : path.substr(cut + 1)));
}

BOOL CDownloadProgressDlg::CheckCancel() {
    // Pumping first lets a waiting click reach OnCancel before the flag is read. Reading clears
    // the flag, so the caller must remember a TRUE result.
    PumpMessages();
    const BOOL cancel = m_bCancel;
    m_bCancel = FALSE;
    return cancel;
}

void CDownloadProgressDlg::PumpMessages() {
    platform::Message message;
    while (platform::PeekMessage(message, platform::PM_REMOVE))
        platform::ui::WindowMessagePump::dispatch(message);
    QCoreApplication::processEvents();
}

// Left empty so that pressing Enter does not close the window in the middle of a transfer.
void CDownloadProgressDlg::OnOK() {}

void CDownloadProgressDlg::OnCancel() {
    m_bCancel = TRUE;
}
