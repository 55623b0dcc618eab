#include "Varlok/ui/CGetUserCredentialsWindow.h"

#include "Varlok/ui/VarlokResources.h"

#include <QLineEdit>

CGetUserCredentialsWindow::CGetUserCredentialsWindow(CGetUserCredentials& credentials, QWidget* parent)
    : CDialog(CGetUserCredentials::IDD, parent, &VarlokResources()), m_credentials(credentials) {}

BOOL CGetUserCredentialsWindow::OnInitDialog() {
    // Hidden before the password is loaded into it, so it is never drawn.
    if (auto* password = GetDlgItemAs<QLineEdit>(CGetUserCredentials::kPasswordEdit))
        password->setEchoMode(QLineEdit::Password);
    return CDialog::OnInitDialog();
}

void CGetUserCredentialsWindow::DoDataExchange(CDataExchange* pDX) {
    m_credentials.DoDataExchange(pDX);
}
