/*
 * Shows a licence text with an accept or decline choice and keeps both in members. OnInitDialog
 * sets the text and pushes it out with UpdateData(FALSE); DoDataExchange moves the text and the
 * choice in either direction.
 */
#include "Zorelo/shell/LicenceDlg.h"

#include "resource_ids/SyncIds.h"

#include <QRadioButton>

#include <algorithm>
#include <iterator>

using namespace saplow::ids;

namespace {

// The radio group in its order: accept, then decline.
constexpr int kChoiceButtons[] = {IDC_LICENCE_ACCEPT, IDC_LICENCE_DECLINE};
constexpr UINT kIgnoredCommands[] = {IDC_LICENCE_ACCEPT, IDC_LICENCE_NEXT, IDC_LICENCE_DECLINE,
                                     IDC_LICENCE_BACK};

} // namespace

BOOL CLicenceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (QWidget* button = GetDlgItem(IDC_LICENCE_NEXT))
        button->setEnabled(false);
    // Set before UpdateData(FALSE), which copies members to controls and would otherwise show an
    // empty text.
    m_strText = "EULA";
    UpdateData(FALSE);
    return TRUE;
}

BOOL CLicenceDlg::OnCommand(UINT id) {
    // Reported as handled here, so the base class does not act on these four ids.
    if (std::find(std::begin(kIgnoredCommands), std::end(kIgnoredCommands), id) != std::end(kIgnoredCommands))
        return TRUE;
    return CDialog::OnCommand(id);
}

void CLicenceDlg::DoDataExchange(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate)
        m_strText = pDX->GetControlText(IDC_LICENCE_TEXT);
    else
        pDX->SetControlText(IDC_LICENCE_TEXT, m_strText);
    ExchangeChoice(pDX->m_bSaveAndValidate);
}

void CLicenceDlg::ExchangeChoice(bool save) {
    // Reset first, so that -1 remains when neither button is checked; accept gives 0 and decline
    // 1.
    if (save)
        m_nChoice = -1;
    for (int index = 0; index < static_cast<int>(std::size(kChoiceButtons)); ++index) {
        auto* button = GetDlgItemAs<QRadioButton>(kChoiceButtons[index]);
        if (!button)
            continue;
        if (save && button->isChecked())
            m_nChoice = index;
        if (!save)
            button->setChecked(index == m_nChoice);
    }
}
