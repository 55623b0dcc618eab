/*
 * Runs one dialog template in two modes. OnInitDialog sets up the mode, hiding the control it does
 * not need and filling the members, and UpdateData(FALSE) then puts those on screen. OnOK reads
 * them back and leaves the result in the public members for the caller. Derived classes supply the
 * stored check value and the choices still open.
 */
#include "KT_SETTINGS/windows/DownloadChoiceDlg.h"

#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "common/DataExchange.h"
#include "common/ui/CDialogEx.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/ui/CComboBox.h"
#include "resource_ids/SettingsIds.h"

using namespace saplow::ids;

namespace {

std::string Text(UINT id) {
    const CQuorlanApp* application = GetQuorlanApp();
    return application ? application->Text(id) : std::string();
}

} // namespace

CDownloadChoiceDlg::CDownloadChoiceDlg(UINT templateId, int nameStatic,
                                       platform::odbc::OdbcConnection& database)
    : CDialog(templateId), m_database(database), m_nameStatic(nameStatic) {}

BOOL CDownloadChoiceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    TranslateDialog(this, GetTemplateId());
    switch (m_nDialogMode) {
    case Edit:
        StartEdit();
        break;
    case Add:
        StartAdd();
        break;
    default:
        return FALSE;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDownloadChoiceDlg::StartEdit() {
    if (QWidget* list = GetDlgItem(IDC_CHOICES))
        list->hide();
    SetWindowText(GetWindowText() + " - " + Text(IDS_EDIT_TITLE));
    // Any nonzero stored value ticks the box. Without a stored value, m_nCheck stays as the caller
    // set it.
    if (const std::optional<LONG> stored = StoredCheck())
        m_nCheck = *stored != 0 ? 1 : 0;
}

void CDownloadChoiceDlg::StartAdd() {
    if (QWidget* name = GetDlgItem(m_nameStatic))
        name->hide();
    SetWindowText(GetWindowText() + " - " + Text(IDS_ADD_TITLE));
    CComboBox list(GetDlgItem(IDC_CHOICES));
    list.ResetContent();
    // Each code is tied to the index AddString returns, so OnOK finds the right code whatever
    // order the list keeps.
    for (const quorlan::CodeName& choice : OpenChoices())
        list.SetItemData(list.AddString(choice.name), static_cast<DWORD_PTR>(choice.code));
    m_nSelected = 0;
    m_nCheck = CheckWhenAdding();
}

void CDownloadChoiceDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, m_nameStatic, m_strName);
    DDX_Check(pDX, IDC_CHOICE_CHECK, m_nCheck);
    if (m_nDialogMode == Add)
        DDX_CBIndex(pDX, IDC_CHOICES, m_nSelected);
}

void CDownloadChoiceDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_nDialogMode == Add) {
        CComboBox list(GetDlgItem(IDC_CHOICES));
        // With an empty list, index 0 is not below a count of 0, so m_nCode becomes -1.
        m_nCode = m_nSelected >= 0 && m_nSelected < list.GetCount()
                      ? static_cast<LONG>(list.GetItemData(m_nSelected))
                      : -1;
    }
    EndDialog(IDOK);
}
