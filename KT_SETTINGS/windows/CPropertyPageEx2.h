#pragma once
// A page of the settings sheet whose tab caption and controls are translated.

#include "platform/ui/CPropertyPage.h"

#include <string>

class CTranslationsManager;

class CPropertyPageEx2 : public CPropertyPage {
public:
    explicit CPropertyPageEx2(UINT templateId);

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CPropertyPageEx2"; }

protected:
    BOOL OnInitDialog() override;
    // Writes the text into the page's tab and, for the active page, into the sheet's title.
    static void SetPageTabText(CPropertySheet* sheet, CPropertyPage* page, const std::string& text);

    CTranslationsManager* m_pTranslations;
};
