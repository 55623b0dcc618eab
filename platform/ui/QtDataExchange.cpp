#include "platform/ui/QtDataExchange.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/MessageBoxes.h"

std::string QtDataExchange::GetControlText(int controlId) {
    return m_dialog.GetDlgItemText(controlId);
}

void QtDataExchange::SetControlText(int controlId, const std::string& text) {
    m_dialog.SetDlgItemText(controlId, text);
}

void QtDataExchange::PrepareEditCtrl(int controlId) {
    m_prepared = controlId;
}

void QtDataExchange::ShowMessage(const std::string& text) {
    platform::ui::messageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
