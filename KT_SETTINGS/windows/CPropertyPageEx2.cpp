/*
 * Translates a settings page in two stages. The constructor finds the caption through the template
 * id and the dialog map; OnInitDialog translates the controls, then copies the window text to the
 * tab and lets the sheet watch the page for tool tips. Without an application or translations
 * manager the caption is left alone.
 */
#include "KT_SETTINGS/windows/CPropertyPageEx2.h"

#include "KT_SETTINGS/windows/CPropertySheetEx2.h"
#include "Varlok/CDlgMap.h"
#include "Varlok/CTranslationsManager.h"
#include "common/SuiteApplication.h"
#include "common/ui/CDialogEx.h"
#include "platform/ui/CPropertySheet.h"

CPropertyPageEx2::CPropertyPageEx2(UINT templateId) : CPropertyPage(templateId), m_pTranslations(nullptr) {
    SuiteApplication* application = GetSuiteApplication();
    if (!application)
        return;
    m_pTranslations = application->GetTranslationsManager();
    const CDlgMap* map = application->GetDlgMap();
    std::string caption;
    if (map && m_pTranslations &&
        m_pTranslations->GetTranslation(map->GetIDS(static_cast<int>(templateId), 0), caption, eLangCurrent,
                                        true, false))
        SetCaption(caption);
}

BOOL CPropertyPageEx2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    TranslateDialog(this, GetTemplateId());
    SetPageTabText(GetParentSheet(), this, GetWindowText());
    if (auto* sheet = dynamic_cast<CPropertySheetEx2*>(GetParentSheet()))
        sheet->WatchToolTips(this);
    return TRUE;
}

void CPropertyPageEx2::SetPageTabText(CPropertySheet* sheet, CPropertyPage* page, const std::string& text) {
    // An empty text would blank the tab, so the existing title stays.
    if (!sheet || text.empty())
        return;
    sheet->SetPageTitle(sheet->GetPageIndex(page), text);
    if (sheet->GetActivePage() == page)
        sheet->setWindowTitle(QString::fromStdString(text));
}
