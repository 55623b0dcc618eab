/*
 * Fills the About box's version line once the base class has set up the dialog; with no
 * application object the line is left untouched.
 */
#include "KT_SETTINGS/windows/AboutDlg.h"

#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "platform/text/StringFormat.h"
#include "resource_ids/SharedIds.h"

using namespace saplow::ids;

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD_ABOUT_QUORLAN, parent) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (const CQuorlanApp* application = GetQuorlanApp())
        SetDlgItemText(IDC_QUORLAN_VERSION,
                       platform::formatString("Quorlan Version %s", application->GetVersion().c_str()));
    return TRUE;
}
