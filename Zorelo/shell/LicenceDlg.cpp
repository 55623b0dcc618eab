#include "Zorelo/shell/LicenceDlg.h"

#include <QRadioButton>

#include <algorithm>
#include <iterator>

namespace {

// The radio group in its order: accept, then decline.
constexpr int kChoiceButtons[] = {CLicenceDlg::kAcceptChoice, 451};
constexpr UINT kIgnoredCommands[] = {449, 450, 451, 452};

} // namespace

BOOL CLicenceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (QWidget* button = GetDlgItem(kContinueButton))
        button->setEnabled(false);
    m_strText = "EULA";
    UpdateData(FALSE);
    return TRUE;
}

BOOL CLicenceDlg::OnCommand(UINT id) {
    if (std::find(std::begin(kIgnoredCommands), std::end(kIgnoredCommands), id) != std::end(kIgnoredCommands))
        return TRUE;
    return CDialog::OnCommand(id);
}

void CLicenceDlg::DoDataExchange(CDataExchange* pDX) {
    if (pDX->m_bSaveAndValidate)
        m_strText = pDX->GetControlText(kLicenceText);
    else
        pDX->SetControlText(kLicenceText, m_strText);
    ExchangeChoice(pDX->m_bSaveAndValidate);
}

void CLicenceDlg::ExchangeChoice(bool save) {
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
