#pragma once
// The registration wizard's licence page: shows "eula_<language>.txt" and
// lets the owner accept or decline it; declining ends the wizard.

#include "platform/ui/CPropertyPage.h"
#include "resource_ids/RegistrationIds.h"

#include <string>

class CWizEula : public CPropertyPage {
public:
    static constexpr UINT IDD = saplow::ids::IDD_REG_EULA;
    static constexpr std::size_t kMaxLicenceBytes = 8192;

    CWizEula();

    // Where the licence texts are looked for; the program's folder by default.
    void SetLicenceFolder(std::string folder) { m_licenceFolder = std::move(folder); }
    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CWizEula"; }

    int m_choice = -1; // 0 accept, 1 decline
    std::string m_licenceText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

private:
    [[nodiscard]] bool CheckAccepted();
    [[nodiscard]] std::string LicencePath() const;

    std::string m_licenceFolder;
};
