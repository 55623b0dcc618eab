/*
 * Builds the registration wizard from pages it holds as members and restricts the ways out of it.
 * Both constructors go through the same set-up, which needs the translations: without them it
 * returns early and the sheet gets no pages. When the dialog opens, its child controls are walked
 * to hide some and enable the others.
 */
#include "Zorelo/wizard/RegSheet2.h"

#include "Zorelo/wizard/WizardPageSupport.h"
#include "platform/ui/ControlIdentity.h"

#include <algorithm>

namespace {

// Children with these ids are never shown: the wizard can only be left through its pages.
constexpr int kHiddenChildren[] = {IDCANCEL, IDHELP};

} // namespace

CRegSheet2::CRegSheet2(UINT captionId, QWidget* parent, UINT firstPage)
    : CPropertySheet(WizardText(captionId), parent, firstPage) {
    InitPages();
}

CRegSheet2::CRegSheet2(const std::string& caption, QWidget* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {
    InitPages();
}

void CRegSheet2::InitPages() {
    m_pTranslations = WizardTranslations();
    if (!m_pTranslations)
        return;
    m_language = m_pTranslations->GetCurrentLanguage();
    if (RegistrationBuffers* buffers = WizardBuffers())
        buffers->ZeroRegDocs("InitPages");
    AddPage(&m_wizEula);
    AddPage(&m_wizWelcome);
    AddPage(&m_wizPersonal);
    AddPage(&m_wizFinish);
    SetWizardMode();
}

BOOL CRegSheet2::OnInitDialog() {
    const BOOL result = CPropertySheet::OnInitDialog();
    raise();
    EnableWizardChildren();
    EnableCloseCommand(false);
    return result;
}

void CRegSheet2::EnableWizardChildren() {
    // findChildren searches the whole tree, so controls nested in other widgets are reached as
    // well as direct children. Those without a control id are left as they are.
    for (QWidget* child : findChildren<QWidget*>()) {
        const auto id = platform::ui::controlId(child);
        if (!id)
            continue;
        const bool hidden = std::find(std::begin(kHiddenChildren), std::end(kHiddenChildren), *id) !=
                            std::end(kHiddenChildren);
        if (hidden)
            child->hide();
        else
            child->setEnabled(true);
    }
}
