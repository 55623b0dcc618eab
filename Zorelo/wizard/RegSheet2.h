#pragma once
// The owner-registration wizard: licence, welcome, owner details and finish
// pages over the application's registration record. Only its pages can end
// it early: Cancel and Help are hidden and the close box does nothing.

#include "Varlok/CTranslationsManager.h"
#include "Zorelo/wizard/WizEula.h"
#include "Zorelo/wizard/WizFinish.h"
#include "Zorelo/wizard/WizPersonal.h"
#include "Zorelo/wizard/WizVehicle.h"
#include "Zorelo/wizard/WizWelcome.h"
#include "platform/ui/CPropertySheet.h"

#include <string>

class CRegSheet2 : public CPropertySheet {
public:
    CRegSheet2(UINT captionId, QWidget* parent, UINT firstPage);
    CRegSheet2(const std::string& caption, QWidget* parent, UINT firstPage);

    // Where the licence page looks for its texts; the program's folder by default.
    void SetLicenceFolder(std::string folder) { m_wizEula.SetLicenceFolder(std::move(folder)); }

protected:
    BOOL OnInitDialog() override;
    void OnClose() override {}

private:
    void InitPages();
    void EnableWizardChildren();

    CTranslationsManager* m_pTranslations = nullptr;
    eLang m_language = CTranslationsManager::getDesignLang();
    std::string m_text;
    CWizEula m_wizEula;
    CWizWelcome m_wizWelcome;
    CWizPersonal m_wizPersonal;
    CWizVehicle m_wizVehicle;
    CWizFinish m_wizFinish;
};
