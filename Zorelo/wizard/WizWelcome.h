#pragma once
// The registration wizard's welcome page: the unit's serial number, the
// purchase date, whether the owner registered before and wants news.

#include "common/ui/CLabelCtrl.h"
#include "platform/ui/CPropertyPage.h"
#include "resource_ids/RegistrationIds.h"

#include <ctime>
#include <string>

class CWizWelcome : public CPropertyPage {
public:
    static constexpr UINT IDD = saplow::ids::IDD_REG_WELCOME;

    CWizWelcome();
    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CWizWelcome"; }
    BOOL OnCommand(UINT id) override;

    std::time_t m_purchaseDate = 0;
    int m_keepInformed = -1;    // 0 no, 1 yes
    int m_registeredBefore = 0; // 0 an update of the details, 1 a first registration

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

private:
    void SetUpLabels();
    void OnDateChange();
    void StoreAnswers();

    CLabelCtrl m_welcome;
    CLabelCtrl m_serialLine;
    CLabelCtrl m_mailAddress;
    CLabelCtrl m_webAddress;
};
